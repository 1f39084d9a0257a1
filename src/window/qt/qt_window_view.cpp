// What the handlers do to the controls (the WindowView side of the window).

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>

#include "zav/host.h"
#include "window/qt/controls.h"
#include "window/qt/qt_window.h"
#include "window/qt/text_1252.h"

namespace Wrenview {

namespace {

// Holds the slider's events back while code moves it.
class Placing {
 public:
  explicit Placing(int& depth) : depth_(depth) { ++depth_; }
  ~Placing() { --depth_; }
  Placing(const Placing&) = delete;
  Placing& operator=(const Placing&) = delete;

 private:
  int& depth_;
};

}  // namespace

void QtWindow::ShowWindow() { show(); }

void QtWindow::SetCaption(const std::string& caption) { setWindowTitle(FromCodePage(caption)); }

void QtWindow::EndProgram() {
  if (endProgram_) {
    endProgram_();
  } else {
    Platform::EndProgram();
  }
}

int32_t QtWindow::SliderValue() const { return sPulse_->value(); }

void QtWindow::PlaceSliderValue(int32_t value) {
  Placing placing(placing_);
  sPulse_->setValue(value);
}

void QtWindow::SetSliderRange(const SliderRange& range) {
  Placing placing(placing_);
  sPulse_->setRange(1, range.maximum);
  sPulse_->setTickInterval(range.tickSpacing);
  sPulse_->setSingleStep(range.smallStep);
  sPulse_->setPageStep(range.largeStep);
}

bool QtWindow::ExtremeChecked() const { return cExtreme_->isChecked(); }
void QtWindow::SetExtremeChecked(bool checked) { cExtreme_->setChecked(checked); }

void QtWindow::SetPulseText(const std::string& text) { tPulse_->setText(FromCodePage(text)); }

void QtWindow::SetRefreshPressed(int index, bool pressed) {
  if (index == 0 || index == 1) lRefresh_[index]->SetPressed(pressed);
}

// Emptying the list is no click on it.
void QtWindow::ClearInterfaces() {
  const QSignalBlocker quiet(lInterfaces_);
  lInterfaces_->clear();
}

// The item keeps the key's bytes, so that the databank is asked with exactly the key it holds.
void QtWindow::AddInterface(const std::string& key) {
  auto* item = new QListWidgetItem(FromCodePage(key));
  item->setData(Qt::UserRole, QByteArray::fromStdString(key));
  lInterfaces_->addItem(item);
}

int QtWindow::SelectedRow() const {
  const auto selected = lInterfaces_->selectedItems();
  return selected.isEmpty() ? -1 : lInterfaces_->row(selected.first());
}

std::string QtWindow::SelectedInterface() const {
  const auto selected = lInterfaces_->selectedItems();
  if (selected.isEmpty()) return {};
  return selected.first()->data(Qt::UserRole).toByteArray().toStdString();
}

// A label sized to its text; the spy sets it at every tick, mostly to what it already shows.
void QtWindow::FitToText(QLabel* label, const std::string& text) {
  const QString shown = FromCodePage(text);
  if (label->text() == shown) return;
  label->setText(shown);
  label->adjustSize();
}

void QtWindow::SetSizeText(const std::string& text) { FitToText(lSize_, text); }
void QtWindow::SetModifiedText(const std::string& text) { FitToText(lModified_, text); }

bool QtWindow::ContentsChecked() const { return cContens_->isChecked(); }

void QtWindow::SetContents(const std::string& text) {
  if (text == contents_) return;
  contents_ = text;
  tContens_->setPlainText(LinesFromCodePage(text));
}

void QtWindow::SetTimerInterval(int32_t milliseconds) {
  if (timerSpy_->interval() != milliseconds) timerSpy_->setInterval(milliseconds);
}

}  // namespace Wrenview
