// WindowsHost, this computer's host on Windows: the ANSI Win32 API, so that names, attributes
// and drive semantics are the real ones. The one addition is drive remapping: when
// ZAV_DRIVE_<LETTER> names a folder, that drive stands for the folder (as `subst` would make
// it), so that a test or a trial run never touches the machine's real C:\FileLoc.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX

#include "common/platform_windows.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform.h"
#include "common/platform_paths.h"
#include "zav/layout.h"
#include "zav/text.h"

// Last: <windows.h> spells ReplaceFile and Yield as macros, which would stand for the layer's
// functions of those names in the headers above.
#include <windows.h>
#include <shellapi.h>

namespace Platform {

namespace {

// ---- Environment ---------------------------------------------------------------------------

std::string RawEnv(const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    const DWORD n =
        GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(n);
  }
}

// ---- Drive remapping -----------------------------------------------------------------------

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "X:\..." or "\\server\share\...": a path that does not depend on a current folder.
bool IsAbsolute(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return true;
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

std::string WithBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The system's text for an error code, without the line end and the closing full stop.
std::string Reason(DWORD error) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n && text ? std::string(text, n) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

// Why a host folder cannot take new files; empty when it can. Windows has no way to ask short
// of trying, so a file is made there and goes again when its handle closes.
std::string HostFolderProblem(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Reason(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Reason(ERROR_DIRECTORY);
  const std::string probe = folder + (folder.back() == '\\' ? "" : "\\") + "zav-probe-" +
                            std::to_string(GetCurrentProcessId()) + ".tmp";
  const HANDLE file = CreateFileA(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Reason(GetLastError());
  CloseHandle(file);
  return {};
}

// The remapped drives. A variable that is set but names no usable folder is told; a relative
// one remaps nothing.
std::vector<Drive> RemappedDrives() {
  std::vector<Drive> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("ZAV_DRIVE_") + letter;
    std::string folder = WithBackslashes(RawEnv(variable));
    if (folder.empty()) continue;
    if (!IsAbsolute(folder)) {
      drives.push_back({letter, "", variable, "\"" + folder + "\" is not an absolute path"});
      continue;
    }
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    drives.push_back({letter, folder, variable, HostFolderProblem(folder)});
  }
  return drives;
}

// A host path in the form the system sees: under a remapped drive's folder it takes that
// drive's letter; anything else is already a Windows path and stays as it is.
std::string WindowsForm(const std::string& hostPath) {
  if (!IsAbsolute(hostPath)) return hostPath;
  const std::string path = WithBackslashes(hostPath);
  const auto drive = Paths::DriveHolding(Paths::Drives(), path, '\\', true);
  if (!drive.letter) return hostPath;
  const std::string rest = path.substr(drive.length);
  return std::string(1, drive.letter) + ":" + (rest.empty() ? "\\" : rest);
}

std::string CurrentFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return {};
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(n);
  }
}

// The host path for a path in the system's form. Only paths on a remapped drive change; the
// host resolves everything else itself.
std::string ToHost(const std::string& path) {
  using Kind = Paths::WindowsPath::Kind;
  if (Paths::HasNul(path)) return {};  // names nothing: the API would read only up to the NUL
  const auto& drives = Paths::Drives();
  if (drives.empty()) return path;
  Paths::WindowsPath parsed = Paths::Parse(path);
  char letter = 0;
  if (parsed.kind == Kind::Drive) letter = parsed.drive;
  if (parsed.kind == Kind::Rooted) letter = Text::UpperChar(WindowsForm(CurrentFolder())[0]);
  const auto drive = drives.find(letter);
  if (drive == drives.end()) return path;
  return Paths::JoinNames(drive->second, parsed.names, '\\');
}

// ---- Normal files --------------------------------------------------------------------------

constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

// The directory search for a normal file. A name with "*" or "?" is a pattern that names no
// single file, so it finds nothing rather than whichever file happens to match.
bool FindNormalFile(const std::string& hostPath, WIN32_FIND_DATAA& found) {
  if (hostPath.empty() || hostPath.find_first_of("*?") != std::string::npos) return false;
  const HANDLE search = FindFirstFileA(hostPath.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & kNotNormal) == 0;
}

std::optional<std::string> NormalHostFile(const std::string& path) {
  const std::string host = ToHost(path);
  WIN32_FIND_DATAA found;
  if (!FindNormalFile(host, found)) return std::nullopt;
  return host;
}

// The same, but not a reparse point (a symbolic link): the search sees the name itself.
std::optional<std::string> NormalHostFileItself(const std::string& path) {
  const std::string host = ToHost(path);
  WIN32_FIND_DATAA found;
  if (!FindNormalFile(host, found) || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return std::nullopt;
  }
  return host;
}

// FILETIME counts 100 ns steps from 1601-01-01 UTC.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSeconds1601To1970 = 11644473600;

int64_t UnixSeconds(const FILETIME& time) {
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return ticks / kTicksPerSecond - kSeconds1601To1970;
}

// What a look at a normal file tells, from its attributes, size and time of last write.
FileInfo InfoOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
  FileInfo info;
  info.exists = true;
  info.length = static_cast<int64_t>((static_cast<uint64_t>(sizeHigh) << 32) | sizeLow);
  info.modified = UnixSeconds(written);
  info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  const uint64_t ticks = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  info.modifiedNs = static_cast<int32_t>(ticks % kTicksPerSecond) * 100;
  return info;
}

}  // namespace

// ---- Files -------------------------------------------------------------------------------

std::vector<Drive> WindowsHost::ReadDrives() { return RemappedDrives(); }

FileInfo WindowsHost::Stat(const std::string& path) {
  FileInfo info;
  const std::string host = ToHost(path);
  WIN32_FIND_DATAA found;
  if (!FindNormalFile(host, found)) return info;
  // Length and time come from the file itself: the directory entry that the search reads can
  // lag behind a file that another process is still writing.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(host.c_str(), GetFileExInfoStandard, &data)) return info;
  info = InfoOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
  info.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return info;
}

FileSystemSeen WindowsHost::FileSystemOf(const std::string& folder) {
  FileSystemSeen seen;
  const std::string host = ToHost(folder);
  if (host.size() < 2) return seen;
  char kind[MAX_PATH + 1] = {};
  const std::string root = host.substr(0, 2) + "\\";
  seen.found = GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, kind,
                                     sizeof kind) != 0;
  seen.kind = kind;
  seen.source = root;
  seen.network = GetDriveTypeA(root.c_str()) == DRIVE_REMOTE;
  seen.locks = seen.network ? "sharing modes cross (the share's server keeps them)" : "one computer";
  return seen;
}

bool WindowsHost::PathTaken(const std::string& path) {
  // The attributes of whatever stands there, a link itself rather than its target.
  return GetFileAttributesA(ToHost(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows matches names without regard to case by itself, at no extra cost.
bool WindowsHost::ExactFileExists(const std::string& path) { return Stat(path).exists; }

std::string WindowsHost::StoredName(const std::string& path) {
  WIN32_FIND_DATAA found;
  if (!FindNormalFile(ToHost(path), found)) return {};
  return found.cFileName;
}

// A symbolic link is never moved into a file's place (see the POSIX host).
bool WindowsHost::Rename(const std::string& from, const std::string& to,
                         const AboutToMove& aboutToMove) {
  const auto source = NormalHostFileItself(from);
  if (!source) return false;
  aboutToMove();
  // MoveFileA would copy across drives; a rename fails there. Never replaces a file, and the
  // check is part of the move.
  return MoveFileExA(source->c_str(), ToHost(to).c_str(), 0) != 0;
}

bool WindowsHost::Replace(const std::string& from, const std::string& to,
                          const AboutToMove& aboutToMove) {
  const auto source = NormalHostFileItself(from);
  if (!source) return false;
  aboutToMove();
  // Write-through: the new name is on the disk when the move returns, as the new file's data
  // is already (the caller synced it).
  return MoveFileExA(source->c_str(), ToHost(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A deleted file keeps its name until the last handle to it closes, and Wine still lets new
// handles open it meanwhile: where programs keep reading a lock file, it would never go and
// nobody could take the lock again. The file therefore first moves aside to a name of this
// process's own, which frees its name at once, and is deleted there. Where the move fails, the
// plain delete is tried. Both act on a symbolic link itself, never on what it points to.
bool WindowsHost::Delete(const std::string& path, const AboutToMove& aboutToMove) {
  const auto host = NormalHostFile(path);
  if (!host) return false;
  aboutToMove();
  const std::string moved = Layout::DeletingName(*host, GetCurrentProcessId());
  if (MoveFileExA(host->c_str(), moved.c_str(), 0)) {
    DeleteFileA(moved.c_str());
    return true;
  }
  return DeleteFileA(host->c_str()) != 0;
}

std::string WindowsHost::HostPath(const std::string& path) { return ToHost(path); }

std::string WindowsHost::WindowsPath(const std::string& hostPath) {
  const DWORD size = GetFullPathNameA(hostPath.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::vector<char> buffer(size);
  const DWORD n = GetFullPathNameA(hostPath.c_str(), size, buffer.data(), nullptr);
  if (n == 0 || n >= size) return {};
  return WindowsForm(std::string(buffer.data(), n));
}

// ---- Environment and programs --------------------------------------------------------------

namespace {

const std::string kSessionTemp = "C:\\Temp";

bool IsHostFolder(const std::string& hostPath) {
  const DWORD attributes = GetFileAttributesA(hostPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A Windows session's TEMP and TMP are folders of the real drive C:. Where ZAV_DRIVE_C lets
// another folder stand for drive C:, that folder seldom holds them, and shared state would have
// nowhere to go: such a variable then reads as C:\Temp of the folder that stands for C:, made
// on first use, as on Linux without TEMP and TMP. A value that is no real folder either is
// passed on as it is.
bool SessionTempOffDriveC(const std::string& name) {
  if ((name != "TEMP" && name != "TMP") || !Paths::Drives().count('C')) return false;
  const std::string raw = RawEnv(name);
  const std::string value = WindowsForm(raw);
  return !value.empty() && Text::UpperChar(value[0]) == 'C' && IsHostFolder(raw) &&
         !IsHostFolder(ToHost(value));
}

}  // namespace

bool WindowsHost::IsSessionDefault(const std::string& name) { return SessionTempOffDriveC(name); }

std::string WindowsHost::GetEnv(const std::string& name) {
  if (!SessionTempOffDriveC(name)) return WindowsForm(RawEnv(name));
  if (!LookOnly()) CreateDirectoryA(ToHost(kSessionTemp).c_str(), nullptr);
  return kSessionTemp;
}

void WindowsHost::SetEnv(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
}

// ---- Drives and what stands in the way -------------------------------------------------------

namespace {

bool MakeHostFolders(const std::string& folder) {
  for (size_t i = 3; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '\\')
      CreateDirectoryA(folder.substr(0, i).c_str(), nullptr);
  }
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FullPath(const std::string& path) {
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::vector<char> buffer(size);
  const DWORD n = GetFullPathNameA(path.c_str(), size, buffer.data(), nullptr);
  return n == 0 || n >= size ? std::string() : std::string(buffer.data(), n);
}

}  // namespace

std::string WindowsHost::UseDriveFolder(char letter, const std::string& hostFolder) {
  std::string folder = FullPath(WithBackslashes(hostFolder));
  if (folder.empty()) return Reason(GetLastError());
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  MakeHostFolders(folder);
  if (std::string problem = HostFolderProblem(folder); !problem.empty()) return problem;
  SetEnv(std::string("ZAV_DRIVE_") + Text::UpperChar(letter), folder);
  return {};
}

bool WindowsHost::MakeFolder(const std::string& folder) {
  return MakeHostFolders(ToHost(WithBackslashes(folder)));
}

std::vector<std::string> WindowsHost::FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = ToHost(folder);
  pattern += (pattern.empty() || pattern.back() == '\\' ? "" : "\\");
  pattern += "*";
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & kNotNormal) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::string WindowsHost::FolderProblem(const std::string& folder) {
  return HostFolderProblem(ToHost(folder));
}

std::string WindowsHost::AccessProblem(const std::string& path, Access access) {
  const std::string host = ToHost(path);
  const DWORD attributes = GetFileAttributesA(host.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (access == Access::Read || error != ERROR_FILE_NOT_FOUND) return Reason(error);
    const size_t slash = host.find_last_of('\\');
    return slash == std::string::npos ? Reason(error) : HostFolderProblem(host.substr(0, slash));
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Reason(ERROR_DIRECTORY);
  // The attributes of the name itself: a link's, not its target's.
  if (access == Access::Write && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return kLinkRefused;
  const DWORD rights = access == Access::Read ? GENERIC_READ : FILE_APPEND_DATA;
  const HANDLE file = CreateFileA(host.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Reason(GetLastError());
  CloseHandle(file);
  return {};
}

namespace {

// Whether an entry of an access list lets one of the groups that hold every user of the
// computer write: add or remove files in a folder, write a file, or change who may.
bool LetsEveryoneWrite(const ACE_HEADER* header) {
  if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
    return false;
  }
  const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
  constexpr ACCESS_MASK kWrites = FILE_WRITE_DATA | FILE_DELETE_CHILD | GENERIC_WRITE |
                                  GENERIC_ALL | WRITE_DAC | WRITE_OWNER;
  if ((ace->Mask & kWrites) == 0) return false;
  const PSID sid = const_cast<DWORD*>(&ace->SidStart);
  for (const WELL_KNOWN_SID_TYPE group :
       {WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid}) {
    BYTE buffer[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof buffer;
    if (CreateWellKnownSid(group, nullptr, buffer, &size) && EqualSid(sid, buffer)) return true;
  }
  return false;
}

bool EveryoneWrites(const std::string& host) {
  DWORD size = 0;
  GetFileSecurityA(host.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<BYTE> descriptor(size);
  if (!GetFileSecurityA(host.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size)) {
    return false;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted)) return false;
  if (!present || !dacl) return true;  // no access list: everyone may do everything
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (GetAce(dacl, i, &ace) && LetsEveryoneWrite(static_cast<const ACE_HEADER*>(ace))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Windows keeps no sticky bit: a folder others may write lets them remove names too.
Exposure WindowsHost::ExposureOf(const std::string& path) {
  Exposure seen;
  const std::string host = ToHost(path);
  const DWORD attributes = GetFileAttributesA(host.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return seen;
  seen.found = true;
  seen.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  seen.everyoneWrites = EveryoneWrites(host);
  return seen;
}


namespace {

// Starts the program of a command line in a process group of its own, with no handles of ours;
// false when it cannot start.
bool Spawn(const std::string& commandLine, int32_t windowStyle, PROCESS_INFORMATION& process) {
  const auto call = Paths::ReadCommandLine(commandLine, NormalHostFile);
  if (!call) return false;
  // The new program reads its own arguments from the text; a program path with blanks that
  // stood unquoted gets quotes so that it stays one word there.
  std::string text = call->wholeLine ? "\"" + call->words[0] + "\"" : Text::Trim(commandLine);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(windowStyle);
  if (!CreateProcessA(call->hostFile.c_str(), text.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  return true;
}

}  // namespace

bool WindowsHost::StartProgram(const std::string& commandLine, int32_t windowStyle) {
  PROCESS_INFORMATION process{};
  // Detached: nobody waits for it.
  if (!Spawn(commandLine, windowStyle, process)) return false;
  CloseHandle(process.hProcess);
  return true;
}

// ---- Clock -------------------------------------------------------------------------------

LocalTime WindowsHost::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

double WindowsHost::SecondsSinceMidnight() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
}

int64_t WindowsHost::SecondsSinceEpoch() { return FileClockNow() / 1000000000; }

namespace {

// A moment in the local time of that moment (its own daylight saving rule, not today's).
std::optional<SYSTEMTIME> LocalSystemTime(int64_t secondsSinceEpoch) {
  if (secondsSinceEpoch < -kSeconds1601To1970) return std::nullopt;
  const uint64_t ticks =
      static_cast<uint64_t>(secondsSinceEpoch + kSeconds1601To1970) * kTicksPerSecond;
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!FileTimeToSystemTime(&time, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return std::nullopt;
  }
  return local;
}

}  // namespace

std::optional<LocalTime> WindowsHost::LocalTimeAt(int64_t secondsSinceEpoch) {
  const std::optional<SYSTEMTIME> t = LocalSystemTime(secondsSinceEpoch);
  if (!t) return std::nullopt;
  return LocalTime{t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute, t->wSecond};
}

double WindowsHost::MonotonicSeconds() {
  LARGE_INTEGER count;
  LARGE_INTEGER perSecond;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&perSecond);
  return static_cast<double>(count.QuadPart) / static_cast<double>(perSecond.QuadPart);
}

// The user's short date and long time.
std::string WindowsHost::GeneralDateTime(int64_t secondsSinceEpoch) {
  const std::optional<SYSTEMTIME> found = LocalSystemTime(secondsSinceEpoch);
  if (!found) return {};
  const SYSTEMTIME local = *found;
  char date[128];
  char clock[128];
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, sizeof date) ||
      !GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &local, nullptr, clock, sizeof clock)) {
    return {};
  }
  return std::string(date) + " " + clock;
}

std::string WindowsHost::ExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return WindowsForm(std::string(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

// Files are stamped from the system time, which moves in ticks of about 16 ms (under Wine the
// host's file system stamps them from its own coarse clock): a margin of a few ticks.
int64_t WindowsHost::FileClockNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (static_cast<int64_t>(ticks) - kSeconds1601To1970 * kTicksPerSecond) * 100;
}
int64_t WindowsHost::LocalStampMargin() { return 50000000; }

bool WindowsHost::TerminalSpeaksUtf8() { return false; }

namespace {

// A text of the system's UTF-16 in UTF-8; a half of a surrogate pair, which has no place in
// either, becomes U+FFFD.
std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(std::max(n, 1)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  text.pop_back();  // the NUL that ended it
  return text;
}

}  // namespace

// The C runtime's argv holds the words in the ANSI code page, where a character that it lacks
// has already become a look-alike or "?": the words are taken from the command line in UTF-16.
std::vector<std::string> WindowsHost::ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  for (int i = 1; words && i < count; ++i) out.push_back(Utf8(words[i]));
  LocalFree(words);
  return out;
}

// A console has a mode; a pipe, a file or the null device has none.
bool WindowsHost::OutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The stream in binary mode: text mode would turn CR LF into LF and end at the first Ctrl-Z.
std::string WindowsHost::ReadStandardInput() {
  _setmode(_fileno(stdin), _O_BINARY);
  std::string bytes;
  char piece[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, stdin)) > 0) bytes.append(piece, got);
  return bytes;
}

// A console would read bytes in its output code page (850 or 437 unless changed, not the ANSI
// one), and the C runtime of Wine in the ANSI one: a console is given the text in UTF-16, from
// the files' own table. A pipe or a file gets the files' bytes.
void WindowsHost::Print(bool toErrors, const std::string& text) {
  FILE* stream = toErrors ? stderr : stdout;
  const HANDLE handle = GetStdHandle(toErrors ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  std::fflush(stream);  // what the program wrote through the C runtime comes first
  const std::u16string wide = Text::Utf16FromCodePage(text);
  DWORD written = 0;
  for (size_t at = 0; at < wide.size(); at += written) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data()) + at;
    if (!WriteConsoleW(handle, units, piece, &written, nullptr) || written == 0) return;
  }
}

void WindowsHost::Sleep(int milliseconds) {
  ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0)));
}

// ---- Raw files -----------------------------------------------------------------------------

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Positioned access leaves the sequential position where it was, as on every host.
class KeepPosition {
 public:
  explicit KeepPosition(HANDLE file) : file_(file) {
    kept_ = SetFilePointerEx(file_, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0;
  }
  ~KeepPosition() {
    if (kept_) SetFilePointerEx(file_, position_, nullptr, FILE_BEGIN);
  }
  KeepPosition(const KeepPosition&) = delete;
  KeepPosition& operator=(const KeepPosition&) = delete;

 private:
  HANDLE file_;
  LARGE_INTEGER position_{};
  bool kept_ = false;
};

OVERLAPPED At(int64_t position) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(position));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(position) >> 32);
  return at;
}

// A rename or a delete holds the file for a moment with delete access, and a writer, which
// does not share delete, cannot open it then: another program moving an interface file to its
// swap copy would make an entry written at that moment fail. So an open that meets a sharing
// violation tries again for a short while; a file that another program keeps locked still
// fails, only a little later.
constexpr ULONGLONG kSharingPatienceMs = 250;

HANDLE OpenSharing(const std::string& host, DWORD access, DWORD share, DWORD disposition,
                   ULONGLONG patienceMs = kSharingPatienceMs, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  const ULONGLONG deadline = GetTickCount64() + patienceMs;
  for (;;) {
    const HANDLE file =
        CreateFileA(host.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
        GetTickCount64() >= deadline) {
      return file;
    }
    ::Sleep(1);
  }
}

// Appends by several programs must never land on one another. Windows writes through an
// append-only handle at the end of the file in one step, but Wine finds the end and then
// writes there, so two programs appending at once (a sender, and a receiver copying entries
// back) could overwrite each other. Writers therefore take turns through an exclusive lock on
// one byte far past any end of file, where nobody reads or writes. Where the lock cannot be
// had, the write goes ahead unguarded, as Windows' own append needs no guard.
class TakingTurns {
 public:
  explicit TakingTurns(HANDLE file) : file_(file) {
    locked_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn_) != 0;
  }
  ~TakingTurns() {
    if (locked_) UnlockFileEx(file_, 0, 1, 0, &turn_);
  }
  TakingTurns(const TakingTurns&) = delete;
  TakingTurns& operator=(const TakingTurns&) = delete;

 private:
  HANDLE file_;
  OVERLAPPED turn_ = At(int64_t{1} << 62);
  bool locked_ = false;
};

// A write position that means "the end of the file as it is at the write".
constexpr int64_t kEndOfFile = -1;

// Writes every byte: at the current position, or from `position` on, or at the end.
bool WriteAll(HANDLE file, std::string_view bytes, std::optional<int64_t> position) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
    // Offset and OffsetHigh both 0xFFFFFFFF ask for the end of the file.
    OVERLAPPED at =
        At(position == kEndOfFile ? kEndOfFile : position.value_or(0) + static_cast<int64_t>(done));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, position ? &at : nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// A hold reads the file and may move it (delete access); it shares only reading, so writers,
// other holds and other programs' renames and deletes are kept out. A writer holds the file
// only while it writes: the hold waits for it a while.
HANDLE OpenHold(const std::string& host, DWORD flags) {
  constexpr int kTries = 8;  // each waits out up to 250 ms of sharing violations
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTries && file == INVALID_HANDLE_VALUE; ++attempt) {
    file = OpenSharing(host, GENERIC_READ | DELETE, FILE_SHARE_READ, OPEN_EXISTING,
                       kSharingPatienceMs, flags);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION) break;
  }
  return file;
}

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// Renames the file behind a handle (which has delete access) to a new name, never replacing.
bool RenameHandle(HANDLE file, const std::string& host) {
  const std::wstring name = Wide(host);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), info->FileName);
  return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size()));
}

bool DeleteWhenClosed(HANDLE file) {
  FILE_DISPOSITION_INFO info{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info);
}

bool ReadWhole(const std::string& host, std::string& bytes) {
  const HANDLE file = OpenSharing(host, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  char chunk[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) {
    bytes.append(chunk, got);
  }
  CloseHandle(file);
  return ok;
}

bool AppendWhole(const std::string& host, std::string_view bytes);

}  // namespace

// Windows (and Wine) will not put a file in the place of a file that is open, so the held file
// first moves aside by its handle, which nobody else can do while it is held, and the new file
// then takes the free name. A writer may create the file in the moment between: the new
// file's entries then go behind its entry, as a writer's entry during a move always did.
// The held file is deleted when the hold closes, once its entries stand at the path.
bool WindowsHost::ReplaceHeld(intptr_t handle, const std::string& path,
                              const std::string& newFile) {
  const std::string host = ToHost(path);
  const std::string source = ToHost(newFile);
  const std::string aside = Layout::AsideName(source);
  if (host.empty() || source.empty() || !RenameHandle(AsHandle(handle), aside)) return false;
  if (!MoveFileExA(source.c_str(), host.c_str(), MOVEFILE_WRITE_THROUGH)) {
    std::string bytes;
    if (!ReadWhole(source, bytes) || !AppendWhole(host, bytes)) return true;  // both kept
    DeleteFileA(source.c_str());
  }
  DeleteWhenClosed(AsHandle(handle));
  return true;
}

namespace {

bool AppendWhole(const std::string& host, std::string_view bytes) {
  const HANDLE file = OpenSharing(host, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written;
  {
    TakingTurns turn(file);
    // On the disk before the new file, its only other copy, is deleted.
    written = WriteAll(file, bytes, std::nullopt) && FlushFileBuffers(file);
  }
  CloseHandle(file);
  return written;
}

}  // namespace

namespace {

// Writers wait for their turn as long as the other host's writers do: a hold (the removal of an
// interface file's top entry, a rebuild's copy) keeps them out for a moment, and programs that
// remove entry after entry from a busy file can take the turn from a writer many times in a
// row. Other opens meet a sharing violation only for a moment, or for good.
ULONGLONG Patience(File::Mode mode) {
  const bool writes = mode == File::Mode::Append || mode == File::Mode::ReadWrite ||
                      mode == File::Mode::ReadAppend;
  return writes ? std::chrono::duration_cast<std::chrono::milliseconds>(kWriterPatience).count()
                : kSharingPatienceMs;
}

}  // namespace

// ---- Lock files ----------------------------------------------------------------------------

// Made exclusively and written through one handle, which stays open without sharing deletion:
// no program on any computer of a Windows share deletes it while its holder lives.
intptr_t WindowsHost::CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  const HANDLE file = CreateFileA(ToHost(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  if (!WriteAll(file, text, std::nullopt)) {
    CloseHandle(file);
    DeleteFileA(ToHost(path).c_str());
    return -1;
  }
  seen.exists = true;
  seen.length = static_cast<int64_t>(text.size());
  return reinterpret_cast<intptr_t>(file);
}

namespace {

std::string Computer() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  return GetComputerNameA(name, &size) && name[0] ? name : "-";
}

// When a process started, in 100 ns steps: it tells the process from a later one of its number.
std::string StartOf(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return {};
  return std::to_string((static_cast<uint64_t>(created.dwHighDateTime) << 32) |
                        created.dwLowDateTime);
}

}  // namespace

std::string WindowsHost::ProcessOwner() {
  const std::string start = StartOf(GetCurrentProcess());
  return "windows " + Computer() + " - " + std::to_string(GetCurrentProcessId()) + " " +
         (start.empty() ? "-" : start);
}

LockOwner WindowsHost::OwnerState(const std::string& owner) {
  std::istringstream fields(owner);
  std::string kind, computer, boot, number, start;
  if (!(fields >> kind >> computer >> boot >> number >> start) || kind != "windows" ||
      computer != Computer()) {
    return LockOwner::Unknown;
  }
  // A number that no process can have (out of range, signed, not a number) names nobody that
  // can be told: the lock is judged by how long it stands.
  DWORD process = 0;
  const char* end = number.data() + number.size();
  const auto read = std::from_chars(number.data(), end, process);
  if (read.ec != std::errc() || read.ptr != end) return LockOwner::Unknown;
  const HANDLE handle =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  if (!handle) {
    return GetLastError() == ERROR_INVALID_PARAMETER ? LockOwner::Dead : LockOwner::Unknown;
  }
  DWORD code = 0;
  const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
  const bool same = StartOf(handle) == start;
  CloseHandle(handle);
  return running && same ? LockOwner::Alive : LockOwner::Dead;
}

intptr_t WindowsHost::Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case File::Mode::Read:
    case File::Mode::ReadToCopy:
      break;
    // Append-only access: every write lands at the end, even with other writers.
    case File::Mode::Append:
      access = FILE_APPEND_DATA;
      disposition = OPEN_ALWAYS;
      break;
    case File::Mode::CreateNew:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case File::Mode::ReadWrite:
    case File::Mode::ReadAppend:  // Windows appends at the end it finds, whatever the open
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case File::Mode::CreateExclusive:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
    case File::Mode::ReadHeld:
      break;
    case File::Mode::Hold:
      break;
  }
  // Others may read and write the file while it is open. A reader lets them rename or delete
  // it too; a writer does not, so that nobody moves a file away from under an entry that is
  // being written (receiving moves an interface file to its swap copy).
  // A held read shares no write access: writers cannot open the file until it is closed.
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const bool copies = mode == File::Mode::ReadToCopy;
  if (mode == File::Mode::Read || copies) share |= FILE_SHARE_DELETE;
  if (mode == File::Mode::ReadHeld) share = FILE_SHARE_READ | FILE_SHARE_DELETE;
  const bool reads = mode == File::Mode::Read || mode == File::Mode::Hold || copies;
  // Every mode but Read opens a reparse point (a symbolic link) itself, and refuses it below.
  const bool follows = mode == File::Mode::Read;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (follows ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE file = mode == File::Mode::Hold ? OpenHold(ToHost(path), flags)
                                               : OpenSharing(ToHost(path), access, share,
                                                             disposition, Patience(mode), flags);
  if (file == INVALID_HANDLE_VALUE) return -1;
  // Only normal files: no devices, pipes or consoles behind a file name. A reader also refuses
  // a hidden or system file: such a file counts as missing, and readers that open without
  // looking first (the interface files) must find it missing too. Every open but a plain read
  // refuses a reparse point.
  BY_HANDLE_FILE_INFORMATION info{};
  const bool refused = GetFileType(file) != FILE_TYPE_DISK ||
                       !GetFileInformationByHandle(file, &info) ||
                       (reads && (info.dwFileAttributes & kNotNormal) != 0) ||
                       (!follows && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
  if (refused) {
    CloseHandle(file);
    return -1;
  }
  if (reads) {
    seen = InfoOf(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow,
                  info.ftLastWriteTime);
  }
  return reinterpret_cast<intptr_t>(file);
}

void WindowsHost::Close(intptr_t handle) { CloseHandle(AsHandle(handle)); }

int64_t WindowsHost::Read(intptr_t handle, char* buffer, int64_t size) {
  const DWORD wanted = static_cast<DWORD>(std::clamp<int64_t>(size, 0, 1 << 30));
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle), buffer, wanted, &got, nullptr)) return -1;
  return got;
}

bool WindowsHost::Write(intptr_t handle, std::string_view bytes) {
  TakingTurns turn(AsHandle(handle));
  return WriteAll(AsHandle(handle), bytes, std::nullopt);
}

int64_t WindowsHost::ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) {
  if (position < 0) return -1;
  KeepPosition keep(AsHandle(handle));
  OVERLAPPED at = At(position);
  const DWORD wanted = static_cast<DWORD>(std::clamp<int64_t>(size, 0, 1 << 30));
  DWORD got = 0;
  if (ReadFile(AsHandle(handle), buffer, wanted, &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

bool WindowsHost::WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  if (position < 0) return false;
  KeepPosition keep(AsHandle(handle));
  return WriteAll(AsHandle(handle), bytes, position);
}

namespace {

// Which file a handle has open: its volume and its number there (a share carries both).
bool IdentityOf(HANDLE file, uint64_t& volume, uint64_t& index) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  volume = info.dwVolumeSerialNumber;
  index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

// Windows would not put a new file in the place of one that another handle holds open.
intptr_t WindowsHost::Pin(intptr_t /*handle*/) { return -1; }

int64_t WindowsHost::LengthOf(intptr_t handle) {
  LARGE_INTEGER size;
  return GetFileSizeEx(AsHandle(handle), &size) ? size.QuadPart : -1;
}

// Windows keeps a deleted name while the lock's own handle is open: the caller deletes it
// after closing, by its text.
Answer WindowsHost::DeleteLock(intptr_t /*handle*/, const std::string& /*path*/) {
  return Answer::Unknown;
}

// The look by identity tells no stamp: `named` stays empty, and the writer looks at the name.
Answer WindowsHost::StillAt(intptr_t handle, const std::string& path, FileInfo& named) {
  named = {};
  uint64_t heldVolume, heldIndex, namedVolume, namedIndex;
  if (!IdentityOf(AsHandle(handle), heldVolume, heldIndex)) return Answer::Unknown;
  const HANDLE atName =
      CreateFileA(ToHost(path).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (atName == INVALID_HANDLE_VALUE) return Answer::No;
  const bool known = IdentityOf(atName, namedVolume, namedIndex);
  CloseHandle(atName);
  if (!known) return Answer::Unknown;
  return heldVolume == namedVolume && heldIndex == namedIndex ? Answer::Yes : Answer::No;
}

bool WindowsHost::WriteAtEnd(intptr_t handle, std::string_view bytes) {
  TakingTurns turn(AsHandle(handle));
  const bool written = WriteAll(AsHandle(handle), bytes, kEndOfFile);
  SetFilePointerEx(AsHandle(handle), LARGE_INTEGER{}, nullptr, FILE_END);  // as O_APPEND does
  return written;
}

// A device that keeps nothing to flush (ERROR_INVALID_FUNCTION) loses nothing by going on.
bool WindowsHost::Sync(intptr_t handle) {
  return FlushFileBuffers(AsHandle(handle)) != 0 || GetLastError() == ERROR_INVALID_FUNCTION;
}

// A new file takes the access its folder passes on, as the file it replaces did.
bool WindowsHost::TakeAccess(intptr_t /*handle*/, intptr_t /*model*/) { return true; }

// NTFS keeps a rename or a new name in its journal with the change; MoveFileEx is asked to
// write through where a replace must be on the disk when it returns.
void WindowsHost::SyncFolderOf(const std::string& /*path*/) {}

// Windows opens every name from its whole path; a call holds no folder.
void ForgetCallFolders() {}

}  // namespace Platform
