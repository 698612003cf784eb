#include "session/session.h"

namespace mova {

Session& TheSession() {
    // Never destroyed: a game may call the exports from its own global
    // destructors, which can run after this library's at exit. The
    // composition it still holds is released by its unload, if ever, or
    // goes with the process.
    static Session* const session = new Session;
    return *session;
}

}  // namespace mova
