#pragma once

#include "zav/version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The system's rules for texts, shared by every module and offered to programs that must
// match what the library does (databank keys match by SameText, numbers read by LeadingInt32).
// Texts hold bytes, one byte per character in the Windows-1252 code page. None of these
// touches a file or fails.
namespace Text {

// Removes leading and trailing space characters (not tabs).
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

// Upper-cases byte-wise over Windows-1252, independent of the C locale.
char UpperChar(char c);
std::string Upper(std::string_view text);

// Equality and containment without regard to case (both sides upper-cased).
bool EqualNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view text, std::string_view part);

// Equality of the trimmed, upper-cased texts: the rule by which databank keys match, and by
// which the library compares a stored value with another ("Yes", a value written again).
bool SameText(std::string_view a, std::string_view b);
// The same as SameText, under its first name (kept for programs that call it).
bool SameKey(std::string_view a, std::string_view b);

// Reads a number from the start of a text, skipping blanks, tabs and line feeds wherever they
// stand; "&H" and "&O" introduce hexadecimal and octal whole numbers. No number reads as 0.
double LeadingNumber(std::string_view text);

// Rounds to the nearest whole number, a half going to the even neighbour; nothing when the
// result falls outside the 32-bit signed range.
std::optional<int32_t> RoundToInt32(double value);

// LeadingNumber rounded to 32 bits; 0 when it does not fit.
int32_t LeadingInt32(std::string_view text);

// Decimal text of a whole number, "-" when negative, no blanks.
std::string Number(int64_t value);

// True when the text starts with / ends with the given piece.
bool StartsWith(std::string_view text, std::string_view piece);
bool EndsWith(std::string_view text, std::string_view piece);

// Gives every line of the text the end CR LF: a lone LF or a lone CR becomes CR LF, and a last
// line without an end gets one. Lines are read by the same rule as files.
void UseCrLfLineEnds(std::string& text);
// True when every line already ends with CR LF: each CR is followed by a LF, each LF follows a
// CR, and the text is empty or ends with CR LF.
bool HasCrLfLineEndsOnly(std::string_view text);

// The text in UTF-8, the form of JSON and of a Linux terminal. The five bytes that
// Windows-1252 leaves unused become the control characters of the same number.
std::string Utf8FromCodePage(std::string_view bytes);
// UTF-8 in the shared files' code page; nothing when the text is not UTF-8 or holds a character
// that Windows-1252 has no place for (it is never written as another one).
std::optional<std::string> CodePageFromUtf8(std::string_view text);
// The same for UTF-16, the form of Windows' own calls (one unit a byte: every character of
// Windows-1252 lies in the first plane).
std::u16string Utf16FromCodePage(std::string_view bytes);
std::optional<std::string> CodePageFromUtf16(std::u16string_view text);

}  // namespace Text
