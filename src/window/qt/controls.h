#pragma once

// Controls that Qt does not offer as the window wants them: a frame drawn with its caption on
// its top line, a slider that answers a press anywhere on it, reports a click (a press and
// release on it, moved or not) and shows clear tick marks, and the Refresh label with its
// pressed look.

#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionSlider>

namespace Wrenview {

// The frame's line runs through the middle of the caption, so that the controls placed from
// the frame's top edge sit inside it as designed.
class Frame : public QGroupBox {
  Q_OBJECT
 public:
  Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class PulseSlider : public QSlider {
  Q_OBJECT
 public:
  explicit PulseSlider(QWidget* parent);

 signals:
  // After the slider has handled the release, so its value is the final one.
  void clicked();
  // A drag let go outside the slider: no click, but the value is final all the same.
  void dragEnded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect HandleAt(int value) const;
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
