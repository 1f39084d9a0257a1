/*
 * Code page bytes pass through UTF-8 into a QString, and the multi-line form then reduces CR LF to
 * LF.
 */
#include "window/qt/text_1252.h"

#include "zav/text.h"

namespace Wrenview {

QString FromCodePage(const std::string& bytes) {
  return QString::fromStdString(Text::Utf8FromCodePage(bytes));
}

QString LinesFromCodePage(const std::string& bytes) {
  return FromCodePage(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace Wrenview
