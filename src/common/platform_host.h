#pragma once

// The host: everything the platform layer asks of the computer it runs on, as one interface
// with a contract on each method. This computer's own is PosixHost or WindowsHost, as built,
// each implementing it directly in its host files; a program may put another host in its place
// (UseHost) that wraps it: the tests do so to make files fail, stop the file work at a given
// step, cut the power or fake the clock. The layer's portable code reaches the host only
// through CurrentHost(). Paths are system paths (Windows form) unless a method says otherwise.
// Not for use above the layer.
//
// One failure convention for every method. None throws, and none leaves an error for its caller
// to fetch (errno, GetLastError): what went wrong is in the answer or nowhere.
// - A method that finds or makes something gives it, or its empty form when it cannot: -1 for a
//   handle, a count or a length, an empty text or list, `exists` (`found`) false in what it
//   describes, nothing in an optional. A text that names a problem is empty when there is none.
// - A method that does something gives true once all of it is done, false otherwise (part of it
//   may have happened: a write cut short, a folder made above the one asked for).
// - A question that the host cannot always answer gives an Answer (Yes, No, Unknown) or an enum
//   of its own (LockOwner); Unknown sends the caller to judge by the files' texts.
// - A method with nothing to give (Close, SyncFolderOf, SetEnv, Print, Sleep) has no failure
//   that its caller could mend: it does what the host lets it, and what it could not do is
//   lost to no promise of the library.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"

namespace Platform {

// Run by a move once the host's own checks have passed and the move itself is next: the moment
// at which another program may still act first.
using AboutToMove = std::function<void()>;

class Host {
 public:
  virtual ~Host() = default;

  // ---- Clock and program ---------------------------------------------------------------------
  // Every reading of the time and every pause of the library and its programs comes through
  // these, so that a host put in this one's place (the tests' fake clock) replaces them all.
  // The local date and time of day, to the second.
  virtual LocalTime Now() = 0;
  // Seconds since local midnight, with their fraction.
  virtual double SecondsSinceMidnight() = 0;
  // Seconds since 1970-01-01 UTC: the clock that leftovers' ages are judged by.
  virtual int64_t SecondsSinceEpoch() = 0;
  // The local date and time of a moment; nothing when the host cannot tell it.
  virtual std::optional<LocalTime> LocalTimeAt(int64_t secondsSinceEpoch) = 0;
  // A moment in the host's general date-and-time form, local time. Touches no file.
  virtual std::string GeneralDateTime(int64_t secondsSinceEpoch) = 0;
  // Seconds on a clock that only moves forward, from a start of the host's choosing: what a
  // wait measures its length by, untouched by changes of the time of day.
  virtual double MonotonicSeconds() = 0;
  // The running program's path in Windows form; empty when it cannot be told.
  virtual std::string ExecutablePath() = 0;
  // Gives the processor away for at least this long (0 or less: for a moment at most).
  virtual void Sleep(int milliseconds) = 0;
  // The clock that file systems stamp files with, in nanoseconds since 1970-01-01 UTC, and how
  // far (in nanoseconds) a local file's stamp may lag behind it. Held against real files'
  // stamps, so it is the real file system's clock in every host.
  virtual int64_t FileClockNow() = 0;
  virtual int64_t LocalStampMargin() = 0;

  // ---- Drives ----------------------------------------------------------------------------------
  // The drives the environment names, each with its folder checked (a problem in the drive,
  // not a failure of the call). Writes nothing.
  virtual std::vector<Drive> ReadDrives() = 0;
  // Makes `hostFolder` stand for drive `letter` before the drives are read; the problem that
  // keeps it from serving, empty when none.
  virtual std::string UseDriveFolder(char letter, const std::string& hostFolder) = 0;
  // The file system that holds a folder, as far as this computer tells; `found` false when it
  // tells nothing.
  virtual FileSystemSeen FileSystemOf(const std::string& folder) = 0;

  // ---- Names -----------------------------------------------------------------------------------
  // A look at a normal file (folders, devices, hidden and system files count as missing);
  // `exists` false for a missing file and for one that cannot be looked at.
  virtual FileInfo Stat(const std::string& path) = 0;
  // Whether anything at all (a file of any kind, a folder) stands at the path.
  virtual bool PathTaken(const std::string& path) = 0;
  // Whether a normal file stands at the path spelt exactly so (case included).
  virtual bool ExactFileExists(const std::string& path) = 0;
  // The path as the folder stores its name; the path itself when nothing is there.
  virtual std::string StoredName(const std::string& path) = 0;
  // Where a system path lies on the host, and the other way round (see zav/host.h); empty
  // when the path cannot be mapped.
  virtual std::string HostPath(const std::string& path) = 0;
  virtual std::string WindowsPath(const std::string& hostPath) = 0;
  // Makes a folder and the folders above it; true when it stands there afterwards.
  virtual bool MakeFolder(const std::string& folder) = 0;
  // The names of the normal files in a folder, in no set order; none for a folder that is
  // missing or cannot be read.
  virtual std::vector<std::string> FilesIn(const std::string& folder) = 0;
  // Why a folder or a file cannot be used as asked, in the host's words; empty when it can.
  virtual std::string FolderProblem(const std::string& folder) = 0;
  virtual std::string AccessProblem(const std::string& path, Access access) = 0;
  // Whether every user may write what stands at the path, and whether it is a link; `found`
  // false when nothing stands there.
  virtual Exposure ExposureOf(const std::string& path) = 0;

  // ---- Moves ------------------------------------------------------------------------------------
  // Each runs `aboutToMove` once, just before the move itself, and fails while another program
  // holds the file against it. Rename never replaces a file at `to`; Replace puts `from` in the
  // place of `to` in one step; Delete frees the name at once, even while readers keep the file
  // open. True once the move is done; false, with nothing moved, otherwise.
  virtual bool Rename(const std::string& from, const std::string& to,
                      const AboutToMove& aboutToMove) = 0;
  virtual bool Replace(const std::string& from, const std::string& to,
                       const AboutToMove& aboutToMove) = 0;
  virtual bool Delete(const std::string& path, const AboutToMove& aboutToMove) = 0;

  // ---- Lock files -------------------------------------------------------------------------------
  // Makes the file at `path` exclusively, holding `text` from the first moment it stands there;
  // -1 when anything stands there already or it cannot be made.
  virtual intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) = 0;
  // Deletes the lock file at `path` that `handle` (CreateLock's) has open, unless another file
  // has taken its name: Yes deleted, No not deleted (another file or none there), Unknown
  // cannot be told here (the caller judges by the lock's text). The handle stays open.
  virtual Answer DeleteLock(intptr_t handle, const std::string& path) = 0;
  // "<host kind> <computer> <boot> <process> <start>" of this program (a part the host cannot
  // tell stands as "-").
  virtual std::string ProcessOwner() = 0;
  // Whether the program an owner text names still runs; Unknown when it names a program of
  // another computer or host kind.
  virtual LockOwner OwnerState(const std::string& owner) = 0;

  // ---- Open files -------------------------------------------------------------------------------
  // A handle in the given mode (see File::Mode), -1 on failure. `seen`: the file as the open
  // found it; a host that would need another call for it fills it for Read and Hold only.
  virtual intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) = 0;
  // Closes a handle of Open, CreateLock or Pin that is open, once, and lets go of what it held
  // against other programs. Nothing to give: a handle that failed to close has nothing left to
  // undo.
  virtual void Close(intptr_t handle) = 0;
  // Up to `size` bytes from the sequential position; the count read, 0 at the end, -1 on failure.
  virtual int64_t Read(intptr_t handle, char* buffer, int64_t size) = 0;
  // All the bytes at the sequential position, or false (some may have been written).
  virtual bool Write(intptr_t handle, std::string_view bytes) = 0;
  // The same at a position counted from 0, leaving the sequential position as it was; the read
  // gives the count read, 0 at or past the end, -1 on failure.
  virtual int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) = 0;
  virtual bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) = 0;
  // All the bytes after the file's last byte as it stands at that moment (another program's
  // appends included), or false.
  virtual bool WriteAtEnd(intptr_t handle, std::string_view bytes) = 0;
  // The open file's length now; -1 when it cannot be told.
  virtual int64_t LengthOf(intptr_t handle) = 0;
  // A handle for reading the very file `handle` has open, even once another file has taken its
  // name, taking no part in the sharing of files between programs; -1 where the host has none.
  virtual intptr_t Pin(intptr_t handle) = 0;
  // Puts the file's data and length on the disk before it returns; true also where the file
  // system keeps nothing to put there.
  virtual bool Sync(intptr_t handle) = 0;
  // Puts the names in the folder of `path` on the disk, where the host does not do so with the
  // change itself. Nothing to give: a file system that cannot keeps its names as it does.
  virtual void SyncFolderOf(const std::string& path) = 0;
  // Whether `path` names the file `handle` has open (File::StillAt). With Yes, `named` is what
  // the look at the name found, where the host's look tells it (`exists` false otherwise): a
  // writer takes its file's stamp from it.
  virtual Answer StillAt(intptr_t handle, const std::string& path, FileInfo& named) = 0;
  // Renames `newFile` over `path`, which `handle` (a hold) holds; the handle stays open. False,
  // with both files as they were, when it cannot.
  virtual bool ReplaceHeld(intptr_t handle, const std::string& path,
                           const std::string& newFile) = 0;
  // Gives the file `handle` has open the access of the file `model` has open (see
  // File::TakeAccessOf); true where the host has nothing to give.
  virtual bool TakeAccess(intptr_t handle, intptr_t model) = 0;

  // ---- Environment and programs -----------------------------------------------------------------
  // Whether the terminal shows UTF-8 rather than the files' code page. Fixed per host.
  virtual bool TerminalSpeaksUtf8() = 0;
  // Writes a text of the files on standard output or standard error (Platform::Print); what
  // the stream does not take is lost, as for any program's output.
  virtual void Print(bool toErrors, const std::string& text) = 0;
  // The words after the program's name, in UTF-8 (Platform::ProgramArguments).
  virtual std::vector<std::string> ProgramArguments(int argc, char** argv) = 0;
  // Whether the program's standard output goes to a terminal (not a pipe or a file).
  virtual bool OutputIsTerminal() = 0;
  // All of the program's standard input, its bytes as given (no line ends turned); empty when
  // there is none or it cannot be read.
  virtual std::string ReadStandardInput() = 0;
  // An environment variable, empty when missing; an absolute host path comes in Windows form,
  // and TEMP and TMP as Platform::GetEnv tells (zav/host.h).
  virtual std::string GetEnv(const std::string& name) = 0;
  // Sets a variable for this program and the programs it starts; an empty value removes it.
  // Nothing to give: a variable that the host refuses stays as it was.
  virtual void SetEnv(const std::string& name, const std::string& value) = 0;
  // Whether the variable holds the value the library gave it for this session (TEMP, TMP).
  virtual bool IsSessionDefault(const std::string& name) = 0;
  // Starts a program of a command line and lets it run, waited for by nobody (the window
  // style on Windows: STATUS::kMinimizedNoFocus and the like); false when it cannot be
  // started.
  virtual bool StartProgram(const std::string& commandLine, int32_t windowStyle) = 0;
};

// What both of this computer's hosts keep alike.
// How long a write open waits for its turn on a file that other programs keep holding or
// replacing (removals of interface-file entries, rebuilds) before it fails.
inline constexpr std::chrono::seconds kWriterPatience{5};
// Why a file whose name is a symbolic link is not written (AccessProblem).
inline constexpr const char* kLinkRefused = "is a symbolic link; refusing to write through it";

// The host the layer uses: the native one unless UseHost put another in its place.
Host& CurrentHost();
// Puts `host` in the place of the current one (nullptr: the native host again); the host must
// outlive its use. What the layer remembers of the host (the program's path) is read anew.
void UseHost(Host* host);
// This computer's own host (PosixHost or WindowsHost, as built), for a host that wraps it.
Host& TheNativeHost();
// Forgets what the layer remembers of the host (platform_common.cpp).
void ForgetHostFacts();

}  // namespace Platform
