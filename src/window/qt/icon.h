#pragma once

#include <QIcon>

namespace Wrenview {

// The window's icon: a pulse line, drawn rather than shipped as a file.
QIcon MakeWindowIcon();

}  // namespace Wrenview
