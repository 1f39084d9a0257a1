#pragma once

// Path and command-line handling that both host files share: the drive table (read once
// through the host), taking a Windows path apart, finding the drive whose folder holds a host
// path, and reading the program part of a command line. Not for use above the layer.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Paths {

// A path in Windows form, taken apart. "\" and "/" both separate; "." and ".." are resolved
// (".." never climbs above the start), and each name loses its trailing blanks and dots, as
// Windows drops them.
struct WindowsPath {
  enum class Kind { Drive, Rooted, Relative, Network };
  Kind kind = Kind::Relative;
  char drive = 0;  // upper case, for Kind::Drive ("C:\x" and "C:x" alike)
  std::vector<std::string> names;
};
WindowsPath Parse(const std::string& path);

// A NUL byte ends a name for every host call, so a path that holds one would name a shorter
// path ("C:\Data\Bank<NUL>.bak" the file "C:\Data\Bank"). Such a path names no file at all.
inline bool HasNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

// Drive letters (upper case) and the host folders that stand for them, without a trailing
// separator.
using DriveTable = std::map<char, std::string>;

// The drives the host reads from its environment, read at the first file operation and kept
// (drive folders do not change while the program runs).
const DriveTable& Drives();

// The drive whose folder holds a host path (the longest folder wins) and how many characters
// of the path that folder takes; letter 0 when no folder holds it. Drives whose folder is
// empty or the host's root ("/") hold nothing here.
struct DriveMatch {
  char letter = 0;
  size_t length = 0;
};
DriveMatch DriveHolding(const DriveTable& drives, std::string_view hostPath, char separator,
                        bool ignoreCase);

// A host folder and names below it, joined by the host's separator.
std::string JoinNames(std::string folder, const std::vector<std::string>& names, char separator);

// What a command line asks to start.
struct ProgramCall {
  std::string hostFile;            // the program's file on the host
  std::vector<std::string> words;  // the program as named, then its arguments, quotes removed
  bool wholeLine = false;          // the whole text named the program (a path with blanks)
};

// The host file of a normal file named in Windows form, if there is one.
using NormalFileLookup = std::function<std::optional<std::string>(const std::string& path)>;

// Reads a command line: a path with blanks may stand unquoted, so the whole trimmed text is
// tried as the program first; otherwise the first word is. When a program named with ".EXE"
// (any case) does not exist, the name without the extension is tried.
std::optional<ProgramCall> ReadCommandLine(const std::string& commandLine,
                                           const NormalFileLookup& normalFile);

}  // namespace Platform::Paths
