#include "window/qt/controls.h"

#include <QMouseEvent>

namespace Wrenview {

PulseSlider::PulseSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
}

void PulseSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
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
