// A bare Qt window of Wrenview's size: the yardstick for the window's processor share and
// memory under load (bench/window-load).

#include <QApplication>
#include <QWidget>

#include "window/layout.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  window.setFixedSize(Wrenview::Layout::Pixels(Wrenview::Layout::kWindow.width),
                      Wrenview::Layout::Pixels(Wrenview::Layout::kWindow.height));
  window.show();
  return application.exec();
}
