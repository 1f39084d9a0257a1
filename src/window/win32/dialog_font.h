#pragma once

#include <windows.h>
// windows.h keeps an old Yield() macro that would stand for the platform layer's Yield.
#undef Yield

namespace Wrenview {

// The system's dialog face ("MS Shell Dlg") at the classic 8 points (11 pixels at 96 dots per
// inch), made a pixel smaller at a time, down to 7 pixels, while some text of the window would
// not fit the place the layout gives it: faces differ in width from the one the window was
// designed in.
HFONT MakeDialogFont(int dpi);

}  // namespace Wrenview
