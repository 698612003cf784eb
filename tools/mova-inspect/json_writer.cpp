/*
 * Builds JSON by appending to one string. Values, keys and opening brackets first go through
 * BeforeValue, which asks the innermost open container whether a comma and a new line are due.
 * Opening a container pushes a level and closing one pops it, while a key raises a flag so that
 * its value follows on the same line. Calls must nest properly, with a key ahead of each object
 * member, because the writer does not check this.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mova::inspect {
namespace {

// Length of the well-formed UTF-8 sequence at `s`, or 0.
size_t Utf8Length(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unconditionally, so the text must not be empty; JsonString's loop
    // condition ensures that.
    unsigned char lead = byte(0);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (length == 3 && lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (length == 3 && lead == 0xED && byte(1) >= 0xA0) return 0;
    if (length == 4 && lead == 0xF0 && byte(1) < 0x90) return 0;
    if (length == 4 && lead == 0xF4 && byte(1) >= 0x90) return 0;
    return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        size_t length = Utf8Length(text);
        if (length == 0) {
            // Only the one bad byte is dropped, so reading resumes at the next. In the bytes C3
            // 22, C3 becomes U+FFFD and the quote after it is still escaped.
            out += "\\ufffd";
            length = 1;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    // Tries one more digit each time until the text reads back as the same float: 0.1f stops at
    // "0.1", a third needs "0.33333334", and 100 becomes "1e+02", which JSON allows. The numeric
    // locale must keep the decimal point.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, value);
        if (static_cast<float>(std::strtod(text, nullptr)) == static_cast<float>(value)) break;
    }
    return text;
}

void JsonWriter::NewLine() {
    text_ += '\n';
    text_.append(levels_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (bAfterKey_) {
        // The key has already written the comma and indent for this member.
        bAfterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.bEmpty) text_ += level.bCompact ? ", " : ",";
    if (!level.bCompact) NewLine();
    level.bEmpty = false;
}

void JsonWriter::Open(char bracket, bool compact) {
    // The separator belongs to the parent, so it is written before the new level is pushed.
    BeforeValue();
    text_ += bracket;
    // Inside a compact container everything stays on its line.
    levels_.push_back(Level{compact || (!levels_.empty() && levels_.back().bCompact), true});
}

void JsonWriter::Close(char bracket) {
    // Needs an open container. The level is popped before NewLine so that the bracket lines up
    // with the parent's indent; an empty container closes at once, as {}.
    Level level = levels_.back();
    levels_.pop_back();
    if (!level.bCompact && !level.bEmpty) NewLine();
    text_ += bracket;
}

JsonWriter& JsonWriter::BeginObject(bool compact) {
    Open('{', compact);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray(bool compact) {
    Open('[', compact);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    text_ += JsonString(key) + ": ";
    bAfterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    text_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    BeforeValue();
    text_ += JsonNumber(value);
    return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
    return *this;
}

std::string JsonWriter::Text() const { return levels_.empty() ? text_ + "\n" : text_; }

}  // namespace mova::inspect
