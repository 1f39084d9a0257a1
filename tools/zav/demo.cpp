// zav demo: a small drive on which the system works, to try the programs on: the root
// databank, a STATUS databank with a local ID and a few demo applications, their interface
// files with an entry each, and a message input file that the `Zav` interface reads, so
// that what `zav send` sends, `zav receive` takes and the window's spy shows.

#include <cstdio>

#include "commands.h"
#include "zav/host.h"
#include "zav/data.h"
#include "zav/file.h"

namespace ZavCli {

namespace {

const std::string kZav = "C:\\ZAV";
const std::string kTemp = kZav + "\\Temp";
const std::string kStatus = kZav + "\\STATUS";
const std::string kMessages = kZav + "\\Zav.interface.POF";

struct DemoApplication {
  std::string name, entry;
};
const DemoApplication kApplications[] = {
    {"Ledger", "SET SOURCE = 10.0.0.2\r\nDO book invoice 1043"},
    {"Mailer", "SET SOURCE = 10.0.0.3\r\nDO send the morning digest"},
};

void Write(const std::string& bank, const std::string& key, const std::string& value) {
  Data::SetValue(bank, key, value);
}

void MakeDrive() {
  Write(kRootDatabank, ZAV::kStatusKey, kStatus);
  Write(kRootDatabank, ZAV::kSettingsKey, kZav + "\\Settings");
  Write(kRootDatabank, ZAV::kMessageInputKey, kMessages);
  Write(kRootDatabank, ZAV::InterfaceKey("Zav"), kMessages);
  Write(kStatus, "Local ID", "10.0.0.1");
  Write(kStatus, "Pulse", "500");
  for (const auto& app : kApplications) {
    const std::string file = kZav + "\\" + app.name + ".interface.POF";
    Write(kRootDatabank, ZAV::InterfaceKey(app.name), file);
    Write(kStatus, app.name + " running", "No");
    Write(kStatus, app.name + " last login date", "07-05-2003");
    Write(kStatus, app.name + " last login time", "14:03:27");
    Write(kStatus, app.name + " path", kZav + "\\Apps\\" + app.name + ".EXE");
    Write(kStatus, app.name + " Author", "the ZAV demo");
    std::string path = file;
    File::WriteInterfaceEntry(path, app.entry);
  }
  Write(kZav + "\\Settings", "Priority", "Normal");
}

}  // namespace

Ending Demo(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(0, 1);
  // The folder stands for drive C: from before the first file operation.
  if (!rest.empty()) {
    const std::string problem = Platform::UseDriveFolder('C', Platform::ForTerminal(rest[0]));
    if (!problem.empty()) throw Failure{Ending::kInTheWay, rest[0] + ": " + problem};
  }
  for (const auto& drive : Platform::MappedDrives()) {
    if (drive.letter == 'C' && !drive.problem.empty()) {
      throw Failure{Ending::kInTheWay, "drive C: (" + drive.folder + "): " + drive.problem};
    }
  }
  if (Platform::Stat(kRootDatabank).exists) {
    throw Failure{Ending::kInTheWay, Platform::Explain(kRootDatabank, "already there") +
                                         "; the demo makes a new drive: name an empty folder"};
  }
  if (!Platform::MakeFolder(kTemp)) {
    throw Failure{Ending::kInTheWay, Platform::Explain(kTemp, Platform::FolderProblem(kTemp))};
  }
  // The programs' start-up finds the temporary folder here and records it in the root
  // databank as its first entry.
  Platform::SetEnv("ZAV", kTemp);
  MakeDrive();
  if (Data::Query(kRootDatabank, "Zav interface") != kMessages) {
    throw Failure{Ending::kInTheWay,
                  Platform::Explain(kRootDatabank, "the demo drive was not written")};
  }
  const std::string folder = Platform::HostPath("C:\\");
#ifdef _WIN32
  const std::string setDrive = "set ZAV_DRIVE_C=" + folder;
#else
  const std::string setDrive = "export ZAV_DRIVE_C=" + folder;
#endif
  if (json) {
    std::printf("{\"folder\": %s, \"drive\": \"C:\", \"messageInput\": %s}\n",
                Json(Platform::FromTerminal(folder).value_or(folder)).c_str(),
                Json(kMessages).c_str());
    return Ending::kDone;
  }
  std::printf(
      "A demo drive C: is ready in %s.\n"
      "Use it from this shell:\n"
      "  %s\n"
      "  zav send \"hello\"       # into %s\n"
      "  zav receive            # takes it again, as the application Zav\n"
      "  zav apps               # the demo applications\n"
      "  zav doctor             # what the programs will find\n"
      "Start Wrenview on it (same shell) and select \"Zav interface\" with \"View contens\"\n"
      "checked to see each message arrive:\n"
      "  wrenview\n",
      folder.c_str(), setDrive.c_str(), kMessages.c_str());
  return Ending::kDone;
}

}  // namespace ZavCli
