#pragma once

// The host as the ZAV library presents it: files looked at by their system path, the program
// folder, and the hooks through which a program with a window lets the library's waits keep
// the window alive. Everything speaks Windows paths: drive letters, "\" separators, names that
// match without regard to case. On Linux drive C: is the folder named by ZAV_DRIVE_C (by
// default ~/.local/share/zav/drive_c), any other drive X: the folder named by ZAV_DRIVE_X,
// and Z: is "/". On Windows a drive is itself unless ZAV_DRIVE_<LETTER> names a folder for it.

#include "zav/version.h"

#include <cstdint>
#include <functional>
#include <string>


namespace Platform {

// ---- Files -----------------------------------------------------------------------------------

// What one look at a file tells: whether it is a normal file (folders, devices, hidden and
// system files count as missing), its length in bytes and its modification time.
struct FileInfo {
  bool exists = false;
  int64_t length = 0;
  int64_t modified = 0;  // seconds since 1970-01-01 UTC
  bool readOnly = false;  // the file's attributes forbid writing to it
};

// Looks at the file at a system path (an exact-name test first, a search without regard to
// case only on a miss). Reads no file; a missing file gives `exists` false, length and time 0.
FileInfo Stat(const std::string& path);

// A moment in the host's general date-and-time form, local time: on Linux
// "yyyy-mm-dd hh:mm:ss", on Windows the user's short date and long time. Touches no file.
std::string GeneralDateTime(int64_t secondsSinceEpoch);

// Where a system path lies on the host, for handing a file to other tools: on Linux the path
// under its drive's folder with "/" separators, spelled as the folder stores it when only a
// name in another case exists; on Windows the path itself unless its drive is remapped. Looks
// at folders, reads no file; empty when the path cannot be mapped (an unknown drive).
std::string HostPath(const std::string& path);

// The folder that holds the running program, in Windows form and without a trailing "\".
// The activity logs and the default locations of interface files lie there.
std::string ProgramFolder();

// ---- A program with a window -------------------------------------------------------------------

// Shows the message box the library shows while it waits for a repair of the STATUS databank
// (the exclamation icon and one OK button), through the hook; without a hook the title and
// text go to the standard error stream.
void ShowMessage(const std::string& title, const std::string& text);

// Processes the window's pending events once, through the hook; without a hook it does
// nothing. The library calls it while it waits for an application to start (EnsureRunning).
void ProcessPendingEvents();

using MessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
using PendingEventsHook = std::function<void()>;

// Installs the toolkit's modal message box and its processing of pending events; an empty
// hook goes back to the behaviour without a window. A program with a window installs both
// before its first STATUS call and clears them before the window goes away.
void SetMessageBoxHook(MessageBoxHook hook);
void SetPendingEventsHook(PendingEventsHook hook);

// Ends the program at once: no further code runs, nothing is cleaned up or flushed. Safe,
// because no operation of the library holds a file open between calls.
[[noreturn]] void EndProgram();

}  // namespace Platform
