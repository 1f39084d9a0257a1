#pragma once

// The window's handlers, free of any toolkit: a view (view.h) calls them on its events and
// they act on the view and on the service modules. Names follow the controls and events.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "window/view.h"
#include "zav/root.h"

namespace Wrenview {

inline constexpr char kApplicationName[] = "Wrenview";
inline constexpr char kIdentification[] = "Wrenview v100";
inline constexpr char kLoadingCaption[] = "Loading...";
inline constexpr char kAuthorCredit[] = "Wrenview, the debugging window of the ZAV system";
using ZAV::kRootDatabank;
inline constexpr char kExplanationText[] =
    "ZAV has a system-wide refresh rate called ZAV pulse. A fast setting will take up more CPU "
    "durring idle-time, while a slower setting will make the system less prepared for a fast "
    "reaction to a request.";
// The rate text for a stored pulse that no timer can run at: the timer keeps its interval.
inline constexpr char kPulseOutOfRange[] = "Pulse out of range";

// Both toolkits the window runs on (Qt, Win32 SetTimer) take any interval up to this many
// milliseconds; an interval of 0 would stop the timer or make it spin, so it is refused too.
inline constexpr int32_t kLargestTimerInterval = std::numeric_limits<int32_t>::max();
constexpr bool TimerCanTake(int32_t pulse) { return pulse >= 1 && pulse <= kLargestTimerInterval; }

// ---- Tables ---------------------------------------------------------------------------------

// The rate text for a pulse in milliseconds; nothing when it cannot be computed (0).
std::optional<std::string> PulseText(int32_t milliseconds);
// The rate text for the pulse the timer really runs at: the pulse's own rate when the timer
// can take it, kPulseOutOfRange otherwise.
std::string RateInForce(int32_t pulse);
// The priority written to the settings databank for a slider value.
std::string PriorityName(int32_t value);
// The slider's range with the Extreme box checked or not.
SliderRange RangeFor(bool extreme);

// ---- Window ---------------------------------------------------------------------------------
void WindowLoad(WindowView& view);
void WindowUnload(WindowView& view);

// ---- Pulse control --------------------------------------------------------------------------
// Places the stored pulse on the slider, with the Extreme range when it lies above the normal
// one, and returns the pulse; placing writes nothing.
int32_t PlaceStoredPulse(WindowView& view);
void PulseChange(WindowView& view);
void PulseClick(WindowView& view);
void PulseScroll(WindowView& view);
void ExtremeClick(WindowView& view);
// Element 0 places the stored pulse on the slider; element 1 refreshes the interface list.
void RefreshClick(WindowView& view, int index);
void RefreshMouseDown(WindowView& view, int index);
void RefreshMouseUp(WindowView& view, int index);

// ---- Interface spy --------------------------------------------------------------------------
// Lists the root databank's keys that contain "interface", in the file's order.
void RefreshInterfaceList(WindowView& view);
void InterfacesClick(WindowView& view);
void SpyTimer(WindowView& view);

}  // namespace Wrenview
