#include "model/local_text.h"

#include "platform/platform.h"

namespace mova {
namespace {

bool IsAscii(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string Utf8ToLocal(const char* text) {
    if (!text) return std::string();
    // ASCII reads the same in UTF-8 and in every local code page the library
    // runs under, so most names need no conversion at all.
    if (IsAscii(text)) return std::string(text);
    return platform::Utf8ToLocalCodePage(text);
}

}  // namespace mova
