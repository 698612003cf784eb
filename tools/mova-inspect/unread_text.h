// What the reader's scan of an element's text leaves unread. The scan stops
// at the first character that does not fit its form and keeps what it read,
// so "24px" is 24, "-2O" is -2 and "30,5, 30, 0" is (30, 5, 30): the value
// the player uses is not the one the text shows.
#pragma once

#include <string>

namespace mova::inspect {

// The text from `end` (where the scan stopped) on, without surrounding
// blanks; empty when nothing but blanks is left.
std::string UnreadRest(const char* end);

// A word on the likely mistake behind what follows `end` in `text`: a unit,
// a letter for a digit, numbers beyond the form's (`allRead`: the scan took
// every number of its form), a blank before a comma. Empty when none fits.
std::string UnreadHint(const char* text, const char* end, bool allRead);

}  // namespace mova::inspect
