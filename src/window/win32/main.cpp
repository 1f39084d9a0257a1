// Wrenview on Windows: the debugging window of the ZAV system. Loading the window starts the
// program; closing it ends the program.

#include <windows.h>

#include "window/win32/win32_window.h"
#include "window/wrenview.h"

int main() {
  SetProcessDPIAware();  // the layout follows the screen's resolution itself
  Wrenview::Win32Window window;
  Wrenview::WindowLoad(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(window.Handle(), &message)) continue;  // Tab between the controls
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
