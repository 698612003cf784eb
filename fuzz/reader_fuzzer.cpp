// The composition document and its side data file, from the bytes of one
// input: the first few choose how hostile the host is (fuzz_support.h); of
// the rest, those before the first zero byte are the document, those after
// it the side data file. The document is loaded through the lifecycle and
// played for three frames of update and drawing on the recording host, then
// unloaded; every host object it made must then be released exactly once.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "recorder.h"
#include "session/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mova;
    if (size < fuzz::kHostileBytes) return -1;   // not kept in the corpus
    fuzz::BeginInput();
    fuzz::SetHostileHost(data);
    fuzz::StoreDocument(data + fuzz::kHostileBytes, size - fuzz::kHostileBytes);

    Session s;
    fuzz::BindRecordingHost(s);
    MovaPlayFile(s, fuzz::kDocumentPath);
    // Frames 0.7 s apart from a start tick past 0: inside and around the
    // pre-roll and in-time windows of the usual layer timings.
    for (uint32_t frame = 0; frame < 3; ++frame) {
        RecSetTime(5000 + frame * 700);
        MovaMainLoop(s);
        MovaMainRender(s);
    }
    MovaUnLoad(s);

    fuzz::EndInput();
    return 0;
}
