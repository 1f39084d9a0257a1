#pragma once

// The system's texts are bytes in the Windows-1252 code page. The controls are handed them in
// UTF-16 through the files' own table (Text::Utf16FromCodePage), not through the machine's
// ANSI code page, which is 1252 only on Western machines: the window shows the characters that
// every other ZAV program shows for the same bytes.

#include <string>

#include "zav/text.h"

namespace Wrenview {

inline std::wstring Wide(const std::string& bytes) {
  const std::u16string units = Text::Utf16FromCodePage(bytes);
  return std::wstring(units.begin(), units.end());
}

// A control's text in the code page, as the window set it (a character typed that the code
// page lacks becomes "?").
inline std::string CodePageText(const std::wstring& text) {
  std::string bytes;
  for (const wchar_t unit : text) {
    bytes += Text::CodePageFromUtf16(std::u16string(1, static_cast<char16_t>(unit))).value_or("?");
  }
  return bytes;
}

}  // namespace Wrenview
