// A small JSON writer: objects, arrays, strings with correct escaping, and
// numbers that read back as the floats they came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mova::inspect {

// `text` as a JSON string, quotes included. Control characters, quotes and
// backslashes are escaped; bytes that are not UTF-8 become U+FFFD, so the
// result is always valid JSON whatever a document holds.
std::string JsonString(std::string_view text);

// A finite number in the shortest form that reads back as the same float
// (nine significant digits at most); null for NaN and infinities.
std::string JsonNumber(double value);

class JsonWriter {
public:
    // Members of an object or elements of an array open on lines of their
    // own, indented; a compact container keeps them on one line.
    JsonWriter& BeginObject(bool compact = false);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(bool compact = false);
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);
    JsonWriter& Number(double value);
    JsonWriter& Int(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // The text written so far, with a final newline once every container is closed.
    std::string Text() const;

private:
    struct Level {
        bool bCompact;
        bool bEmpty;
    };
    void BeforeValue();
    void Open(char bracket, bool compact);
    void Close(char bracket);
    void NewLine();

    std::string text_;
    std::vector<Level> levels_;
    bool bAfterKey_ = false;
};

}  // namespace mova::inspect
