#pragma once

// The host as the ZAV library presents it: files looked at by their system path, the program
// folder, and the hooks through which a program with a window lets the library's waits keep
// the window alive. Everything speaks Windows paths: drive letters, "\" separators, names that
// match without regard to case. On Linux drive C: is the folder named by ZAV_DRIVE_C (by
// default ~/.local/share/zav/drive_c; without a home it has no folder), any other drive X: the
// folder named by ZAV_DRIVE_X, and Z: is "/". On Windows a drive is itself unless
// ZAV_DRIVE_<LETTER> names a folder for it.

#include "zav/version.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// ---- Files -----------------------------------------------------------------------------------

// What one look at a file tells: whether it is a normal file (folders, devices, hidden and
// system files count as missing), its length in bytes and its modification time.
struct FileInfo {
  bool exists = false;
  int64_t length = 0;
  int64_t modified = 0;  // seconds since 1970-01-01 UTC
  bool readOnly = false;  // the file's attributes forbid writing to it
  // The rest of the stamp, as far as the host tells it: the modification time's fraction of a
  // second (0 where the file system keeps whole seconds), which file this is (0: not told),
  // and whether it lies on a file system shared over a network.
  int32_t modifiedNs = 0;
  uint64_t identity = 0;
  bool remote = false;
  // The name is a symbolic link (on Windows a reparse point) to the file described. Reading
  // follows it; the library writes nothing through it and never moves it into a file's place.
  bool link = false;
};

// Looks at the file at a system path (an exact-name test first, a search without regard to
// case only on a miss). Reads no file; a missing file gives `exists` false, length and time 0.
FileInfo Stat(const std::string& path);

// A moment in the host's general date-and-time form, local time: on Linux
// "yyyy-mm-dd hh:mm:ss", on Windows the user's short date and long time. Touches no file.
std::string GeneralDateTime(int64_t secondsSinceEpoch);
// The same moment in ISO 8601, local time, "yyyy-mm-ddThh:mm:ss", alike on every host: for
// output that programs read (JSON). Touches no file.
std::string IsoDateTime(int64_t secondsSinceEpoch);

// ---- Clock -------------------------------------------------------------------------------------
// The library's own clock: a program that reads the time and pauses through these keeps to one
// clock with the library, whichever host stands behind it.

// Seconds since 1970-01-01 UTC: the clock by which the age of a file is judged.
int64_t SecondsSinceEpoch();
// Seconds on a clock that only moves forward, from an arbitrary start: for measuring how long a
// wait has lasted, untouched by changes of the time of day.
double MonotonicSeconds();
// Gives the processor away for at least this many milliseconds, inside a polling wait.
// (<windows.h> keeps an old Yield() macro, which would stand for it.)
#if defined(_WIN32) && defined(Yield)
#undef Yield
#endif
void Yield(int milliseconds);

// The file system that holds a folder (a system path), as far as this computer tells: its kind
// and source, whether programs on other computers may write it, whether locks cross to them,
// and why it cannot keep the promise that nothing is lost, with the options that would make it
// safe (empty when it can, or when how it was mounted is not shown here).
struct FileSystemSeen {
  bool found = false;
  std::string kind, source;
  bool network = false;
  std::string locks;    // how locks reach other computers
  std::string problem;  // empty: nothing stands in the way
};
FileSystemSeen FileSystemOf(const std::string& folder);

// Where a system path lies on the host, for handing a file to other tools: on Linux the path
// under its drive's folder with "/" separators, spelled as the folder stores it when only a
// name in another case exists; on Windows the path itself unless its drive is remapped. Looks
// at folders, reads no file; empty when the path cannot be mapped (an unknown drive).
std::string HostPath(const std::string& path);

// A path on the host (such as one a person typed, or where the build put a program) in the
// Windows form that the system speaks: the other way round from HostPath. Touches no file.
std::string WindowsPath(const std::string& hostPath);

// Hands each line of the file at a system path to `line`, without its line end: a line ends at
// CR LF, at a lone LF or at a lone CR, and the last line needs none. Opens the file for reading
// only, leaving it to other programs' reads and appends, and writes nothing. False, with no
// line handed, when the file cannot be opened (missing, no access).
bool ReadLines(const std::string& path, const std::function<void(std::string_view line)>& line);

// The bytes of the file at a system path from `offset` (counted from 0) to its end as it
// stands while it is read, line ends as they are. Empty when the file is missing, cannot be
// read or is not longer than `offset`. Opens the file for reading only; writes nothing.
std::string ReadFileFrom(const std::string& path, int64_t offset);

// Looking only: while it is on, nothing the program does through the library changes a file
// or a folder. Every open for writing, lock, rename, delete and new folder fails at once, as on
// a drive that cannot be written, and a databank write does nothing; reading works as ever. For
// programs and commands that show what is there. Off at start.
void SetLookOnly(bool lookOnly);
bool LookOnly();

// The folder that holds the running program, in Windows form and without a trailing "\".
// The activity logs, the default locations of interface files and the databanks named without
// a drive lie there. A program run by an interpreter (a Python script) would find the
// interpreter's folder, and so it names its own: through SetProgramFolder, or, for a program
// that another starts, the environment variable ZAV_PROGRAM_FOLDER (a full path, in Windows
// form or as a host path; any other text is passed over).
std::string ProgramFolder();
// Makes `folder` (in Windows form, or a host path) the program folder for the rest of the run;
// databank names without a drive resolve there from then on. The problem ("C:\Tools (...):
// No such file or directory") when it is not a full path of a folder that can take new files,
// and then nothing changed; empty when done. Looks at the folder, writes nothing.
std::string SetProgramFolder(const std::string& folder);

// ---- Diagnostics -------------------------------------------------------------------------------
// For tools that set up a drive or tell a person what stands in the way: each problem comes in
// the host's own words ("Permission denied"), for a person to read rather than a program.

// A drive letter and the host folder that stands for it.
struct Drive {
  char letter = 0;
  std::string folder;    // the host folder
  std::string variable;  // the variable that named it ("ZAV_DRIVE_C"); empty for a default
  std::string problem;   // why the folder cannot serve as the drive; empty when it can
};

// The drives the library maps: on Linux every drive, on Windows the letters that
// ZAV_DRIVE_<LETTER> remaps. A drive variable that names a missing folder, a file, a folder that
// cannot be written or a relative path is reported once, through ShowMessage, when the library
// starts; its drive then holds nothing that can be written, rather than falling back to another
// folder. Looks at the folders, writes nothing.
std::vector<Drive> MappedDrives();
// True when no drive of MappedDrives has a problem. A program that finds one stops before it
// writes: its shared state would otherwise land somewhere else than on the drive it was given.
bool DrivesUsable();

// Makes `hostFolder` (created when missing) stand for drive `letter` for this program and the
// programs it starts. Only before the first file operation; the problem when it cannot be done,
// empty when done.
std::string UseDriveFolder(char letter, const std::string& hostFolder);

// Creates a folder named in Windows form and the folders above it; true when it stands after.
bool MakeFolder(const std::string& folder);

// The names of the normal files in a folder, as the directory lists them; none for a missing
// folder. Reads the directory only.
std::vector<std::string> FilesIn(const std::string& folder);

enum class Access { Read, Write };
// Why a file cannot be read, or written (opened for appending, or created in its folder when
// missing); empty when nothing stands in the way. Looks only: changes nothing.
std::string AccessProblem(const std::string& path, Access access);
// Why a folder cannot take new files; empty when it can. Looks only: changes nothing.
std::string FolderProblem(const std::string& folder);
// Who besides its owner may change what stands at a path, as far as the host tells: whether
// every user of the computer may write it (a folder: make and remove names in it), whether such
// a folder still keeps each name to its owner (the sticky bit of /tmp: others may take any name
// not yet taken, but not remove one), and whether the path's last name is a symbolic link.
// On Linux the mode's bit for others; on Windows an access list that lets Everyone,
// Authenticated Users or Users write, and a reparse point for a link. Looks only.
struct Exposure {
  bool found = false;  // anything stands there
  bool everyoneWrites = false;
  bool ownersKeepNames = false;
  bool link = false;
};
Exposure ExposureOf(const std::string& path);
// "C:\ZAV\STATUS (/home/user/.local/share/zav/drive_c/ZAV/STATUS): Permission denied": the path
// in Windows form, its host path and the problem. Touches no file.
std::string Explain(const std::string& path, const std::string& problem);

// ---- Waiting for other programs ----------------------------------------------------------------

// How long one wait on another program lasts at most, in seconds: for a swap file, a lock file
// or the writers' turn of an interface file while a living program holds it. The call that
// waited then fails, writes nothing and tells why (WaitFailure). A lock whose holder cannot be
// told (another computer, a text that names no program) is waited for until it has stood
// unchanged for the system's seven seconds and is taken as left over, even under a smaller
// bound. 30 seconds, unless the environment variable ZAV_WAIT_SECONDS (a number of seconds,
// read at the first wait) or SetWaitSeconds names another.
double WaitSeconds();
// Sets that bound for the rest of the run: from 0 (a living holder is not waited for) to 3600
// seconds. False, and nothing changed, for any other number.
bool SetWaitSeconds(double seconds);

// Why the last wait on another program gave up since ClearWaitFailure: the lock's path and who
// holds it, "C:\Temp\MEB.Root.FileLoc.TMP is held by process 1 on host"; empty when no wait
// gave up. A program clears it before a call whose failure it wants to explain.
std::string WaitFailure();
void ClearWaitFailure();

// ---- Environment -------------------------------------------------------------------------------

// An environment variable, empty when missing; an absolute host path comes in Windows form.
// On Linux, when the host set neither TEMP nor TMP, both read as C:\Temp (created on first use),
// as a Windows session always has them, so that shared state stays on the drive; a program that
// sets or removes either through SetEnv gets what it set. On Windows, where ZAV_DRIVE_C lets a
// folder stand for drive C:, a TEMP or TMP that is a folder of the real drive C: but not of the
// folder standing for it reads as C:\Temp there, likewise. On every host a TEMP or TMP that
// names a folder every user of the computer can write (/tmp) reads as C:\Temp too, so that no
// default lands where another user could plant the shared files first.
std::string GetEnv(const std::string& name);
// Sets a variable for this program and the programs it starts; an empty value removes it.
void SetEnv(const std::string& name, const std::string& value);
// True when GetEnv(name) gives the library's stand-in rather than the host's variable.
bool IsSessionDefault(const std::string& name);
// The folder that the host's TEMP or TMP names when GetEnv passes it over because every user
// can write it; empty otherwise.
std::string PassedOverTemp(const std::string& name);

// ---- The terminal ------------------------------------------------------------------------------
// The shared files hold Windows-1252 on every host, and one table turns it into Unicode and back
// (Text::Utf8FromCodePage). A program's arguments reach it in UTF-8 on every host: on Windows
// they are read from the command line in UTF-16, so that a character which the ANSI code page
// lacks is refused rather than handed over as a look-alike ("O" for an omega).

// The words the program was started with, after its own name, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// A word of ProgramArguments as the files hold it; nothing when it holds a character that has no
// place in the files' code page, or is not UTF-8.
std::optional<std::string> FromTerminal(const std::string& typed);
// A text of the files in the host's own form: UTF-8 on Linux (for its terminal and its file
// names), unchanged on Windows, whose file calls take the ANSI code page.
std::string ForTerminal(const std::string& text);
// Writes a text of the files on standard output (standard error) as the terminal shows it: in
// UTF-8 on Linux. On Windows a console is handed the characters themselves, so that it shows
// them whatever its code page; a pipe or a file gets the files' bytes.
void Print(const std::string& text);
void PrintError(const std::string& text);
// Whether the program's standard output goes to a terminal rather than a pipe or a file.
bool OutputIsTerminal();
// Everything on the standard input until its end, its bytes as they came (on Windows too: no
// line-end translation). Empty when there is none.
std::string ReadStandardInput();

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
