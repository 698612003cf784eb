// The text scanner that reads every number of a document, on any text.
// Besides running clean, it must read exactly what the C library reads in
// the C locale wherever the two agree on the form: decimal numbers only
// (the C library also takes hexadecimal, "inf" and "nan").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/scan.h"

namespace {

bool DecimalOnly(const std::string& text) {
    return text.find_first_not_of("0123456789.eE+- \t\n\v\f\r,") == std::string::npos;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mova;
    const std::string text(reinterpret_cast<const char*>(data), size);   // stops at a zero byte for the scanner

    int32_t i = 7, j = 7;
    ScanInt(text.c_str(), i);
    ScanIntPair(text.c_str(), i, j);
    Vec3 v{1, 2, 3};
    int vectorCount = ScanVec3(text.c_str(), v);
    float four[4] = {1, 2, 3, 4};
    int fourCount = ScanFloat4(text.c_str(), four);

    float f = 42.0f;
    int floatCount = ScanFloat(text.c_str(), f);
    if ((floatCount == 1) != (vectorCount > 0) || (floatCount == 1) != (fourCount > 0)) std::abort();
    if (floatCount == 1 && (!SameFloat(f, v.x) || !SameFloat(f, four[0]))) std::abort();
    if (DecimalOnly(text.c_str())) {
        char* end = nullptr;
        float expected = std::strtof(text.c_str(), &end);
        bool read = end != text.c_str();
        if (read != (floatCount == 1) || (read && !SameFloat(expected, f))) std::abort();
    }
    return 0;
}
