#pragma once

#include <windows.h>

namespace Wrenview {

// The window's icon at a size in pixels: a pulse line, drawn rather than shipped as a file.
HICON MakeWindowIcon(int size);

}  // namespace Wrenview
