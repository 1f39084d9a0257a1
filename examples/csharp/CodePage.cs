// The shared files' code page, Windows-1252: one byte a character. The table is the code page as
// Windows itself maps it (MultiByteToWideChar with code page 1252), so that a C# program reads
// and writes the same characters as every other ZAV program: the five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number. It needs no encoding of the runtime: mono offers code page 1252 only with its I18N
// assemblies, and Latin-1 differs from Windows-1252 at 0x80 to 0x9F.

using System;
using System.Text;

namespace ZavExample {

public static class CodePage {
  // 0x80 to 0x9F; every other byte is the character of the same number.
  static readonly char[] High = {
    '\u20AC', '\u0081', '\u201A', '\u0192', '\u201E', '\u2026', '\u2020', '\u2021',
    '\u02C6', '\u2030', '\u0160', '\u2039', '\u0152', '\u008D', '\u017D', '\u008F',
    '\u0090', '\u2018', '\u2019', '\u201C', '\u201D', '\u2022', '\u2013', '\u2014',
    '\u02DC', '\u2122', '\u0161', '\u203A', '\u0153', '\u009D', '\u017E', '\u0178',
  };

  public static char CharOf(byte b) {
    return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : (char)b;
  }

  // The byte of a character; false for one that Windows-1252 has no place for.
  public static bool TryByteOf(char c, out byte b) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      b = (byte)c;
      return true;
    }
    int at = Array.IndexOf(High, c);
    b = (byte)(0x80 + at);
    return at >= 0;
  }

  public static string GetString(byte[] bytes, int count) {
    var text = new StringBuilder(count);
    for (int i = 0; i < count; ++i) text.Append(CharOf(bytes[i]));
    return text.ToString();
  }

  // The text as the bytes the files hold. A character outside the code page is refused, never
  // written as another one (as a best-fit "?" or "a" would be).
  public static byte[] GetBytes(string text) {
    var bytes = new byte[text.Length];
    for (int i = 0; i < text.Length; ++i) {
      if (!TryByteOf(text[i], out bytes[i])) throw Refusal(text, text[i]);
    }
    return bytes;
  }

  // The same, ended by the NUL byte that the C interface expects; a NUL inside, which would cut
  // the text short, is refused.
  public static byte[] GetCString(string text) {
    if (text.IndexOf('\0') >= 0) throw Refusal(text, '\0');
    var bytes = GetBytes(text);
    Array.Resize(ref bytes, bytes.Length + 1);
    return bytes;
  }

  static ArgumentException Refusal(string text, char c) {
    return new ArgumentException(string.Format(
        "[{0}] holds a character that the shared files cannot hold (U+{1:X4}): they are " +
        "written in the Windows code page 1252 (Western European)", text, (int)c));
  }
}

}  // namespace ZavExample
