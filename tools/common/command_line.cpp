/*
 * Walks a tool's arguments and turns their text into checked values. A caller alternates Next with
 * the matching methods, which look at the current argument; Option may also consume the one after
 * it. The first failure is stored and makes Next return false, so the caller's loop ends by itself
 * and the error is looked at once, afterwards. The parsing functions stand apart from the reader
 * and write their results only on success.
 */
#include "command_line.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace mova::tools {

// The first call stays on index 0 and later ones advance. Current indexes without a check, so it
// may be used only after this has returned true.
bool ArgReader::Next() {
    if (Failed()) return false;
    if (started_) ++index_;
    started_ = true;
    return index_ < args_.size();
}

bool ArgReader::Flag(std::string_view name) {
    return Current() == name;
}

bool ArgReader::Option(std::string_view name, std::string& value) {
    const std::string& arg = Current();
    if (arg == name) {
        // A value is anything that follows, unless it is itself an option
        // ("--at --json" forgot the time); a negative number is a value.
        const bool has = index_ + 1 < args_.size();
        const std::string* next = has ? &args_[index_ + 1] : nullptr;
        // A dash followed by a digit or a point counts as a number: "--at -5" and "--at -.5" take
        // the value, "--at --json" fails. A lone "-" is too short to be an option and is taken
        // too.
        const bool isOption = next && next->size() > 1 && (*next)[0] == '-' &&
                              !(((*next)[1] >= '0' && (*next)[1] <= '9') || (*next)[1] == '.');
        if (!has || isOption) {
            Fail(std::string(name) + " needs a value");
            return true;
        }
        value = args_[++index_];
        return true;
    }
    // Requiring '=' right after the name keeps "--at" from matching "--atlas=1". "--at=" gives an
    // empty value without failing, and text after '=' may start with a dash.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

bool ArgReader::Positional() const {
    const std::string& arg = Current();
    return arg.empty() || arg[0] != '-' || arg == "-";
}

void ArgReader::Unknown() {
    if (Positional()) Fail("unexpected argument '" + Current() + "'");
    else Fail("unknown option '" + Current() + "'");
}

// Keeps the first message, so a later failure cannot hide the original cause.
void ArgReader::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "1.5s"; the finite check is needed because
    // from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseWhole(std::string_view text, long long lowest, long long highest, long long& out) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < lowest || value > highest) return false;
    out = value;
    return true;
}

// Splits at the first x, so "640x480x2" fails on "480x2". Both sides are parsed before either
// output is written, and the limit, itself an int, makes the casts lossless.
bool ParseSize(std::string_view text, int largest, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string_view::npos || !ParseWhole(text.substr(0, x), 1, largest, w) ||
        !ParseWhole(text.substr(x + 1), 1, largest, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string UsageError(std::string_view tool, std::string_view problem) {
    std::string line(tool);
    line += ": ";
    line += problem;
    line += " (";
    line += tool;
    line += " --help lists the options)\n";
    return line;
}

std::string VersionText(std::string_view tool) {
    return std::string(tool) + " " MOVA_TOOLS_VERSION "\n";
}

std::string Extension(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".mp4" gives nothing, while
    // "a.b/Clip.MP4" gives "mp4".
    if (dot == std::string_view::npos || dot == 0) return std::string();
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

void UseLocalCodePage() {
    // Only the character type: numbers are printed and read in the C form.
    std::setlocale(LC_CTYPE, "");
}

}  // namespace mova::tools
