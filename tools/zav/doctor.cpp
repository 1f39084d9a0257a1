// zav doctor: looks at the drive as the system's programs will find it and says what stands in
// their way. It reads the root databank without the store, whose start-up would write to it,
// and judges leftovers by the rules the programs follow (zav/layout.h); only --fix changes
// anything, and only what loses nothing.

#include <cstdio>
#include <string_view>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "zav/leftovers.h"
#include "zav/root.h"

namespace ZavCli {

namespace {

class Report {
 public:
  explicit Report(bool json) : json_(json) {}
  void Ok(const std::string& what, const std::string& detail) { Add("ok", what, detail); }
  void Note(const std::string& what, const std::string& detail) { Add("note", what, detail); }
  void Fixed(const std::string& what, const std::string& detail) { Add("fixed", what, detail); }
  // Something others could turn against the programs: counted as a problem.
  void Warn(const std::string& what, const std::string& detail) {
    Add("warn", what, detail);
    ++problems_;
  }
  void Problem(const std::string& what, const std::string& detail) {
    Add("PROBLEM", what, detail);
    ++problems_;
  }
  Ending Finish() {
    if (json_) std::printf("%s]\n", first_ ? "[" : "\n");
    return problems_ ? Ending::kFoundWrong : Ending::kDone;
  }

 private:
  void Add(const std::string& status, const std::string& what, const std::string& detail) {
    if (json_) {
      std::printf("%s\n {\"status\": %s, \"check\": %s, \"detail\": %s}", first_ ? "[" : ",",
                  Json(status).c_str(), Json(what).c_str(), Json(detail).c_str());
    } else {
      PrintReport(status, what, detail);
    }
    first_ = false;
  }
  bool json_;
  bool first_ = true;
  int problems_ = 0;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Find(const Entries& entries, const std::string& key) {
  for (const auto& [k, v] : entries) {
    if (Text::SameText(k, key)) return v;
  }
  return {};
}

// The system path of a file that the root databank names, as the programs find it.
std::string Resolved(const std::string& value, const std::string& temp) {
  return Layout::PathOfName(value, Platform::ProgramFolder(), temp);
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

// Every user of the computer can write what stands at `path` (a folder or a file): any of them
// may plant a shared file there before the programs make it, or replace one.
void CheckExposure(const std::string& what, const std::string& path, Report& report) {
  const Platform::Exposure seen = Platform::ExposureOf(path);
  if (!seen.everyoneWrites) return;
  const std::string sticky =
      seen.ownersKeepNames ? " (each file stays its owner's, but any name not yet taken is anyone's)"
                           : "";
  report.Warn(what, Platform::Explain(path, "every user of this computer can write it" + sticky +
                                                ": another user may plant the shared files "
                                                "there; let only the system's users write it"));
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
    // A drive without a folder holds nothing anyone could plant.
    if (!drive.folder.empty()) CheckExposure(what, std::string(1, drive.letter) + ":\\", report);
    CheckFileSystem(std::string(1, drive.letter) + ":\\", report);
  }
}

// Where the programs' temporary folder comes from, in the order they look.
std::string TemporaryFolder(const Entries& root, Report& report) {
  const Layout::TemporaryFolder found = Layout::FindTemporaryFolder(
      Find(root, ZAV::kTemporaryPathKey),
      [](const char* variable) { return Platform::GetEnv(variable); }, Platform::ProgramFolder());
  const std::string& folder = found.folder;
  if (found.source == Layout::TemporarySource::kProgramFolder) {
    report.Problem("temporary folder", folder +
                                           ", the program folder: nothing names one, so shared "
                                           "state would land beside each program");
    return folder;
  }
  const std::string& variable = found.variable;
  const bool fromRoot = found.source == Layout::TemporarySource::kRootDatabank;
  const bool sessionDefault = !fromRoot && Platform::IsSessionDefault(variable);
  const std::string passedOver = fromRoot ? std::string() : Platform::PassedOverTemp(variable);
  const std::string source =
      fromRoot ? "the root databank's \"Temporary path\""
               : "the variable " + variable +
                     (!passedOver.empty()
                          ? " (it names " + passedOver +
                                ", which every user can write: the drive's own folder instead)"
                      : sessionDefault ? " (the session gives no TEMP or TMP on this drive C: "
                                         "the folder a Windows session would have there)"
                                       : "");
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
  CheckExposure("temporary folder", folder, report);
  return folder;
}

void CheckNamedFiles(const Entries& root, const std::string& temp, Report& report) {
  if (Find(root, "ZAVC PO Input").empty()) {
    report.Problem("\"ZAVC PO Input\"",
                   "missing: messages sent go nowhere (zav demo shows a "
                   "drive where messages flow)");
  }
  for (const auto& [key, value] : root) {
    if (!Layout::RootKeyNamesFile(key)) continue;
    const std::string path = Resolved(value, temp);
    const std::string what = Labelled(key);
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
    if (Platform::ExposureOf(path).link) {
      report.Warn(what, Platform::Explain(path, "a symbolic link: the programs write no shared "
                                                "file through a link; put the file itself there"));
    }
  }
}

void CheckStatus(const Entries& root, const std::string& temp, Report& report) {
  const std::string path =
      Resolved(Layout::StatusDatabankName(Find(root, ZAV::kStatusKey), temp), temp);
  CheckExposure("registry folder", path.substr(0, path.rfind('\\')), report);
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
  for (const auto& [key, value] : Data::ReadDatabankFile(path)) {
    const std::string application = Layout::RunningApplication(key);
    if (!application.empty()) report.Note("running flag", application + " = " + value);
  }
}

// The databank or interface file a leftover in the temporary folder was made from, if the
// root databank names it.
std::string OwnerOf(const std::string& leftover, const Entries& root, const std::string& temp) {
  if (Layout::IsLeftoverOf(leftover, kRootDatabank)) return kRootDatabank;
  for (const auto& [key, value] : root) {
    if (!value.empty() && Layout::IsLeftoverOf(leftover, value)) return Resolved(value, temp);
  }
  return {};
}

// Entries waiting in a leftover: entry lines of a databank, entries of an interface file.
int Waiting(const std::string& path, bool bank) {
  int count = 0;
  Platform::ReadLines(path, [&](std::string_view line) {
    if (bank ? !Layout::KeyOfLine(line).empty() : Layout::IsSeparatorLine(line)) ++count;
  });
  return count;
}

// Whether the databank lacks an entry that its swap file would give back.
bool Lacking(const std::string& swap, const std::string& bank) {
  Layout::SwapRestore restore;
  Platform::ReadLines(bank, [&](std::string_view line) { restore.Held(line); });
  bool lacking = false;
  Platform::ReadLines(swap, [&](std::string_view line) { lacking |= restore.Restores(line); });
  return lacking;
}

struct Found {
  std::string path, owner;
  Layout::Kind kind;
  Layout::Leftover seen;
  Layout::Recovery recovery = Layout::Recovery::kLeave;
};

// Looks at a leftover again, `waited` seconds after the first look.
void Look(Found& found, double waited) {
  found.seen = Data::Examine(found.path, Platform::SecondsSinceEpoch(), waited);
  found.recovery = Layout::RecoveryOf(found.seen);
}

// Whether the next program could still judge the leftover otherwise: it is there, not held by
// a living program, and not yet past its time.
bool Undecided(const Found& found) {
  return found.seen.kind != Layout::Kind::kOther && found.recovery == Layout::Recovery::kLeave &&
         found.seen.holder != Layout::Holder::kAlive;
}

// With --fix the leftovers are waited on as a program that meets them waits: a swap file goes
// back only once it has stood through the time-out, a swap copy once it is old enough.
void AwaitDecisions(std::vector<Found>& found) {
  const double start = Platform::MonotonicSeconds();
  for (;;) {
    const double waited = Platform::MonotonicSeconds() - start;
    bool undecided = false;
    for (Found& one : found) {
      if (!Undecided(one)) continue;
      Look(one, waited);
      undecided = undecided || Undecided(one);
    }
    // Past this, only a file that keeps changing is undecided: its program is at work.
    if (!undecided || waited > Layout::kStaleAfterSeconds + 2) return;
    Platform::Yield(100);
  }
}

// What the next program that meets the leftover does with it, as the library's rules say.
std::string Fate(const Found& found) {
  const bool bank = found.kind == Layout::Kind::kSwapFile;
  const std::string meets = bank ? "a write of its databank" : "a removal of its top entry";
  switch (found.recovery) {
    case Layout::Recovery::kRemove:
      return meets + " removes it: " +
             (found.seen.link ? "it is a symbolic link, which no program follows or brings back"
              : found.seen.holder == Layout::Holder::kDead ? "the program that made it died"
                                                           : "it is empty");
    case Layout::Recovery::kRestore:
      return meets + " brings it back";
    case Layout::Recovery::kLeave:
      break;
  }
  if (found.seen.holder == Layout::Holder::kAlive) return "a living program holds it";
  const std::string seconds = std::to_string(static_cast<int>(Layout::kStaleAfterSeconds)) + " s";
  return bank ? meets + " waits up to " + seconds + " for it to go, then brings it back"
              : meets + " brings it back once it is older than " + seconds;
}

// Does what the next program would, as far as it loses nothing here: a removal, a put-back in
// place of a missing file, the removal of a swap file whose every entry the databank holds.
// Bringing entries back into a file that stands is left to the programs, which do it as they
// write. Returns what was done, or empty.
std::string Fix(const Found& found) {
  if (found.recovery == Layout::Recovery::kRemove) {
    return Data::RemoveLeftover(found.path, found.seen) ? "removed" : "";
  }
  if (found.recovery != Layout::Recovery::kRestore || found.owner.empty()) return {};
  // An interface file's entries are weighed against a swap copy's by the removal that brings
  // it back, which holds the file while it does: here a swap copy counts as lacking.
  const bool stands = Platform::Stat(found.owner).exists;
  const bool lacking = found.kind != Layout::Kind::kSwapFile || Lacking(found.path, found.owner);
  switch (Layout::RestoreStepOf(stands, lacking)) {
    case Layout::RestoreStep::kPutBack:
      return Data::PutBack(found.path, found.owner) ? "put back in its place" : "";
    case Layout::RestoreStep::kDiscard:
      return Data::Discard(found.path) ? "removed, the databank holds every entry" : "";
    case Layout::RestoreStep::kAppendLacking:
      break;
  }
  return {};
}

void CheckLeftovers(const Entries& root, const std::string& temp, bool fix, Report& report) {
  std::vector<Found> found;
  for (const std::string& name : Platform::FilesIn(temp)) {
    const Layout::Parsed parsed = Layout::Parse(name);
    if (parsed.kind != Layout::Kind::kSwapFile && parsed.kind != Layout::Kind::kSwapCopy) continue;
    Found one{temp + "\\" + name, OwnerOf(name, root, temp), parsed.kind, {}};
    Look(one, 0);
    found.push_back(one);
  }
  if (fix) AwaitDecisions(found);
  const int64_t now = Platform::SecondsSinceEpoch();
  for (const Found& one : found) {
    const bool bank = one.kind == Layout::Kind::kSwapFile;
    const Platform::FileInfo info = Platform::Stat(one.path);
    if (!info.exists) continue;  // gone meanwhile: its program finished
    // What a symbolic link points to is not the system's: nothing of it is read or shown.
    const std::string held = info.link ? "a symbolic link"
                                       : std::to_string(now - info.modified) + " s old, " +
                                             std::to_string(Waiting(one.path, bank)) +
                                             (bank ? " entries" : " entries waiting");
    const std::string detail =
        one.path + ": " + held +
        (one.owner.empty() ? ", of no file the root databank names" : ", of " + one.owner);
    const std::string what = bank ? "swap file" : "swap copy";
    const std::string fixed = fix ? Fix(one) : std::string();
    if (!fixed.empty()) {
      report.Fixed(what, detail + ": " + fixed);
    } else if (one.seen.holder == Layout::Holder::kAlive) {
      report.Note(what, detail + ": " + Fate(one));
    } else {
      report.Problem(what, detail + ": " + Fate(one) +
                               (fix ? "" : " (zav doctor --fix does what loses nothing now)"));
    }
  }
}

}  // namespace

Ending Doctor(Arguments& args) {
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
  const auto entries = Data::ReadRootDatabank();
  const std::string temp = TemporaryFolder(entries, report);
  CheckNamedFiles(entries, temp, report);
  CheckStatus(entries, temp, report);
  CheckLeftovers(entries, temp, fix, report);
  return report.Finish();
}

}  // namespace ZavCli
