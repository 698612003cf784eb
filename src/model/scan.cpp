#include "model/scan.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/compiler.h"

namespace mova {
namespace {

// The C locale's blanks, tested without asking the locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number that does not fit a float: only its side of 1 matters,
// since the float range ends many decades away from 1 on both sides.
float OutOfRangeMagnitude(const char* first, const char* last) {
    int64_t integerDigits = 0;
    for (const char* c = first; c != last && IsDigit(*c); ++c) ++integerDigits;
    int64_t index = 0;
    int64_t lead = 0;   // decimal exponent of the first significant digit
    bool found = false;
    const char* c = first;
    for (; c != last && *c != 'e' && *c != 'E'; ++c) {
        if (*c == '.') continue;
        if (!found && *c != '0') {
            found = true;
            lead = integerDigits - 1 - index;
        }
        ++index;
    }
    if (!found) return 0.0f;
    int64_t exponent = 0;
    if (c != last) {
        ++c;
        bool negative = *c == '-';
        if (*c == '+' || *c == '-') ++c;
        for (; c != last; ++c) {
            if (exponent < 1000000) exponent = exponent * 10 + (*c - '0');
        }
        if (negative) exponent = -exponent;
    }
    return lead + exponent >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
}

// A decimal of at most 2^24 in its digits and a power of ten of at most 10
// either way: the digits and the power are both exact floats, so one float
// multiplication or division rounds the exact value once, to what a full
// conversion gives. Most numbers of a document are of this kind. False for
// any other number, which then takes the full conversion.
bool ShortDecimal(const char* first, const char* last, float& value) {
    constexpr uint32_t kMaxDigits = 1u << 24;
    constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    uint32_t digits = 0;
    int32_t exponent = 0;
    bool fraction = false;
    const char* c = first;
    for (; c != last && *c != 'e' && *c != 'E'; ++c) {
        if (*c == '.') {
            fraction = true;
            continue;
        }
        if (digits > (kMaxDigits - 9) / 10) return false;
        digits = digits * 10 + static_cast<uint32_t>(*c - '0');
        if (fraction) --exponent;
    }
    if (c != last) {
        ++c;
        bool negative = *c == '-';
        if (*c == '+' || *c == '-') ++c;
        if (last - c > 2) return false;
        int32_t written = 0;
        for (; c != last; ++c) written = written * 10 + (*c - '0');
        exponent += negative ? -written : written;
    }
    if (digits == 0) {
        value = 0.0f;
        return true;
    }
    if (exponent < -10 || exponent > 10) return false;
    float mantissa = static_cast<float>(digits);
    value = exponent >= 0 ? mantissa * kPowers[exponent] : mantissa / kPowers[-exponent];
    return true;
}

struct Scanner {
    const char* p;

    void SkipBlanks() {
        while (IsBlank(*p)) ++p;
    }

    bool Literal(char c) {
        if (*p != c) return false;
        ++p;
        return true;
    }

    MOVA_WRAPS_ON_PURPOSE bool Int(int32_t& out) {
        SkipBlanks();
        const char* q = p;
        bool negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        if (!IsDigit(*q)) return false;
        // Accumulated modulo 2^32, as the 32-bit runtime's scanner does, so
        // that no text reaches a signed overflow.
        uint32_t magnitude = 0;
        while (IsDigit(*q)) magnitude = magnitude * 10u + static_cast<uint32_t>(*q++ - '0');
        if (negative) magnitude = 0u - magnitude;
        out = static_cast<int32_t>(magnitude);
        p = q;
        return true;
    }

    bool Float(float& out) {
        SkipBlanks();
        const char* q = p;
        bool negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        const char* digits = q;
        bool mantissa = false;
        while (IsDigit(*q)) {
            ++q;
            mantissa = true;
        }
        if (*q == '.' && (mantissa || IsDigit(q[1]))) {
            ++q;
            while (IsDigit(*q)) ++q;
            mantissa = true;
        }
        if (!mantissa) return false;
        // An exponent counts only when it has digits: "2e" reads as 2.
        if (*q == 'e' || *q == 'E') {
            const char* e = q + 1;
            if (*e == '+' || *e == '-') ++e;
            if (IsDigit(*e)) {
                while (IsDigit(*e)) ++e;
                q = e;
            }
        }
        float value = 0.0f;
        if (!ShortDecimal(digits, q, value)) {
            auto [end, error] = std::from_chars(digits, q, value, std::chars_format::general);
            if (error == std::errc::result_out_of_range) {
                value = OutOfRangeMagnitude(digits, q);
            } else if (error != std::errc() || end != q) {
                return false;
            }
        }
        out = negative ? -value : value;
        p = q;
        return true;
    }
};

}  // namespace

// Where a scan stopped, for the callers that ask.
static int Stopped(const Scanner& s, const char** end, int count) {
    if (end) *end = s.p;
    return count;
}

int ScanInt(const char* text, int32_t& value, const char** end) {
    if (!text) return 0;
    Scanner s{text};
    return Stopped(s, end, s.Int(value) ? 1 : 0);
}

int ScanIntPair(const char* text, int32_t& first, int32_t& second) {
    if (!text) return 0;
    Scanner s{text};
    if (!s.Int(first)) return 0;
    return s.Int(second) ? 2 : 1;
}

int ScanFloat(const char* text, float& value, const char** end) {
    if (!text) return 0;
    Scanner s{text};
    return Stopped(s, end, s.Float(value) ? 1 : 0);
}

int ScanVec3(const char* text, Vec3& value, const char** end) {
    if (!text) return 0;
    Scanner s{text};
    if (!s.Float(value.x)) return Stopped(s, end, 0);
    if (!s.Literal(',') || !s.Float(value.y)) return Stopped(s, end, 1);
    if (!s.Literal(',') || !s.Float(value.z)) return Stopped(s, end, 2);
    return Stopped(s, end, 3);
}

int ScanFloat4(const char* text, float (&values)[4], const char** end) {
    if (!text) return 0;
    Scanner s{text};
    int count = 0;
    while (count < 4 && s.Float(values[count])) ++count;
    return Stopped(s, end, count);
}

}  // namespace mova
