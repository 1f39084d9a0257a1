/*
 * Turns an end signal into an ordinary window close: the handler writes a byte to a socket pair,
 * and a notifier in the event loop reads it and closes the window.
 */
#include "window/qt/end_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace Wrenview {

namespace {

int wakeUp[2] = {-1, -1};  // written by the signal handler, read by the event loop

// Only async-signal-safe calls are allowed here; write is one.
void OnEndSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wakeUp[0], &byte, 1);
}

}  // namespace

void CloseOnEndSignals(QWidget& window) {
  // Without the pair no handler is installed, and the signals keep their earlier action.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0) return;
  auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(wakeUp[1], &byte, 1);
    window.close();
  });
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace Wrenview
