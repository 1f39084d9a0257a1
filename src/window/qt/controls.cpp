#include "window/qt/controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace Wrenview {

namespace {
constexpr int kCaptionIndent = 8;  // pixels from the frame's left edge
constexpr int kCaptionPadding = 2;
}  // namespace

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const QRect line = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setPen(palette().color(QPalette::Mid));  // an etched line: dark, then light beside it
  painter.drawRect(line);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(line.translated(1, 1));
  const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
                      metrics.height());
  painter.fillRect(caption, palette().window());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter, title());
}

PulseSlider::PulseSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
}

QRect PulseSlider::HandleAt(int value) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderPosition = value;
  option.sliderValue = value;
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// Qt answers only presses on the groove and the handle, a band a few pixels high; a native
// trackbar answers them anywhere on the control. A press above or below the band is taken as
// one at the same place along the groove.
void PulseSlider::mousePressEvent(QMouseEvent* event) {
  const QRect handle = HandleAt(sliderPosition());
  const QPointF at = event->position();
  if (at.y() >= handle.top() && at.y() <= handle.bottom()) {
    QSlider::mousePressEvent(event);
    return;
  }
  const QPointF onGroove(at.x(), handle.center().y());
  QMouseEvent moved(event->type(), onGroove, mapToGlobal(onGroove), event->button(),
                    event->buttons(), event->modifiers());
  QSlider::mousePressEvent(&moved);
  event->setAccepted(moved.isAccepted());
}

// The style's own tick marks are faint; these are drawn over them in the text colour, one
// under the handle's centre at each tick value.
void PulseSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  if (tickInterval() <= 0) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const int top = height() - 8;
  const int bottom = height() - 3;
  for (int value = minimum(); value <= maximum(); value += tickInterval()) {
    const int x = HandleAt(value).center().x();
    painter.drawLine(x, top, x, bottom);
  }
}

void PulseSlider::mouseReleaseEvent(QMouseEvent* event) {
  const bool dragging = isSliderDown();
  QSlider::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (rect().contains(event->position().toPoint())) {
    emit clicked();
  } else if (dragging) {
    emit dragEnded();
  }
}

RefreshLabel::RefreshLabel(QWidget* parent) : QLabel("Refresh", parent) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(false);  // transparent
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
  setPalette(colours);
  SetPressed(false);
}

void RefreshLabel::SetPressed(bool pressed) {
  pressed_ = pressed;
  setFrameStyle(pressed ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
  setLineWidth(1);
}

void RefreshLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit mouseDown();
}

void RefreshLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  emit mouseUp();
  if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace Wrenview
