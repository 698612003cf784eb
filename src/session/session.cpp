#include "session/session.h"

namespace mova {

Session& TheSession() {
    static Session session;
    return session;
}

}  // namespace mova
