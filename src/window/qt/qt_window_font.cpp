// The font: the desktop's face at the size of the classic 8-point dialog font (11 pixels),
// made smaller only when some text would not fit the place the window gives it.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "zav/host.h"
#include "window/layout.h"
#include "window/qt/controls.h"
#include "window/qt/qt_window.h"
#include "window/qt/text_1252.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

constexpr int kClassicPixels = 11;
constexpr int kSmallestPixels = 7;

// Room a text box leaves around its text (frame and margins), in pixels.
constexpr int kTextBoxMargins = 8;

// The pulse texts of the widest shapes: every count of digits in each unit.
int WidestPulseText(const QFontMetrics& metrics) {
  int widest = 0;
  for (const int32_t value : {1, 2, 9, 10, 99, 100, 999, 1000, 1001, 1999, 9999, 10000}) {
    widest = std::max(widest, metrics.horizontalAdvance(FromCodePage(*PulseText(value))));
  }
  return std::max(widest, metrics.horizontalAdvance(kPulseOutOfRange));
}

bool FitsWidth(const QWidget* widget, int width) { return widget->sizeHint().width() <= width; }

// A label sized to its text must end before the control to its right.
bool EndsBefore(const QLabel* label, const Layout::Box& own, const Layout::Box& next) {
  return label->sizeHint().width() <= Layout::Pixels(next.left - own.left) - 2;
}

}  // namespace

bool QtWindow::TextsFit() const {
  const QFontMetrics metrics = fontMetrics();
  const int boxHeight = Layout::Pixels(Layout::kExtreme.height);
  const bool labels = EndsBefore(label1_, Layout::kFastLabel, Layout::kSuspendLabel) &&
                      EndsBefore(label4_, Layout::kSizeLabel, Layout::kSize) &&
                      EndsBefore(label5_, Layout::kModifiedLabel, Layout::kModified) &&
                      label2_->x() + label2_->sizeHint().width() <= fPulse_->width() - 2;
  const bool boxes =
      FitsWidth(cExtreme_, cExtreme_->width()) && FitsWidth(cContens_, cContens_->width()) &&
      FitsWidth(lRefresh_[0], lRefresh_[0]->width()) && metrics.height() + 2 <= boxHeight;
  const bool texts = WidestPulseText(metrics) + kTextBoxMargins <= tPulse_->width() &&
                     label3_->heightForWidth(label3_->width()) <= label3_->height() &&
                     lModified_->x() + metrics.horizontalAdvance(
                                           QString::fromStdString(Platform::GeneralDateTime(0))) <=
                         frame1_->width() - 2;
  return labels && boxes && texts;
}

void QtWindow::ChooseFont() {
  QFont font = QApplication::font();
  for (int pixels = kClassicPixels; pixels >= kSmallestPixels; --pixels) {
    font.setPixelSize(pixels);
    setFont(font);
    if (TextsFit()) break;
  }
  for (QLabel* label : {label1_, label2_, label4_, lSize_, label5_, lModified_}) {
    label->adjustSize();
  }
}

}  // namespace Wrenview
