// Wrenview: the debugging window of the ZAV system. Loading the window starts the program;
// closing it ends the program.

#include <QApplication>

#include "window/qt/end_signals.h"
#include "window/qt/qt_window.h"
#include "window/wrenview.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Wrenview::QtWindow window;
  Wrenview::CloseOnEndSignals(window);
  Wrenview::WindowLoad(window);
  return application.exec();
}
