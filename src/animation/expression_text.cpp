/*
 * Scans short byte strings and turns their leading numbers into int32_t or float, with the
 * character tests written out in ASCII so that the C locale has no say. The scanners answer
 * indexes into the caller's view, while the splitters and RemoveAll answer copies that outlive it.
 * Both number readers strip blanks and sign themselves, then take digits as far as they go.
 * RealValue passes the cleaned text to std::from_chars and narrows the result through ToFloat,
 * asking Magnitude only when the double range is exceeded. The functions share no state and need
 * no order of calls.
 */
#include "animation/expression_text.h"

#include <charconv>
#include <cstddef>
#include <limits>

namespace mova {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The blanks a number may be preceded by, as the C library's readers skip them.
size_t SkipLeadingBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// Answers `i` unchanged when no digit stands there, which is how RealValue tells an absent run of
// digits from a present one.
size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Rounding to float as the hardware does it, without relying on an
// out-of-range conversion: everything from the midpoint between the largest
// float and 2^128 up is infinite.
float ToFloat(double d) {
    // The midpoint itself counts as infinite because a tie goes to the even neighbour, here 2^128.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (d >= kOverflow) return std::numeric_limits<float>::infinity();
    if (d <= -kOverflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The decimal exponent of the leading digit of mantissa × 10^exponent, where
// the mantissa is digits with at most one point: tells whether a value out of
// the double range was too large or too small.
long long Magnitude(std::string_view mantissa, long long exponent) {
    size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return 0;
    // "123.4" has its point at 3 and first digit at 0, giving 2; "0.005" has them at 1 and 4,
    // giving -3.
    long long position = first < point ? static_cast<long long>(point - first) - 1
                                       : static_cast<long long>(point) - static_cast<long long>(first);
    return position + exponent;
}

}  // namespace

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsPrintable(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126;
}

int32_t SkipBlanksForward(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        // Both tests are needed: a space is printable yet blank, while control characters and
        // bytes from 128 up are not blank yet unprintable.
        if (IsPrintable(s[i]) && !IsBlank(s[i])) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(s.size());
}

int32_t SkipBlanksBackward(std::string_view s, int32_t from) {
    int32_t last = static_cast<int32_t>(s.size()) - 1;
    // Clamping lets `from` lie past the end; a negative `from` or an empty text skips the loop and
    // gives -1.
    for (int32_t i = from < last ? from : last; i >= 0; --i) {
        if (IsPrintable(s[i]) && !IsBlank(s[i])) return i;
    }
    return -1;
}

std::vector<std::string> SplitText(std::string_view s, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        // The extra round at s.size() closes the last piece, and testing the end first keeps s[i]
        // in bounds.
        if (i == s.size() || s[i] == separator) {
            if (i > start) pieces.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::vector<std::string> SplitOutsideParens(std::string_view s, char separator) {
    std::vector<std::string> pieces;
    bool inside = false;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size()) {
            if (s[i] == '(') inside = true;
            // In "((a),b)" the first ")" already clears the flag, so the comma splits it into
            // "((a)" and "b)".
            if (s[i] == ')') inside = false;
        }
        if (i == s.size() || (s[i] == separator && !inside)) {
            if (i > start) pieces.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string RemoveAll(std::string_view s, std::string_view sub) {
    // An empty `sub` would match at each position without advancing `i`, and the loop would never
    // end.
    if (sub.empty()) return std::string(s);
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // The output is not scanned again: removing "ab" from "aabb" leaves "ab".
        if (s.substr(i, sub.size()) == sub) {
            i += sub.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

// What follows the prefix is not looked at, so "loopInDuration" also begins with "loopIn" and
// callers must try the longer name first.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

int32_t IntegerValue(std::string_view s) {
    size_t i = SkipLeadingBlanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulated as a negative number, whose range includes INT32_MIN.
    int64_t value = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        value = value * 10 - (s[i] - '0');
        // Leaving at once keeps `value` within 32 bits before each multiplication, so the 64-bit
        // sum cannot overflow however many digits follow.
        if (value < INT32_MIN) return negative ? INT32_MIN : INT32_MAX;
    }
    if (negative) return static_cast<int32_t>(value);
    // "2147483648" passes the loop as exactly INT32_MIN, whose negation does not fit, so it
    // saturates here.
    return value < -INT32_MAX ? INT32_MAX : static_cast<int32_t>(-value);
}

float RealValue(std::string_view s) {
    size_t i = SkipLeadingBlanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t end = SkipDigits(s, i);
    bool anyDigit = end > i;
    if (end < s.size() && s[end] == '.') {
        size_t fractionEnd = SkipDigits(s, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    // Words such as "inf" and a lone "." end here as 0.
    if (!anyDigit) return 0.0f;
    const std::string mantissa(s.substr(i, end - i));

    long long exponent = 0;
    std::string exponentText;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t e = end + 1;
        bool negativeExponent = e < s.size() && s[e] == '-';
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        size_t exponentEnd = SkipDigits(s, e);
        // An "e" without digits is ignored: "2e" and "2e-" both read as 2.
        if (exponentEnd > e) {
            exponentText = "e" + std::string(s.substr(end + 1, exponentEnd - end - 1));
            // Only used to tell overflow from underflow; capped long before it could overflow.
            for (size_t k = e; k < exponentEnd && exponent < 100000; ++k) {
                exponent = exponent * 10 + (s[k] - '0');
            }
            if (negativeExponent) exponent = -exponent;
        }
    }

    // The sign is put back only when negative, since std::from_chars rejects a leading plus.
    std::string text = (negative ? "-" : "") + mantissa + exponentText;
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // std::from_chars leaves `value` untouched when out of range, so the side is decided here:
        // "1e400" gives 400 and infinity, "1e-400" gives -400 and zero.
        value = Magnitude(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    }
    return ToFloat(value);
}

}  // namespace mova
