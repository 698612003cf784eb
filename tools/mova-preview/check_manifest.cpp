/*
 * Writes and reads the text manifest of a golden-frame check, one "key value" pair per line.
 * ParseManifest feeds the lines to ReadLine, which stores each in the manifest and judges it
 * against what is already there, so the order of the lines matters. FormatManifest writes them in
 * an order that ReadLine accepts. TakeCheckSettings then carries the parsed settings into the
 * command-line options, unless an option given there disagrees.
 */
#include "check_manifest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "command_line.h"

namespace mova::preview {
namespace {

// The shortest text that reads back as the same double.
std::string Number(double value) {
    // The exact text matters because TakeCheckSettings compares settings with ==. to_chars writes
    // no terminating zero, hence the string built from the two pointers.
    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

bool ReadWhole(const std::string& text, int low, int high, int& out) {
    double v = 0;
    // The range is tested before the cast, so the cast cannot overflow. 27.5 fails because its
    // floor is 27, a NaN because it equals nothing, and infinity because it exceeds the upper
    // bound. A failure leaves `out` as it was.
    if (!tools::ParseNumber(text, v) || v != std::floor(v) || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

std::string BackgroundText(const Background& b) {
    char text[16];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", b.r, b.g, b.b, b.a);
    return text;
}

bool SameBackground(const Background& a, const Background& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720. The lower bound of 1 matters beyond this
// function, since ParseManifest takes a width of 0 to mean that no size was read.
bool ReadSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    return x != std::string::npos && ReadWhole(text.substr(0, x), 1, 1 << 16, width) &&
           ReadWhole(text.substr(x + 1), 1, 1 << 16, height);
}

// "frame 27 0.900"
bool ReadFrame(const std::string& value, const CheckManifest& m, CheckFrame& frame, std::string& why) {
    std::istringstream words(value);
    std::string index, seconds, extra;
    words >> index >> seconds;
    // The last test tries to read a third word; success means that the line holds too much.
    if (!ReadWhole(index, 0, 1 << 24, frame.nIndex) || !tools::ParseNumber(seconds, frame.fSeconds) || (words >> extra)) {
        why = "a frame is 'frame INDEX SECONDS'";
        return false;
    }
    // Comparing with the last frame is enough, as the earlier ones passed the same test. After
    // frame 27, both another 27 and a 12 are refused.
    if (!m.vecFrames.empty() && frame.nIndex <= m.vecFrames.back().nIndex) {
        why = "frames come in ascending order, each once";
        return false;
    }
    // The times are written to the millisecond, the clock's own step.
    if (std::fabs(frame.fSeconds - (m.fFrom + frame.nIndex / m.fFps)) > 0.0005 + 1e-9) {
        // The time is off by more than half a millisecond, the most that rounding to three
        // decimals can cause; 1e-9 allows for floating-point error. With from 0 and 30 fps, frame
        // 10 belongs at 0.33333 s, so the written 0.333 passes.
        why = "frame " + index + " is at " + Number(m.fFrom + frame.nIndex / m.fFps) + " s at this fps and from";
        return false;
    }
    return true;
}

bool ReadLine(const std::string& key, const std::string& value, CheckManifest& m, std::string& why) {
    double number = 0;
    // Frames already read were checked against fps and from, so a later change would leave their
    // times unverified. The comma expression sets the reason and returns false.
    if (key != "frame" && !m.vecFrames.empty()) return why = "the settings come before the frames", false;
    if (key == "tool") m.strTool = value;
    else if (key == "composition") m.strComposition = value;
    else if (key == "size") {
        if (!ReadSize(value, m.nWidth, m.nHeight)) return why = "the size is WIDTHxHEIGHT", false;
    } else if (key == "scale" || key == "fps" || key == "from") {
        if (!tools::ParseNumber(value, number)) return why = key + " needs a number", false;
        (key == "scale" ? m.fScale : key == "fps" ? m.fFps : m.fFrom) = number;
        // All three values are tested whichever was just set, so the defaults have to lie in range
        // too, or the message would name the wrong key.
        if (m.fScale <= 0 || m.fScale > 16 || m.fFps <= 0 || m.fFps > 1000 || m.fFrom < 0)
            return why = key + " is out of range", false;
    } else if (key == "background") {
        if (!ParseBackground(value, m.background)) return why = "the background is #rrggbbaa", false;
    } else if (key == "video-folder") {
        // An empty name marks a folder as unset, so an empty value is refused. The first line
        // fills folder 1, the second folder 2, and a third finds both taken.
        if (!m.strVideoFolder2.empty() || value.empty()) return why = "one or two video folders", false;
        (m.strVideoFolder1.empty() ? m.strVideoFolder1 : m.strVideoFolder2) = value;
    } else if (key == "frame") {
        CheckFrame frame;
        if (!ReadFrame(value, m, frame, why)) return false;
        m.vecFrames.push_back(frame);
    } else {
        why = "'" + key + "' is no setting of a check";
        return false;
    }
    return true;
}

// True only when the option was given and its value differs; repeating the check's own value is
// allowed. With fps 30 in the manifest, --fps 25 is refused and the message shows "fps 30".
bool Conflicts(const Options& o, const char* name, bool same, const std::string& kept, std::string& error) {
    if (!Given(o, name) || same) return false;
    error = std::string(name) + " differs from the check's setting (" + kept + "); leave it out";
    return true;
}

}  // namespace

std::string ToolName() { return std::string("mova-preview ") + MOVA_PREVIEW_VERSION; }

// Four digits are a minimum, not a limit: 27 gives "0027.png" and 12345 gives "12345.png".
std::string CheckFrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof(name), "%04d.png", index);
    return name;
}

std::string FormatManifest(const CheckManifest& m) {
    std::ostringstream out;
    out << "# golden frames: mova-preview COMPOSITION --check DIR renders them again and compares\n"
        << "tool " << m.strTool << "\n"
        << "composition " << m.strComposition << "\n"
        << "size " << m.nWidth << "x" << m.nHeight << "\n"
        << "scale " << Number(m.fScale) << "\n"
        << "fps " << Number(m.fFps) << "\n"
        << "from " << Number(m.fFrom) << "\n"
        << "background " << BackgroundText(m.background) << "\n";
    for (const std::string* folder : {&m.strVideoFolder1, &m.strVideoFolder2}) {
        // An unset folder gets no line, because ReadLine would refuse the empty value.
        if (!folder->empty()) out << "video-folder " << *folder << "\n";
    }
    char seconds[32];
    for (const CheckFrame& f : m.vecFrames) {
        // Three decimals match the tolerance that ReadFrame allows when the line is read back.
        std::snprintf(seconds, sizeof(seconds), "%.3f", f.fSeconds);
        out << "frame " << f.nIndex << " " << seconds << "\n";
    }
    return out.str();
}

// The settings come before the frames, whose times depend on fps and from.
bool ParseManifest(const std::string& text, CheckManifest& out, std::string& error) {
    // Clears what an earlier parse left. The size is set to 0 so that a manifest without a size
    // line can be told apart at the end. After a failure `out` holds the lines read so far.
    out = CheckManifest{};
    out.nWidth = out.nHeight = 0;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // getline removes only the line feed, so the carriage return of a Windows line ending has
        // to go here, or it would become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        // Only the first space divides, so a value such as a file name may contain spaces. Without
        // a space the whole line is the key and the value is empty.
        std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
        std::string why;
        if (!ReadLine(key, value, out, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (out.nWidth == 0) error = "has no size";
    else if (out.vecFrames.empty()) error = "has no frames";
    // Success is read from the message, which is not cleared here: the caller has to pass an empty
    // `error`.
    return error.empty();
}

bool TakeCheckSettings(const CheckManifest& m, Options& o, std::string& error) {
    // All conflicts are tested before the first assignment, so a refusal leaves the options
    // unchanged. The chain stops at the first conflict, and the message names that one alone.
    if (Conflicts(o, "--fps", o.fFps == m.fFps, "fps " + Number(m.fFps), error) ||
        Conflicts(o, "--from", o.fFrom == m.fFrom, "from " + Number(m.fFrom), error) ||
        Conflicts(o, "--scale", o.fScale == m.fScale, "scale " + Number(m.fScale), error) ||
        Conflicts(o, "--background", SameBackground(o.background, m.background),
                  "background " + BackgroundText(m.background), error) ||
        Conflicts(o, "--video-folder",
                  o.strVideoFolder1 == m.strVideoFolder1 && o.strVideoFolder2 == m.strVideoFolder2,
                  m.strVideoFolder1.empty() ? "no video folder" : "video-folder " + m.strVideoFolder1, error)) {
        return false;
    }
    o.fFps = m.fFps;
    o.fFrom = m.fFrom;
    o.fScale = m.fScale;
    o.background = m.background;
    o.strVideoFolder1 = m.strVideoFolder1;
    o.strVideoFolder2 = m.strVideoFolder2;
    return true;
}

}  // namespace mova::preview
