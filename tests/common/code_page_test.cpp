// The one table between the shared files' code page and Unicode, byte by byte, held against the
// host's own conversion: Windows' code page 1252 (Wine's under Wine), glibc's CP1252 on Linux.

#include <gtest/gtest.h>

#include <string>

#include "zav/host.h"
#include "zav/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The five bytes that Windows-1252 leaves undefined; Windows maps each to the control character
// of the same number.
bool IsUndefined(int byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The byte in UTF-8 by the host's conversion; empty where the host has none.
std::string HostUtf8(char byte) {
#ifdef _WIN32
  wchar_t wide[2];
  const int n = MultiByteToWideChar(1252, 0, &byte, 1, wide, 2);
  char out[8];
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
  return std::string(out, static_cast<size_t>(length));
#else
  iconv_t convert = iconv_open("UTF-8", "CP1252");
  char out[8];
  char* in = &byte;
  char* at = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  const bool done = iconv(convert, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1);
  iconv_close(convert);
  return done ? std::string(out, at) : std::string();
#endif
}

TEST(CodePageTest, EveryByteIsTheHostsCharacterAndComesBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Text::CodePageFromUtf8(Text::Utf8FromCodePage(all)), all);
  EXPECT_EQ(Text::CodePageFromUtf16(Text::Utf16FromCodePage(all)), all);

  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = Text::Utf8FromCodePage(one);
    EXPECT_EQ(Text::CodePageFromUtf8(utf8), one) << byte;
    const std::u16string utf16 = Text::Utf16FromCodePage(one);
    EXPECT_EQ(Text::CodePageFromUtf16(utf16), one) << byte;
    const std::string host = HostUtf8(static_cast<char>(byte));
    if (IsUndefined(byte)) {
      const std::string control = {'\xC2', static_cast<char>(byte)};  // U+0081, ...
      EXPECT_EQ(utf8, control) << byte;
#ifndef _WIN32
      continue;  // glibc leaves the five without a character
#endif
    }
    EXPECT_EQ(utf8, host) << byte;
  }
}

TEST(CodePageTest, WhatTheCodePageCannotHoldIsRefused) {
  for (const char* text : {
           "\xCE\xA9",          // Greek capital omega
           "\xC2\x80",          // U+0080: 0x80 is the euro sign, not this control
           "\xC2\x9F",          // U+009F: 0x9F is Y with diaeresis
           "\xF0\x9F\x98\x80",  // beyond the 16-bit plane
           "Z\xFCrich",         // not UTF-8 at all
           "\xC3",              // cut short
           "\xC0\xAE",          // overlong
           "\xED\xA0\x80",      // a surrogate
       }) {
    EXPECT_EQ(Text::CodePageFromUtf8(text), std::nullopt) << text;
  }
  for (const char16_t* text : {u"\u03A9", u"\u0080", u"\xD83D"}) {
    EXPECT_EQ(Text::CodePageFromUtf16(text), std::nullopt);
  }
}

#ifdef _WIN32
// A console reads the bytes it is given in its output code page (437 here), which is not the
// files' one: it is handed the characters themselves.
TEST(CodePageTest, AConsoleShowsTheFilesCharacters) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  const HANDLE console =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE before = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, console);
  Platform::Print("Z\xFCrich \x80\x81\x9F");
  SetStdHandle(STD_OUTPUT_HANDLE, before);

  const std::wstring expected = L"Z\u00FCrich \u20AC\x0081\u0178";
  std::wstring shown(expected.size(), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), {0, 0},
                              &read);
  CloseHandle(console);
  FreeConsole();
  EXPECT_EQ(shown, expected);
}
#endif

}  // namespace
