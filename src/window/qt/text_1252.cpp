#include "window/qt/text_1252.h"

namespace Wrenview {

namespace {

// 0x80 to 0x9F, where Windows-1252 differs from Latin-1; 0 marks the five unused bytes, which
// are shown as their Latin-1 control characters.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromCodePage(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char16_t mapped = (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : 0;
    text.append(QChar(mapped != 0 ? mapped : static_cast<char16_t>(byte)));
  }
  return text;
}

QString LinesFromCodePage(const std::string& bytes) {
  return FromCodePage(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace Wrenview
