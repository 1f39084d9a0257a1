#pragma once

// Win32 windows have no names of their own; each control of the window carries its control
// name as a property (an atom, so that another process can read it as well), and is found by
// that name, as tests and tools look for it.

#include <windows.h>

namespace Wrenview {

void NameControl(HWND control, const char* name);
// The window itself or one of its child windows with that name; nullptr when there is none.
HWND FindControl(HWND window, const char* name);

}  // namespace Wrenview
