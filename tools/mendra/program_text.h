/*
 * Holds Mendra's texts as inline constants, so that the program and the manual maker read the same
 * wording.
 */
#pragma once

// What `mendra --help` tells, and its manual page (tools/manuals) with it.

namespace Mendra {

inline constexpr const char* kUsage = "mendra [--help] [--version]";
inline constexpr const char* kSummary = "shorten the STATUS databank of the ZAV system";
// The limit is typed out here, while main.cpp compares with Layout::kLongestSoundStatus: whoever
// changes one must change the other.
inline constexpr const char* kHelp =
    "Shortens the STATUS databank of the ZAV system without losing an entry that readers see:\n"
    "registers as Mendra, rewrites the databank through its swap file and unregisters.\n"
    "Programs that find the STATUS databank too big (over 30720 bytes) start it themselves.\n"
    "Exit status: 0 done, 1 the databank could not be rewritten or is still too big (Mendra\n"
    "says what to do), 2 unknown arguments.\n";

}  // namespace Mendra
