// C++20 library parts that the older C++ library of emscripten (the web
// build) lacks: std::bit_cast and std::from_chars for floating point. Every
// other toolchain takes the standard ones.
#pragma once

#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#else
#include <bit>
#endif

namespace mova::platform {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
#if defined(__EMSCRIPTEN__)
    To to;
    std::memcpy(&to, &from, sizeof(to));
    return to;
#else
    return std::bit_cast<To>(from);
#endif
}

// std::from_chars(first, last, value) for float or double in the general
// format: correctly rounded, whatever the locale; `value` is left as it was
// when the number is out of range.
template <typename Float>
std::from_chars_result FloatFromChars(const char* first, const char* last, Float& value) {
#if defined(__EMSCRIPTEN__)
    // musl's strtod is correctly rounded and its decimal point is always '.'.
    // Overflow and underflow to zero are what from_chars calls out of range;
    // a subnormal result is a result.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    Float parsed;
    if constexpr (std::is_same_v<Float, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

}  // namespace mova::platform
