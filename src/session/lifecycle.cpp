#include "session/lifecycle.h"

#include "render/draw_records.h"
#include "session/log.h"

namespace mova {

bool OpenComposition(Session& s) {
    UnloadComposition(s);
    // The document reader arrives with the composition model; until then
    // nothing can be read.
    s.pRoot = nullptr;
    Log("Mova Load failed!");
    return false;
}

void UnloadComposition(Session& s) {
    FreeDrawRecords(s.drawList, s.drawRecordPool);
    delete s.pRoot;
    s.pRoot = nullptr;
}

}  // namespace mova
