// The text of recorded lines: numbers, quoted strings and matrices.
#include <charconv>
#include <cstdarg>

#include "recorder_state.h"

namespace mova::recording {

// Builds the text of recorded lines: Format handles integers and short fixed words, Num floats,
// Quote paths, and MatrixText sixteen floats by way of Num. Format cuts its result at 511
// characters, so text of unknown length, such as a path, is joined on outside it.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

std::string Num(double value) {
    char buffer[64];
    // Nine significant digits tell any two floats apart: 0.1f gives 0.100000001. to_chars writes
    // no terminator, hence the end pointer below.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

std::string Quote(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out.push_back('\\');
        out.push_back(*p);
    }
    return out + "\"";
}

std::string MatrixText(const float* m) {
    if (!m) return "null";
    std::string out = "[";
    for (int i = 0; i < 16; ++i) {
        if (i) out += (i % 4 == 0) ? "; " : " ";
        out += Num(m[i]);
    }
    return out + "]";
}

}  // namespace mova::recording
