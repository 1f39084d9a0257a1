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
