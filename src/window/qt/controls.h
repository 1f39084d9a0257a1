#pragma once

// Two controls whose events Qt does not offer as such: a slider that reports a click (a press
// and release on it, moved or not), and the Refresh label with its pressed look.

#include <QLabel>
#include <QSlider>

namespace Wrenview {

class PulseSlider : public QSlider {
  Q_OBJECT
 public:
  explicit PulseSlider(QWidget* parent);

 signals:
  // After the slider has handled the release, so its value is the final one.
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class RefreshLabel : public QLabel {
  Q_OBJECT
 public:
  explicit RefreshLabel(QWidget* parent);
  // Three-dimensional while pressed, flat otherwise.
  void SetPressed(bool pressed);
  bool IsPressed() const { return pressed_; }

 signals:
  void mouseDown();
  void mouseUp();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace Wrenview
