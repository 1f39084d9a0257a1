// zav doctor: looks at the drive as the system's programs will find it and says what stands in
// their way. It reads the root databank itself rather than through the store, whose start-up
// would write to it; only --fix changes anything, and only what loses nothing.

#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/root.h"

namespace Zav {

namespace {

class Report {
 public:
  explicit Report(bool json) : json_(json) {}
  void Ok(const std::string& what, const std::string& detail) { Add("ok", what, detail); }
  void Note(const std::string& what, const std::string& detail) { Add("note", what, detail); }
  void Fixed(const std::string& what, const std::string& detail) { Add("fixed", what, detail); }
  void Problem(const std::string& what, const std::string& detail) {
    Add("PROBLEM", what, detail);
    ++problems_;
  }
  int Finish() {
    if (json_) std::printf("%s]\n", first_ ? "[" : "\n");
    return problems_ ? Cli::kNothing : Cli::kDone;
  }

 private:
  void Add(const std::string& status, const std::string& what, const std::string& detail) {
    if (json_) {
      std::printf("%s\n {\"status\": %s, \"check\": %s, \"detail\": %s}", first_ ? "[" : ",",
                  Json(status).c_str(), Json(what).c_str(), Json(detail).c_str());
    } else {
      PrintRecord({status, what, detail});
    }
    first_ = false;
  }
  bool json_;
  bool first_ = true;
  int problems_ = 0;
};

// A databank's entries as readers see them (the first line of each key), read without the
// store.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::map<std::string, bool> seen;
  Platform::ReadLines(path, [&](std::string_view line) {
    const std::string key = Data::KeyOfLine(line);
    if (key.empty() || !seen.emplace(Text::Upper(key), true).second) return;
    entries.emplace_back(key, Data::ValueOfLine(line));
  });
  return entries;
}

std::string Find(const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& key) {
  for (const auto& [k, v] : entries) {
    if (Text::SameText(k, key)) return v;
  }
  return {};
}

// A value without a drive names a file in the program folder, as the store and the interface
// files resolve it.
std::string Resolved(const std::string& value) {
  if (value.find(':') != std::string::npos) return value;
  return Platform::ProgramFolder() + "\\" + value;
}

char DriveOf(const std::string& path) {
  return path.size() > 1 && path[1] == ':' ? Text::UpperChar(path[0]) : 0;
}

// Whether the drive's file system can carry the programs of several computers, and what to
// change where it cannot.
void CheckFileSystem(const std::string& folder, Report& report) {
  const Platform::FileSystemSeen fs = Platform::FileSystemOf(folder);
  if (!fs.found) return;
  const std::string what = "file system " + folder.substr(0, 2);
  const std::string detail = fs.kind + " (" + fs.source + "), " +
                             (fs.network ? "shared over a network" : "local") + ", " + fs.locks;
  if (fs.problem.empty()) {
    report.Ok(what, detail);
  } else {
    report.Problem(what, detail + ": " + fs.problem);
  }
}

void CheckDrives(Report& report) {
  for (const Platform::Drive& drive : Platform::MappedDrives()) {
    const std::string what = std::string("drive ") + drive.letter + ":";
    const std::string detail =
        (drive.folder.empty() ? "no folder" : drive.folder) +
        (drive.variable.empty() ? std::string(" (default)") : " (" + drive.variable + ")");
    if (drive.problem.empty()) {
      report.Ok(what, detail);
    } else {
      report.Problem(what, detail + ": " + drive.problem);
    }
    CheckFileSystem(std::string(1, drive.letter) + ":\\", report);
  }
}

// Where the programs' temporary folder comes from, in the order they look.
std::string TemporaryFolder(const std::vector<std::pair<std::string, std::string>>& root,
                            Report& report) {
  std::string folder = Find(root, ZAV::kTemporaryPathKey);
  std::string source = "the root databank's \"Temporary path\"";
  bool sessionDefault = false;
  for (const char* variable : {"ZAV", "TEMP", "TMP"}) {
    if (!folder.empty()) break;
    folder = Platform::GetEnv(variable);
    sessionDefault = Platform::IsSessionDefault(variable);
    source = std::string("the variable ") + variable +
             (sessionDefault ? " (the session gives no TEMP or TMP on this drive C: the "
                               "folder a Windows session would have there)"
                             : "");
  }
  if (folder.empty()) {
    report.Problem("temporary folder", Platform::ProgramFolder() +
                                           ", the program folder: nothing names one, so shared "
                                           "state would land beside each program");
    return Platform::ProgramFolder();
  }
  const std::string problem = Platform::FolderProblem(folder);
  if (!problem.empty() && sessionDefault &&
      Platform::FolderProblem(folder.substr(0, folder.rfind('\\') + 1)).empty()) {
    report.Note("temporary folder", folder + ", from " + source +
                                        ": not there yet, made by the first program that writes");
  } else if (!problem.empty()) {
    report.Problem("temporary folder", Platform::Explain(folder, problem) + ", from " + source);
  } else {
    report.Ok("temporary folder", folder + ", from " + source);
  }
  return folder;
}

bool IsFileKey(const std::string& key) {
  return Text::SameText(key, ZAV::kStatusKey) || Text::SameText(key, ZAV::kSettingsKey) ||
         Text::SameText(key, ZAV::kMessageInputKey) || Text::ContainsNoCase(key, "interface") ||
         Text::ContainsNoCase(key, "outbox");
}

void CheckNamedFiles(const std::vector<std::pair<std::string, std::string>>& root,
                     const std::string& temp, Report& report) {
  if (Find(root, "ZAVC PO Input").empty()) {
    report.Problem("\"ZAVC PO Input\"",
                   "missing: messages sent go nowhere (zav demo shows a "
                   "drive where messages flow)");
  }
  for (const auto& [key, value] : root) {
    if (!IsFileKey(key)) continue;
    const std::string path = Resolved(value);
    const std::string what = "\"" + key + "\"";
    const Platform::FileInfo info = Platform::Stat(path);
    const std::string problem = Platform::AccessProblem(path, Platform::Access::Write);
    if (!problem.empty()) {
      report.Problem(what, Platform::Explain(path, problem));
    } else if (DriveOf(path) != DriveOf(temp)) {
      report.Problem(what, path + " is not on the drive of the temporary folder " + temp +
                               ": rebuilding it moves it there, and a move between drives "
                               "fails");
    } else {
      report.Ok(what, path + (info.exists ? ", " + std::to_string(info.length) + " bytes"
                                          : ", not there yet (made by the first write)"));
    }
  }
}

void CheckStatus(const std::vector<std::pair<std::string, std::string>>& root,
                 const std::string& temp, Report& report) {
  std::string status = Find(root, ZAV::kStatusKey);
  if (status.empty()) status = temp + "\\STATUS";
  const std::string path = Resolved(status);
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists) {
    report.Note("STATUS databank", path + " is not there yet (made when a program registers)");
    return;
  }
  const std::string size = std::to_string(info.length) + " of " + std::to_string(kStatusLimit) +
                           " bytes before programs start Mendra to shorten it";
  if (info.length > kStatusLimit) {
    report.Problem("STATUS size",
                   path + ": " + size +
                       "; next: run mendra, which drops the lines no program reads; when it can "
                       "drop nothing, remove the entries of applications no longer in use "
                       "(zav apps lists them, zav rm STATUS KEY removes one)");
  } else {
    report.Ok("STATUS size", path + ": " + size);
  }
  for (const auto& [key, value] : Entries(path)) {
    if (key.size() > 8 && Text::EqualNoCase(key.substr(key.size() - 8), " running")) {
      report.Note("running flag", key.substr(0, key.size() - 8) + " = " + value);
    }
  }
}

// The databank or interface file a leftover swap file was made from, if the root databank
// names it. Swap files: MEB.<folder>.<file>.TMP; swap copies: VOK.<file>.<n>.<n>.TMP.
std::string OwnerOf(const std::string& swap,
                    const std::vector<std::pair<std::string, std::string>>& root) {
  const bool bank = Text::StartsWith(Text::Upper(swap), "MEB.");
  if (bank && Text::EqualNoCase(swap, "MEB.Root.FileLoc.TMP")) return kRootDatabank;
  for (const auto& [key, value] : root) {
    const std::string path = Resolved(value);
    const size_t slash = path.rfind('\\');
    const std::string file = path.substr(slash + 1);
    const std::string folder = path.substr(0, slash);
    const std::string parent = folder.substr(folder.rfind('\\') + 1);
    const std::string head = bank ? "MEB." + parent + "." + file + ".TMP" : "VOK." + file + ".";
    if (bank ? Text::EqualNoCase(swap, head)
             : Text::StartsWith(Text::Upper(swap), Text::Upper(head))) {
      return path;
    }
  }
  return {};
}

// Entries waiting in a leftover: entry lines of a databank, entries of an interface file.
int Waiting(const std::string& path, bool bank) {
  int count = 0;
  Platform::ReadLines(path, [&](std::string_view line) {
    if (bank ? !Data::KeyOfLine(line).empty() : Text::StartsWith(line, "---")) ++count;
  });
  return count;
}

// True when every entry of the swap file stands in the databank with the same value: the
// rebuild had finished and only the swap file's removal was missed.
bool HeldByDatabank(const std::string& swap, const std::string& bank) {
  const auto kept = Entries(bank);
  for (const auto& [key, value] : Entries(swap)) {
    if (!value.empty() && Find(kept, key) != value) return false;
  }
  return true;
}

void CheckLeftovers(const std::vector<std::pair<std::string, std::string>>& root,
                    const std::string& temp, bool fix, Report& report) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const std::string& name : Platform::FilesIn(temp)) {
    const std::string upper = Text::Upper(name);
    const bool bank = Text::StartsWith(upper, "MEB.");
    if (!(bank || Text::StartsWith(upper, "VOK.")) || !Text::EndsWith(upper, ".TMP")) continue;
    const std::string path = temp + "\\" + name;
    const Platform::FileInfo info = Platform::Stat(path);
    const std::string owner = OwnerOf(name, root);
    const std::string detail =
        path + ": " + std::to_string(now - info.modified) + " s old, " +
        std::to_string(Waiting(path, bank)) + (bank ? " entries" : " entries waiting") +
        (owner.empty() ? ", of no file the root databank names" : ", of " + owner);
    const std::string what = bank ? "swap file" : "swap copy";
    if (fix && !owner.empty() && !Platform::Stat(owner).exists &&
        Platform::RenameFile(path, owner)) {
      report.Fixed(what, detail + ": put back in its place");
    } else if (fix && bank && !owner.empty() && HeldByDatabank(path, owner) &&
               Platform::DeleteFile(path)) {
      report.Fixed(what, detail + ": removed, the databank holds every entry");
    } else {
      report.Problem(what, detail + (fix ? ": left alone, it holds entries found nowhere else"
                                         : " (zav doctor --fix puts back what is safe)"));
    }
  }
}

}  // namespace

int Doctor(Arguments& args) {
  const bool json = args.Flag("--json");
  const bool fix = args.Flag("--fix");
  args.Rest(0, 0);
  Platform::SetLookOnly(!fix);
  Report report(json);
  CheckDrives(report);
  const Platform::FileInfo root = Platform::Stat(kRootDatabank);
  if (!root.exists) {
    const std::string problem = Platform::AccessProblem(kRootDatabank, Platform::Access::Read);
    report.Problem("root databank",
                   Platform::Explain(kRootDatabank, problem) + " (zav demo makes a working drive)");
    // A rebuild of the root databank that was cut short leaves it only as its swap file.
    CheckLeftovers({}, TemporaryFolder({}, report), fix, report);
    return report.Finish();
  }
  report.Ok("root databank", kRootDatabank + ", " + std::to_string(root.length) + " bytes");
  const auto entries = Entries(kRootDatabank);
  const std::string temp = TemporaryFolder(entries, report);
  CheckNamedFiles(entries, temp, report);
  CheckStatus(entries, temp, report);
  CheckLeftovers(entries, temp, fix, report);
  return report.Finish();
}

}  // namespace Zav
