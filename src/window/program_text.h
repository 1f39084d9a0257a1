#pragma once

// What `wrenview --help` tells under its usage line, the same on every host, and its manual page
// (tools/manuals) with it.

namespace Wrenview {

// On Linux the window also takes Qt's own options.
inline constexpr const char* kQtUsage =
    "wrenview [--help] [--version] [Qt options such as -platform NAME]";
inline constexpr const char* kProgramSummary = "the debugging window of the ZAV system";
inline constexpr const char* kProgramHelp =
    "The debugging window of the ZAV system: shows and sets the pulse, and spies on the\n"
    "interface files that the root databank C:\\FileLoc names.\n";

}  // namespace Wrenview
