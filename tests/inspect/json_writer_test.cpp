// The JSON writer: strings that any parser takes back unchanged, numbers
// that read back as the same float.
#include <gtest/gtest.h>

#include <cmath>

#include "json_writer.h"

namespace mova::inspect {
namespace {

TEST(JsonWriter, EscapesStrings) {
    struct Case {
        std::string text;
        const char* json;
    };
    // The explicit length 5 keeps the zero byte and the x after it inside the string. Valid
    // multi-byte text passes through unescaped, while malformed input yields one U+FFFD per byte:
    // the two bytes E2 82 give two, the surrogate ED A0 80 gives three.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"tab\tline\nend\r", "\"tab\\tline\\nend\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac\""},
        // Not UTF-8: a Latin-1 byte, a cut sequence, an overlong form, a surrogate.
        {"caf\xe9", "\"caf\\ufffd\""},
        {"\xe2\x82", "\"\\ufffd\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(JsonWriter, NumbersReadBackAsTheSameFloat) {
    EXPECT_EQ(JsonNumber(4.0), "4");
    // 0.1f is really about 0.1000000015; the short text is enough because it reads back as the
    // same float.
    EXPECT_EQ(JsonNumber(0.1f), "0.1");
    EXPECT_EQ(JsonNumber(-2.5), "-2.5");
    EXPECT_EQ(JsonNumber(1e8), "1e+08");
    // JSON has no literal for NaN or infinity, so both become null.
    EXPECT_EQ(JsonNumber(std::nan("")), "null");
    EXPECT_EQ(JsonNumber(INFINITY), "null");
    const float third = 1.0f / 3.0f;
    // One third has no exact decimal form, so the value parsed back is compared, not the text.
    EXPECT_EQ(std::strtof(JsonNumber(third).c_str(), nullptr), third);
}

TEST(JsonWriter, NestsObjectsAndArrays) {
    JsonWriter json;
    // The true argument keeps this array on one line; the empty one below closes as [] without it.
    json.BeginObject().Key("a").Int(1).Key("list").BeginArray(true).Number(1.5).Null().Bool(true).EndArray();
    json.Key("empty").BeginArray().EndArray().Key("inner").BeginObject().Key("s").String("x").EndObject();
    json.EndObject();
    EXPECT_EQ(json.Text(),
              "{\n"
              "  \"a\": 1,\n"
              "  \"list\": [1.5, null, true],\n"
              "  \"empty\": [],\n"
              "  \"inner\": {\n"
              "    \"s\": \"x\"\n"
              "  }\n"
              "}\n");
}

}  // namespace
}  // namespace mova::inspect
