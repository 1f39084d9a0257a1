#pragma once

// The system's texts are bytes in the Windows-1252 code page; Qt speaks Unicode.

#include <QString>
#include <string>

namespace Wrenview {

QString FromCodePage(const std::string& bytes);
// The same for text of several lines, each ended by CR LF, as Qt wants it (LF alone).
QString LinesFromCodePage(const std::string& bytes);

}  // namespace Wrenview
