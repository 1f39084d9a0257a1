#pragma once

// The real window on a fresh drive, started as the program starts it, with its end recorded
// instead of ending the test.

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

#include "window/qt/qt_window.h"
#include "window/wrenview.h"
#include "window_fixture.h"

class QtWindowTest : public WindowTest {
 protected:
  void Start() {
    window = std::make_unique<Wrenview::QtWindow>([this] { ++ended; });
    Wrenview::WindowLoad(*window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename Control>
  Control* Find(const char* name) const {
    return window->findChild<Control*>(name);
  }

  // Where the slider's handle stands, as the style draws it.
  static QPoint HandleCentre(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = static_cast<QSlider::TickPosition>(slider->tickPosition());
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
  }

  std::unique_ptr<Wrenview::QtWindow> window;
  int ended = 0;
};
