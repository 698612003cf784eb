// Text helpers of the expression parser. Texts are byte strings; bytes from
// 128 up are neither blank nor printable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mova {

bool IsBlank(char c);       // space, tab, line feed, vertical tab, form feed, carriage return
bool IsPrintable(char c);   // codes 32 to 126

// The first index whose character is printable and not blank; s.size() if none.
int32_t SkipBlanksForward(std::string_view s);

// The last index not above `from` whose character is printable and not blank;
// -1 if none.
int32_t SkipBlanksBackward(std::string_view s, int32_t from);

// The pieces between separators, empty pieces dropped.
std::vector<std::string> SplitText(std::string_view s, char separator);

// The same, except that separators are not recognised inside parentheses.
// Inside is one flag, set by every "(" and cleared by every ")": nesting is
// not counted.
std::vector<std::string> SplitOutsideParens(std::string_view s, char separator);

std::string RemoveAll(std::string_view s, std::string_view sub);

// Case-insensitive (ASCII) test that s begins with prefix.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// Numbers read from the start of a text: leading blanks, an optional sign and
// digits; a real may go on with a fraction and an exponent. Reading stops at
// the first character that does not fit; no number reads as 0. Integers
// saturate at the 32-bit range, reals beyond the float range become infinite.
int32_t IntegerValue(std::string_view s);
float RealValue(std::string_view s);

}  // namespace mova
