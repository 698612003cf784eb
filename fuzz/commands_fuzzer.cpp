// A sequence of calls of the exports, read from the input one command at a
// time, with the host's behaviour changing in between: create calls refused
// and allowed again, clock jumps and the tick counter's wrap, video instance
// answers, and the hostile host's packed files, truth values and failing
// creates (command bytes from 0xF0 up). The player functions behind the exports run on a fresh Session,
// as the exports run them on the process's (the version text and the device
// reset, which touch nothing, are left out). At the end the composition is
// unloaded and every host object must have been released exactly once.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "command_documents.h"
#include "fuzz_support.h"
#include "recorder.h"
#include "session/player.h"

namespace {

using namespace mova;

struct Commands {
    const uint8_t* p;
    size_t left;

    bool More() const { return left > 0; }
    uint8_t Byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
        return w;
    }
};

constexpr const char* kPaths[] = {"rich.xml", "video.xml", "truncated.xml", "empty.xml",
                                  "missing.xml", "inline.xml", "", nullptr};
constexpr const char* kCreates[] = {"*", "Vyr_MyBitmapCreate", "Vyr_MyBitmapCreateEmpty",
                                    "Vyr_Texture3DCreate", "Vyr_Simple3DProcedureObjCreate"};

void StoreDocuments() {
    RecSetMemoryFile("rich.xml", fuzz::kRichDocument, std::strlen(fuzz::kRichDocument));
    // The side file of rich.xml: a header word, then a scale block of two samples.
    const float block[] = {0, 100, 100, 100, 1, 50, 150, 100};
    std::string side(4, '\0');
    const uint32_t count = 2;
    side.append(reinterpret_cast<const char*>(&count), 4);
    side.append(reinterpret_cast<const char*>(block), sizeof(block));
    RecSetMemoryFile("rich.data", side.data(), side.size());
    RecSetMemoryFile("video.xml", fuzz::kVideoDocument, std::strlen(fuzz::kVideoDocument));
    RecSetMemoryFile("truncated.xml", fuzz::kTruncatedDocument, std::strlen(fuzz::kTruncatedDocument));
    RecSetMemoryFile("empty.xml", fuzz::kEmptyDocument, std::strlen(fuzz::kEmptyDocument));
}

void Frame(Session& s, uint32_t milliseconds) {
    RecAdvanceTime(milliseconds);
    MovaMainLoop(s);
    MovaMainRender(s);
}

// The host turns hostile in one respect, or well-behaved in all.
void Hostile(uint8_t command, Commands& in) {
    uint8_t b = in.Byte();
    switch (command) {
    case 0: fuzz::SetReadLimit(b); break;
    case 1: fuzz::SetTellBias(b); break;
    case 2: fuzz::SetSizeChange(b); break;
    case 3: fuzz::SetTrueByte(b); break;
    case 4: fuzz::SetCreateFailures(b); break;
    default: {
        const uint8_t benign[fuzz::kHostileBytes] = {};
        fuzz::SetHostileHost(benign);
        break;
    }
    }
}

void Run(Session& s, Commands& in) {
    uint8_t command = in.Byte();
    if (command >= 0xF0) return Hostile(command & 0x0F, in);
    switch (command % 16) {
    case 0: MovaPlayFile(s, kPaths[in.Byte() % std::size(kPaths)]); break;
    case 1: {   // a document of the input's own, up to 255 bytes
        size_t length = in.Byte();
        if (length > in.left) length = in.left;
        fuzz::StoreDocument(in.p, length, "inline.xml", "inline.data");
        in.p += length;
        in.left -= length;
        MovaPlayFile(s, "inline.xml");
        break;
    }
    case 2: MovaMainLoop(s); break;
    case 3: MovaMainRender(s); break;
    case 4: {
        bool pause = in.Byte() & 1;
        MovaSetPause(s, pause, std::bit_cast<float>(in.Word()));   // any float, NaN and infinities too
        break;
    }
    case 5: MovaRestart(s); break;
    case 6: MovaReload(s); break;
    case 7: MovaUnLoad(s); break;
    case 8: RecAdvanceTime(in.Word() >> (in.Byte() % 32)); break;
    case 9: RecSetTime(in.Word()); break;   // backwards, to 0, or just before the wrap
    case 10: {
        uint8_t b = in.Byte();
        RecFailCreate(kCreates[(b >> 1) % std::size(kCreates)], b & 1);
        break;
    }
    case 11: RecFailNthCreate(in.Byte() % 8); break;
    case 12: {
        uint8_t b = in.Byte();
        RecVideoRefuseOpen("*", b & 1);
        RecVideoSetReadiness((b >> 1) % 3 - 1);
        RecVideoSetFrames(b >> 3 & 1, b >> 4 & 1);
        RecVideoSetFrame(b >> 5 & 1, in.Byte() % 64, in.Byte() % 64, b >> 6 & 1);
        break;
    }
    case 13: {
        uint8_t b = in.Byte();
        MovaMainInit(s, b & 1 ? "mova-fuzz-videos" : nullptr, b & 2 ? "mova-fuzz-videos2" : nullptr,
                     fuzz::RecordingModules(!(b & 4)));
        break;
    }
    case 14:
        MovaIsPlayFinished(s);
        MovaSetCallBack(s, &s);
        break;
    default: Frame(s, 16u * (in.Byte() % 64)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    StoreDocuments();
    RecSetTime(1000);
    Session s;
    Commands in{data, size};
    while (in.More()) Run(s, in);
    MovaUnLoad(s);
    fuzz::EndInput();
    return 0;
}
