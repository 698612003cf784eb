// Parts of the C++20 library that the C++ library of Debian's emscripten
// (libc++ 13) lacks, given to every C++ file of the web build (-include):
// std::bit_cast, and std::from_chars for float and double. With a C++
// library that has them this header adds nothing.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {
namespace mova_backport {

// The general format of from_chars on musl's strtod, which rounds correctly
// and whose decimal point is always '.': what strtod reads beyond that
// format (leading blanks, '+', hexadecimal) is refused or cut short as
// from_chars would. Overflow and underflow to zero are out of range, and
// leave `value` as it was.
template <class Float>
from_chars_result FromChars(const char* first, const char* last, Float& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r')) return {first, errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    Float parsed;
    if constexpr (is_same_v<Float, float>) {
        parsed = strtof(text.c_str(), &end);
    } else {
        parsed = strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == 0 || isinf(parsed))) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace mova_backport

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return mova_backport::FromChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return mova_backport::FromChars(first, last, value);
}

}  // namespace std
#endif
