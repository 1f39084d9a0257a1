#pragma once

#include <QWidget>

namespace Wrenview {

// Ctrl-C, `kill` and a closed terminal (SIGINT, SIGTERM, SIGHUP) end the program as closing
// the window does, so that it is no longer registered as running. The signal only wakes the
// event loop; the window is closed from there, where the handlers may run.
void CloseOnEndSignals(QWidget& window);

}  // namespace Wrenview
