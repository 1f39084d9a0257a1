// The program's start and end: loading the window starts the modules and registers the
// program; closing it unregisters the program and ends it.

#include "zav/host.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/status.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

void StartModules() {
  File::InitInterfaceFileAccess();
  Data::InitDatabankAccess();
}

// The first STATUS operation of the run: it locates the STATUS databank and, when that has
// grown too big, waits for its repair.
void Register() {
  STATUS::RegisterApplication(kApplicationName);
  STATUS::RegisterInformation(kApplicationName, "Author", kAuthorCredit);
  STATUS::RegisterInformation(kApplicationName, "ID", kIdentification);
}

void ShowPulse(WindowView& view) {
  RefreshClick(view, 0);  // the stored pulse on the slider, the Extreme box to match
  ExtremeClick(view);
  PulseScroll(view);
}

}  // namespace

void WindowLoad(WindowView& view) {
  view.ShowWindow();  // still "Loading..."
  StartModules();
  Register();
  Platform::ProcessPendingEvents();  // clicks and ticks may run before the pulse is shown
  view.SetCaption(kIdentification);
  ShowPulse(view);
  RefreshClick(view, 1);
}

void WindowUnload(WindowView& view) {
  STATUS::UnregisterApplication(kApplicationName);
  view.EndProgram();
}

}  // namespace Wrenview
