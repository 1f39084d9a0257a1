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

// The rate text tells the pulse in force, which is the slider's value whenever the slider can
// hold the pulse. A pulse beyond the slider's ends (above 10000, below 1) would otherwise show
// the rate of the end it stands at, not that of the timer.
void ShowPulse(WindowView& view) {
  const int32_t pulse = PlaceStoredPulse(view);  // the Extreme box to match
  ExtremeClick(view);
  view.SetPulseText(RateInForce(pulse));
}

}  // namespace

void WindowLoad(WindowView& view) {
  view.ShowWindow();  // still "Loading..."
  // A drive variable that names no usable folder has been told in a message box by now. The
  // program ends there: run on, it would keep its state beside itself, off the drive it was
  // given.
  if (!Platform::DrivesUsable()) {
    view.EndProgram();
    return;
  }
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
