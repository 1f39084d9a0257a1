// zav log: the activity logs that the modules keep in a program's folder.

#include <cstdio>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/status.h"

namespace ZavCli {

namespace {

// These names and their order make up the listing; a log given as an operand is not checked
// against them.
const char* const kLogs[] = {"Database_IO.log", "VOK_use.log", "Console_use.log", "STATUS.log"};

// The folder of a registered application's program, or this program's folder.
std::string LogFolder(const std::optional<std::string>& app) {
  // Without --app no databank is consulted, so this way works without a root databank.
  if (!app) return Platform::ProgramFolder();
  if (!Platform::Stat(kRootDatabank).exists) RequireAccess(kRootDatabank, false);
  STATUS::LocateStatusDatabank();
  const std::string path = STATUS::GetRunPath(*app);
  // An empty path is taken to mean that the application never registered.
  if (path.empty()) throw Failure{Ending::kInTheWay, "[" + *app + "] has not registered: no path"};
  // "C:\ZAV\Zav.exe" gives "C:\ZAV"; Log adds the backslash itself.
  return path.substr(0, path.rfind('\\'));
}

}  // namespace

Ending Log(Arguments& args) {
  const bool json = args.Flag("--json");
  const bool follow = args.Flag("--follow");
  const auto app = args.Option("--app");
  const auto rest = args.Rest(0, 1);
  const std::string folder = LogFolder(app);
  if (rest.empty()) {
    // Decides the comma before each further JSON object and, after the loop, whether anything was
    // found.
    bool any = false;
    if (json) std::printf("[");
    for (const char* name : kLogs) {
      const std::string path = folder + "\\" + name;
      const Platform::FileInfo info = Platform::Stat(path);
      if (!info.exists) continue;
      if (json) {
        std::printf("%s\n {\"name\": %s, \"size\": %lld, \"modified\": %s, \"path\": %s}",
                    any ? "," : "", Json(name).c_str(), static_cast<long long>(info.length),
                    Json(Platform::IsoDateTime(info.modified)).c_str(), Json(path).c_str());
      } else {
        PrintRecord(
            {name, std::to_string(info.length), Platform::GeneralDateTime(info.modified), path});
      }
      any = true;
    }
    // Closes the array before the failure below is thrown, so a folder without logs still prints a
    // complete "[]".
    if (json) std::printf("%s]\n", any ? "\n" : "");
    if (!any) {
      throw Failure{Ending::kNothingToShow,
                    Platform::Explain(folder, "no log here") +
                        " (a program writes its logs beside itself once it turns logging on; "
                        "--app NAME looks beside a registered program)"};
    }
    return Ending::kDone;
  }
  std::string path = rest[0];
  // A bare name is sought in the folder: STATUS becomes STATUS.log there, while a name with a dot
  // stays as typed.
  if (path.find_first_of(":/\\") == std::string::npos) {
    path = folder + "\\" + path + (path.find('.') == std::string::npos ? ".log" : "");
  } else if (path.find(':') == std::string::npos) {
    // Has a slash or backslash but no drive letter; a path with a colon is used as given.
    path = Platform::WindowsPath(path);
  }
  // Skipped with --follow, so a log that is not there yet does not end the command here.
  if (!follow) RequireAccess(path, false);
  // Offset of the first byte not yet printed.
  int64_t printed = 0;
  for (;;) {
    const int64_t length = Platform::Stat(path).length;
    if (length < printed) printed = 0;  // reset or rotated: start again from the top
    if (length > printed) {
      const std::string bytes = Platform::ReadFileFrom(path, printed);
      if (json) {  // one object for each piece read: the whole log, then each addition
        std::printf("{\"path\": %s, \"text\": %s}\n", Json(path).c_str(), Json(bytes).c_str());
      } else {
        PrintText(bytes);
      }
      // Into a pipe, stdout is buffered in blocks, and a reader would see additions late.
      std::fflush(stdout);
      // Counts the bytes read, not `length`: if the log grew from 100 to 130 between the two calls
      // and 130 came back, the next read must start at 130.
      printed += static_cast<int64_t>(bytes.size());
    }
    if (!follow) {
      if (json && printed == 0) {  // an empty log is still one object
        std::printf("{\"path\": %s, \"text\": \"\"}\n", Json(path).c_str());
      }
      return Ending::kDone;
    }
    // About four looks a second.
    Platform::Yield(250);
  }
}

}  // namespace ZavCli
