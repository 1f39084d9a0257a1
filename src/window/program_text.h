#pragma once

// What `wrenview --help` tells under its usage line, the same on every host.

namespace Wrenview {

inline constexpr const char* kProgramHelp =
    "The debugging window of the ZAV system: shows and sets the pulse, and spies on the\n"
    "interface files that the root databank C:\\FileLoc names.\n";

}  // namespace Wrenview
