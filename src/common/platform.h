#pragma once

// The one layer that touches the operating system. Everything above it speaks Windows:
// drive letters, "\" separators, case-insensitive names. On POSIX the layer maps drives to
// host folders (ZAV_DRIVE_<LETTER>, C: to ~/.local/share/zav/drive_c, Z: to /); on Windows it
// calls the ANSI Win32 API, remapping a drive only when ZAV_DRIVE_<LETTER> asks for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zav/host.h"

namespace Platform {

// The answer to a question about a file that the host cannot always tell: whether a path
// still names an open file, whether a lock went with its name.
enum class Answer { Yes, No, Unknown };

// ---- Files ---------------------------------------------------------------------------------
// (Stat, GeneralDateTime, HostPath, WindowsPath, ProgramFolder, the line and byte readers, the
// diagnostics of drives and folders, the environment, the window's hooks and EndProgram are
// public: "zav/host.h".)

// Renames a file; false when it cannot be (nothing at `from`, something already at `to`, the
// file held by another program). Deletes a file; false when it cannot be. Both act on the file
// itself, past every lock of the library and without a log: only the steps that hold the file's
// lock themselves, or judged it left over, may call them. (Not named RenameFile and DeleteFile:
// <windows.h> makes those macros.)
bool RenameWithoutLock(const std::string& from, const std::string& to);
bool DeleteWithoutLock(const std::string& path);

// Whether anything at all stands at the path: a file of any kind or attribute (hidden and
// system files included), a folder or a link. Writers ask this before they create a file, so
// that they never replace something that the existence test does not count.
bool PathTaken(const std::string& path);

// Stat(path).exists for the path spelled exactly as given, without the search for the name in
// another case that a missing name costs (a listing of its folder): for names that every
// program of this library makes the same way, such as its lock files.
bool ExactFileExists(const std::string& path);

// The file's name as the directory lists it (a directory search for normal files); empty when
// there is no such file. Relative names are looked for in the current folder.
std::string StoredName(const std::string& path);

// The folder of a path in Windows form ("." when it names none).
std::string FolderOf(const std::string& path);

// Puts the file `from` in the place of the file `to` in one step: at every moment `to` names
// either the old file or the new one. Fails while another program holds `from` for writing.
// A test's RenameFrom fault on either name makes it fail (a file held by another program).
bool ReplaceFile(const std::string& from, const std::string& to);

// An open file. Each open file holds the lowest channel number not in use (counting from 1),
// released when it closes; the logs quote these numbers. Closed when it goes out of scope.
class File {
 public:
  // CreateNew makes the file empty, creating it when missing. CreateExclusive creates a file
  // that must not exist yet (it fails when anything stands at the path) and holds it for
  // writing: while it is open nobody can delete or rename it, so an open handle shows that its
  // program lives. ReadHeld reads a file that no other program may open for writing until it is
  // closed (their opens wait, or fail after a while on Windows); it fails while another program
  // holds the file for writing, and leaves the file free to be replaced (ReplaceFile).
  // Hold: opened for reading once no writer holds the file, and keeping writers, other holds,
  // renames and deletes away until it is closed or replaced (ReplaceHeldFile). Waits a little
  // for a writer that holds the file for a moment; fails when the wait runs out.
  // ReadToCopy: Read, for a file whose bytes go into a shared file (a leftover brought back).
  // ReadWrite: its writes may go into a file that another program put out of the path's place
  // while this one opened it; its user looks afterwards (StillAt), as it must anyway for the
  // programs that do not see this program's hold (other computers, the other host kind).
  // ReadAppend: ReadWrite for a write that most likely appends: the handle is made for
  // appending from its open, which spares an append the second open that a network server
  // needs to learn of it; a write in place then costs that open instead.
  // Every mode but Read refuses a symbolic link (on Windows a reparse point) at the file's
  // last name: whoever can write the folder could point it at a file of the user's own, and
  // its bytes would land in the shared folder or the user's file would be written.
  enum class Mode {
    Read,
    Append,
    CreateNew,
    ReadWrite,
    ReadAppend,
    CreateExclusive,
    ReadHeld,
    Hold,
    ReadToCopy
  };

  File() = default;
  // A lock file (see TakeLockFile): made exclusively at `path` already holding `text`, so
  // that no program ever finds it empty, and kept open. It counts as a file operation but
  // takes no channel: a lock is no file that an operation reads or writes.
  static File Lock(const std::string& path, std::string_view text);
  File(const std::string& path, Mode mode);
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return handle_ != kClosed; }
  int Channel() const { return channel_; }
  // The file as its open found it (length, time), without another look at it. Filled for every
  // mode on Linux; on Windows for Read, ReadToCopy and Hold only (`exists` false
  // otherwise).
  const FileInfo& Seen() const { return seen_; }

  // Sequential read of up to `size` bytes; returns the count, 0 at the end or on failure.
  int64_t Read(char* buffer, int64_t size);
  // True once a read has failed: what was read so far is not the whole file. A copy that
  // would replace the file must not go on from it.
  bool ReadFailed() const { return readFailed_; }
  // Writes at the end (Append, CreateNew) or at the current position.
  bool Write(std::string_view bytes);
  // Up to `size` bytes from a position counted from 0, leaving sequential reading where it
  // was; the count read, 0 at the end or on failure (as Read).
  int64_t ReadBytesAt(int64_t position, char* buffer, int64_t size);
  // A run of bytes from a position counted from 0 (ReadWrite); true when all were written.
  bool WriteBytesAt(int64_t position, std::string_view bytes);
  // Whether the path still names this very file (and not one put in its place since it was
  // opened). Unknown where the file system cannot tell one file from another (sshfs). With
  // Yes, `named` (when given) receives what that look at the name found, where the host tells
  // it (`exists` false otherwise): the file's stamp after a write, without another look.
  using Named = Answer;
  Named StillAt(const std::string& path, FileInfo* named = nullptr) const;

  // Writes at the end of the file as it is at that moment, in one step even while other
  // programs append (ReadWrite only; false on other handles): the handle that searched a file
  // can also append to it. Sequential reading then goes on at the end.
  bool WriteAtEnd(std::string_view bytes);
  // The length of the open file as it is now (other programs may have appended since the
  // open); -1 when it cannot be told.
  int64_t CurrentLength() const;
  // A file open for reading on the very file this one has open, kept apart from the sharing
  // between programs and taking no channel: while it is open, the file's identity is not
  // given to another file, even once another file has taken its name. Not open where the
  // host cannot (Windows).
  File Pin() const;

  // Gives this file (a new one about to take the place of `model`'s) the access `model` has:
  // its permission bits, and its group where the owner may give it. Files that take their
  // access from their folder (Windows) need nothing. False when it cannot be given.
  bool TakeAccessOf(const File& model);

  // Puts what was written through this file on the disk before it returns, so that a power
  // cut or a crash of the system cannot take it back. A new file that is about to take an old
  // one's place needs it: a journaling file system keeps the rename, not the data behind it.
  // True when the data is on the disk, or the file system keeps nothing to put there.
  bool Sync();

  void Close();

 private:
  friend bool ReplaceHeldFile(File& held, const std::string& path, const std::string& newFile);
  friend void ReleaseLockFile(File& lock, const std::string& path);
  // Whether the mode may open now: not a mode that writes while looking only.
  bool Admit(Mode mode);
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
  int channel_ = 0;
  Mode mode_ = Mode::Read;
  FileInfo seen_;
  bool readFailed_ = false;
  // Each write is put on the disk before it returns (DurableWrites, read when the file opened).
  bool durable_ = false;
  // What a write returned, once put on the disk where durable writes are asked for.
  bool Written(bool written);
  // A read at the sequential position, or from `position` on.
  int64_t ReadSome(std::optional<int64_t> position, char* buffer, int64_t size);
};

// Puts `newFile` in the place of the file that `held` holds at `path`, and closes `held`. Other
// programs find the path holding the old file or the new one, never a missing or half-written
// file; a writer that waited for the hold appends to the new file. False (and nothing changed,
// `held` still open) when the file cannot be replaced.
bool ReplaceHeldFile(File& held, const std::string& path, const std::string& newFile);

// ---- Lock files --------------------------------------------------------------------------
// A lock between programs that holds on any file system, across computers and between the
// Linux and the Windows programs on one folder (whose own locks do not reach one another): a
// file made exclusively that names the program holding it. Its text is one line without "=",
// so that it never reads as a databank entry.

// This program's lock text: "ZAV lock <host kind> <computer> <boot> <process> <start>".
const std::string& LockText();
bool IsLockText(std::string_view text);

// Who holds a lock, by its text: a program of this computer and host kind is known to live or
// to have died; any other (another computer, Windows programs under Wine beside Linux ones) is
// unknown, and such a lock counts as left over once it has stood unchanged for seven seconds.
enum class LockOwner { Alive, Dead, Unknown };
LockOwner OwnerOfLock(std::string_view text);

// The first bytes of a small file (a lock's text); empty when missing, unreadable or a symbolic
// link.
std::string ReadLockFile(const std::string& path);

// Who holds a lock, by its text, for a person to read: "process 1 on host", or, for a text that
// names no program, "a program that cannot be told" and what the text shows.
std::string HolderOfLock(std::string_view text);

// A wait on the lock at `path` whose text is `text` gives up: WaitFailure tells so, and for one
// bound (WaitSeconds) from now a wait on that lock with that holder gives up at once
// (GivenUpOn), so that an operation of several writes waits once, not once for each.
void GiveUpOn(const std::string& path, std::string_view text);
bool GivenUpOn(const std::string& path, std::string_view text);

// Takes the lock file at `path`, waiting while another program holds it: a lock whose program
// died goes at once, one whose holder cannot be told once it has stood unchanged for seven
// seconds; a living holder is never broken. Not open when the wait ran out (WaitSeconds; the
// reason: WaitFailure).
File TakeLockFile(const std::string& path);
// Deletes the lock file at `path` if it still holds this program's text, and closes `lock`.
void ReleaseLockFile(File& lock, const std::string& path);
// Deletes a lock judged left over, unless another lock took its place meanwhile.
bool BreakLockFile(const std::string& path, std::string_view judged);

// The channel number the next file to open would get: the lowest one not in use.
int LowestFreeChannel();

// Reads a file line by line. A line ends at CR LF, at a lone LF or at a lone CR; the last
// line needs no ending. Each line comes with the byte offset (from 0) where it starts.
class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}
  // The view stays valid until the next call.
  bool Next(std::string_view& line, int64_t& offset);
  bool Next(std::string& line, int64_t& offset) {
    std::string_view view;
    if (!Next(view, offset)) return false;
    line.assign(view);
    return true;
  }
  bool Next(std::string& line) {
    int64_t offset;
    return Next(line, offset);
  }
  // True when the last line returned ran to the end of the file without a line end.
  bool LastLineOpen() const { return lastLineOpen_; }

 private:
  bool Fill();
  File& file_;
  std::string buffer_;
  size_t pos_ = 0;
  size_t searched_ = 0;  // the bytes from pos_ up to here hold no line end
  int64_t bufferStart_ = 0;
  bool eof_ = false;
  bool pendingCr_ = false;  // the previous chunk ended in CR: swallow a leading LF
  bool lastLineOpen_ = false;
};

// Convenience: append bytes to a file (creating it), or write a new file; true on success.
// `sync`: on the disk before it returns (File::Sync), for bytes whose only other copy is about
// to be deleted.
bool AppendToFile(const std::string& path, std::string_view bytes, bool sync = false);

// Whether every write is put on the disk before it returns, so that a write that returned
// survives a power cut or a crash of the system: the environment variable
// ZAV_DURABLE_WRITES set to 1 (or yes, on, true), read at the first open for writing and again
// after the program sets it (SetEnv).
// Each write then costs a wait for the disk. Without it a rebuild or the removal of a top entry
// still leaves each file old or new after a power cut; only the last writes may be lost.
bool DurableWrites();

// ---- Process and environment ---------------------------------------------------------------

// The running program's executable (its folder: ProgramFolder).
std::string ExecutablePath();
// How many times the program named its folder (SetProgramFolder): a module that keeps the
// folder looks again when the number changed.
int ProgramFolderChanges();

// Starts a program from a command-line text, detached, never through a shell. The window
// style asks for a window form (6: minimised, no activation) where the host has windows.
bool StartProgram(const std::string& commandLine, int32_t windowStyle);

// ---- Clock ---------------------------------------------------------------------------------

// Whether any later change of the file would change its stamp (time to the file system's
// resolution, length, identity). Not while the file's clock is still within the moment of its
// last change: a write of the same length in that moment would leave the stamp as it is, so
// what was read of the file may already be older than the file. Network file systems keep
// whole seconds or another computer's clock, which earns them a margin of two seconds.
bool ChangeWouldShow(const FileInfo& info);

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalTime Now();
// Seconds since local midnight as a 32-bit float, the system's "timer".
float Timer();
// (SecondsSinceEpoch, MonotonicSeconds and Yield are public: "zav/host.h".)

// ---- One call --------------------------------------------------------------------------------

// Marks one call of the library, from its start to its end. While one stands, the host looks
// each folder up once, at the first name in it, and names the files in it from there instead
// of walking the whole path again at every step: a network folder costs one round trip a
// folder for each walk. The folder is then the one the path named when the call first used
// it; every pause (Yield) looks the folders up afresh, so that a wait never outlives a folder
// renamed or replaced meanwhile. Calls nest; the outermost one counts.
class OneCall {
 public:
  OneCall();
  ~OneCall();
  OneCall(const OneCall&) = delete;
  OneCall& operator=(const OneCall&) = delete;
};
// Whether a call stands on this thread (OneCall).
bool InOneCall();
// Lets go of the folders the host looked up for the call that stands: at its end and at every
// pause. Each host file implements it (platform_posix_folders.cpp, platform_windows.cpp).
void ForgetCallFolders();

// ---- Random numbers -------------------------------------------------------------------------

void Randomize(double seed);
double Random();  // uniform in [0, 1)

}  // namespace Platform
