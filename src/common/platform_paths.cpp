// Paths, drives and command-line texts shared by both host files of the platform layer.

#include "common/platform_paths.h"

#include "common/platform_host.h"
#include "zav/text.h"

namespace Platform::Paths {

namespace {

// Tells the user, once, of each drive whose folder cannot serve.
void ReportDriveProblems(const std::vector<Drive>& drives) {
  for (const auto& drive : drives) {
    if (drive.problem.empty()) continue;
    const std::string letter = std::string(1, drive.letter) + ":\\";
    // With neither a folder nor a variable there is no origin to name, so the message gives only
    // the letter and the problem.
    if (drive.folder.empty() && drive.variable.empty()) {
      ShowMessage("ZAV drives", letter + " has no folder: " + drive.problem);
      continue;
    }
    const std::string origin =
        drive.variable.empty() ? "the default folder" : "named by " + drive.variable;
    ShowMessage("ZAV drives", letter + " (" + (drive.folder.empty() ? "no folder" : drive.folder) +
                                  ", " + origin + "): " + drive.problem);
  }
}

// The process's one drive set-up. `drives` keeps each drive the host listed, problems included,
// while `table` holds just those with a folder, which is what path lookups need.
struct DriveSetUp {
  DriveTable table;
  std::vector<Drive> drives;
  bool built = false;
};

// Hands out the state without reading the host, so UseDriveFolder can look at `built` without
// setting it.
DriveSetUp& SetUp() {
  static DriveSetUp setUp;
  return setUp;
}

// Read at first use, not during static initialisation, so that a process can set the
// variables before its first file operation. Problems are told once the table stands, so that
// a message box that looks at files finds the drives.
DriveSetUp& BuiltSetUp() {
  DriveSetUp& setUp = SetUp();
  if (!setUp.built) {
    // Set before the work: a message box that looks at files comes back here while the problems
    // are being reported, and a flag set later would read and report again.
    setUp.built = true;
    setUp.drives = CurrentHost().ReadDrives();
    for (const auto& drive : setUp.drives) {
      if (!drive.folder.empty()) setUp.table[drive.letter] = drive.folder;
    }
    ReportDriveProblems(setUp.drives);
  }
  return setUp;
}

// Windows drops trailing blanks and dots from each name of a path.
std::string WindowsName(std::string name) {
  // Both consist of dots alone, so the loop below would empty them and AddNames could no longer
  // tell ".." from nothing.
  if (name == "." || name == "..") return name;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void AddNames(std::string_view rest, std::vector<std::string>& names) {
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    // Leading, doubled and trailing separators give empty names, which are dropped. "\a\\b. \..\c"
    // adds "a", then "b", which ".." takes away, then "c".
    const std::string name = WindowsName(std::string(rest.substr(start, end - start)));
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
}

// Splits a command line into words; double quotes group words with blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote starts a word even when nothing stands inside, so "" passes an empty argument.
      inWord = true;
    } else if (c == ' ' && !quoted) {
      // Runs of blanks end one word and add no empty ones.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::optional<std::string> ProgramFile(const std::string& program,
                                       const NormalFileLookup& normalFile) {
  if (auto file = normalFile(program)) return file;
  // The test uses an upper-case copy, but the cut is made on the name as given, which keeps its
  // case: "Tool.exe" is tried as "Tool".
  if (Text::EndsWith(Text::Upper(program), ".EXE")) {
    return normalFile(program.substr(0, program.size() - 4));
  }
  return std::nullopt;
}

}  // namespace

const DriveTable& Drives() { return BuiltSetUp().table; }

WindowsPath Parse(const std::string& path) {
  WindowsPath parsed;
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    parsed.kind = WindowsPath::Kind::Drive;
    parsed.drive = Text::UpperChar(path[0]);
    rest.remove_prefix(2);
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // Tested before the single separator, since a network path also begins with one and would pass
    // as Rooted.
    parsed.kind = WindowsPath::Kind::Network;
  } else if (!path.empty() && IsSeparator(path[0])) {
    parsed.kind = WindowsPath::Kind::Rooted;
  }
  AddNames(rest, parsed.names);
  return parsed;
}

DriveMatch DriveHolding(const DriveTable& drives, std::string_view hostPath, char separator,
                        bool ignoreCase) {
  DriveMatch best;
  for (const auto& [letter, folder] : drives) {
    // Only a longer folder replaces the best so far; of two drives with the same folder, the lower
    // letter wins by the map's order.
    if (folder.empty() || folder == "/" || folder.size() <= best.length) continue;
    if (hostPath.size() < folder.size()) continue;
    const std::string_view head = hostPath.substr(0, folder.size());
    const bool same = ignoreCase ? Text::EqualNoCase(head, folder) : head == folder;
    // The folder must end where a name ends: "/srv/data" holds "/srv/data/x" (length 9) but not
    // "/srv/database". The size check above keeps the index in range.
    const bool whole = hostPath.size() == folder.size() || hostPath[folder.size()] == separator;
    if (same && whole) best = {letter, folder.size()};
  }
  return best;
}

std::string JoinNames(std::string folder, const std::vector<std::string>& names, char separator) {
  for (const auto& name : names) {
    // A folder that already ends in the separator, such as "/", gets no second one.
    if (folder.empty() || folder.back() != separator) folder.push_back(separator);
    folder += name;
  }
  // A bare drive ("D:") would name that drive's current folder, not its root.
  if (folder.size() == 2 && folder[1] == ':') folder.push_back(separator);
  return folder;
}

std::optional<ProgramCall> ReadCommandLine(const std::string& commandLine,
                                           const NormalFileLookup& normalFile) {
  const std::string line = Text::Trim(commandLine);
  if (line.empty()) return std::nullopt;
  ProgramCall call;
  if (auto file = ProgramFile(line, normalFile)) {
    call.hostFile = *file;
    call.words.push_back(line);
    call.wholeLine = true;
    return call;
  }
  call.words = Words(line);
  if (call.words.empty()) return std::nullopt;
  auto file = ProgramFile(call.words[0], normalFile);
  if (!file) return std::nullopt;
  // The file may lack the ".EXE" that words[0] still carries, so the program sees itself under the
  // name the caller used.
  call.hostFile = *file;
  return call;
}

}  // namespace Platform::Paths

namespace Platform {

// Returns a copy; the first call may read the drives and show their problems.
std::vector<Drive> MappedDrives() { return Paths::BuiltSetUp().drives; }

bool DrivesUsable() {
  for (const Drive& drive : MappedDrives()) {
    if (!drive.problem.empty()) return false;
  }
  return true;
}

std::string UseDriveFolder(char letter, const std::string& hostFolder) {
  // Once built, the table is never read again, so a folder named now would not reach path lookups.
  // Going through BuiltSetUp here would build it and refuse even the first call.
  if (Paths::SetUp().built) return "the drives are already in use";
  return CurrentHost().UseDriveFolder(letter, hostFolder);
}

}  // namespace Platform
