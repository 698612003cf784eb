/*
 * Trims what a scan left unread and matches its first characters, together with the last character
 * the scan took, against common slips in writing numbers.
 */
#include "unread_text.h"

#include <cstring>

namespace mova::inspect {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string UnreadRest(const char* end) {
    if (!end) return std::string();
    std::string rest(end);
    size_t first = 0;
    while (first < rest.size() && IsBlank(rest[first])) ++first;
    size_t last = rest.size();
    while (last > first && IsBlank(rest[last - 1])) --last;
    return rest.substr(first, last - first);
}

// The first test that fits decides. Without a rest, or when the scan took nothing, there is no
// hint; this also makes end[-1] below a character of the text.
std::string UnreadHint(const char* text, const char* end, bool allRead) {
    const std::string rest = UnreadRest(end);
    if (rest.empty() || !text || end <= text) return std::string();
    const char last = end[-1];
    const char c = rest[0];
    if (IsDigit(last) && (c == 'O' || c == 'o')) return "the letter O where a zero was meant?";
    if (IsDigit(last) && (c == 'l' || c == 'I')) return std::string("the letter ") + c + " where a one was meant?";
    // The unit has to be a whole word, ended by the text's end, a blank or a comma: "24px" matches
    // "px", "24pxx" does not.
    for (const char* unit : {"px", "%", "deg", "\xC2\xB0", "s", "ms", "pt"}) {
        const size_t n = std::strlen(unit);
        if (rest.compare(0, n, unit) == 0 && (rest.size() == n || IsBlank(rest[n]) || rest[n] == ',')) {
            return "numbers are written without units";
        }
    }
    if (allRead && c == ',') return "more numbers than the element takes";
    // UnreadRest has dropped the blanks, so the blank before the comma shows only at the original
    // end.
    if (c == ',' && IsBlank(*end)) return "no blank may stand before a comma";
    return std::string();
}

}  // namespace mova::inspect
