#include "model/local_text.h"

#include "platform/platform.h"

namespace mova {

std::string Utf8ToLocal(const char* text) {
    if (!text) return std::string();
    return platform::Utf8ToLocalCodePage(text);
}

}  // namespace mova
