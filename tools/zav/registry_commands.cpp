// zav apps, pulse and local-id: the STATUS registry.

#include <cstdio>
#include <map>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/status.h"

namespace ZavCli {

namespace {

// Locates the STATUS databank as every program does, but without the size check: a command
// that only looks must not start a repair and wait for it.
std::string StatusBank() {
  STATUS::LocateStatusDatabank();
  return STATUS::StatusDatabankPath();
}

// The STATUS databank for a command that reads it. A root databank or STATUS databank that is
// not there is a file in the way, as a missing databank is to every command.
std::string ExistingStatusBank() {
  // This check comes before StatusBank() so that a missing root databank ends the command here,
  // with its own message, before anything tries to locate the STATUS databank through it.
  if (!Platform::Stat(kRootDatabank).exists) {
    throw Failure{Ending::kInTheWay,
                  "nothing has registered: " + Platform::Explain(kRootDatabank, "not there") +
                      " (zav demo makes a working drive)"};
  }
  const std::string bank = StatusBank();
  // The resolved path serves the file checks and messages, while the returned `bank` is what
  // callers hand to the Data functions.
  const std::string path = Data::ResolveDatabankPath(bank);
  if (!Platform::Stat(path).exists) {
    throw Failure{Ending::kInTheWay, "nothing has registered: the STATUS databank " +
                                         Platform::Explain(path, "not there yet") +
                                         " (programs make it when they first register)"};
  }
  // The second argument is false because callers only read; Pulse passes true when it is about to
  // write.
  RequireAccess(path, false);
  return bank;
}

// One row of the listing. The login fields stay empty and `running` stays false until a matching
// entry is found, so an application with only a path key still gets a complete row.
struct Application {
  std::string name, path, date, time;
  bool running = false;
  std::vector<std::pair<std::string, std::string>> information;
};

// Every application that registered (its path key), with what the registry holds about it;
// each key as readers see it, the first line of the key.
std::vector<Application> Applications(const std::string& bank) {
  // Entries are collected first and matched afterwards, because an application's other keys may
  // stand before its path key.
  std::vector<std::pair<std::string, std::string>> entries;
  std::map<std::string, bool> seen;
  Data::ForEachEntry(bank, [&](int32_t, std::string_view key, std::string_view value) {
    if (key.empty() || value.empty()) return;
    // Keys differing only in case count as one, and the first with a value wins: after "Editor
    // Path", a later "EDITOR PATH" is dropped. Entries with an empty value never reach `seen`, so
    // they do not hide a later one that has a value.
    if (seen.emplace(Text::Upper(key), true).second) entries.emplace_back(key, value);
  });
  std::vector<Application> apps;
  for (const auto& [key, value] : entries) {
    // The suffix " path" is five characters long, and the strict comparison demands a name before
    // it: "Editor Path" gives "Editor", while " path" alone gives nothing.
    if (key.size() > 5 && Text::EqualNoCase(key.substr(key.size() - 5), " path")) {
      apps.push_back({key.substr(0, key.size() - 5), value, "", "", false, {}});
    }
  }
  for (Application& app : apps) {
    for (const auto& [key, value] : entries) {
      // Something must follow the name and its space: for "Editor" the key needs at least eight
      // characters.
      if (key.size() <= app.name.size() + 1 ||
          !Text::EqualNoCase(key.substr(0, app.name.size() + 1), app.name + " ")) {
        continue;
      }
      // `rest` keeps the leading space, so "Editor running" leaves " running"; substr(1) below
      // drops it for the information names.
      const std::string rest = key.substr(app.name.size());
      if (Text::EqualNoCase(rest, " running")) {
        app.running = Text::SameText(value, "YES");
      } else if (Text::EqualNoCase(rest, " last login date")) {
        app.date = value;
      } else if (Text::EqualNoCase(rest, " last login time")) {
        app.time = value;
      } else if (!Text::EqualNoCase(rest, " path")) {
        app.information.emplace_back(rest.substr(1), value);
      }
    }
  }
  return apps;
}

}  // namespace

Ending Apps(Arguments& args) {
  const bool json = args.Flag("--json");
  args.Rest(0, 0);
  const std::string bank = ExistingStatusBank();
  const auto apps = Applications(bank);
  if (json) std::printf("[");
  for (size_t i = 0; i < apps.size(); ++i) {
    const Application& app = apps[i];
    // Trimming removes the joining space when the date, the time or both are missing, so no login
    // at all gives an empty text.
    const std::string login = Text::Trim(app.date + " " + app.time);
    std::string information;
    if (json) {
      for (const auto& [name, value] : app.information) {
        information += (information.empty() ? "" : ", ") + Json(name) + ": " + Json(value);
      }
      std::printf(
          "%s\n {\"name\": %s, \"running\": %s, \"lastLogin\": %s, \"path\": %s, "
          "\"information\": {%s}}",
          i ? "," : "", Json(app.name).c_str(), app.running ? "true" : "false", Json(login).c_str(),
          Json(app.path).c_str(), information.c_str());
      continue;
    }
    for (const auto& [name, value] : app.information) {
      information += (information.empty() ? "" : "; ") + name + "=" + value;
    }
    PrintRecord({app.name, app.running ? "running" : "stopped", login, app.path, information});
  }
  if (json) std::printf("%s]\n", apps.empty() ? "" : "\n");
  // Thrown only after the closing bracket is printed, so --json still puts out a complete "[]"
  // when there is nothing to list.
  if (apps.empty()) {
    throw Failure{Ending::kNothingToShow,
                  "no application has registered in the STATUS databank " + bank};
  }
  return Ending::kDone;
}

Ending Pulse(Arguments& args) {
  const bool json = args.Flag("--json");
  const auto rest = args.Rest(0, 1);
  // The 0 only fills the variable when no argument was given; the reading branch returns or throws
  // before `wanted` is used.
  const int32_t wanted =
      rest.empty() ? 0 : WholeNumber(args, rest[0], "a pulse in milliseconds", 1);
  if (json && !rest.empty())
    args.Refuse("--json goes with reading the pulse: setting prints nothing");
  if (rest.empty()) {
    const std::string bank = ExistingStatusBank();
    // Tested before STATUS::GetPulse(), since a program that finds no pulse takes 1000 and records
    // it, and a reading command should report the absence instead.
    if (Text::LeadingNumber(Data::Query(bank, "Pulse")) == 0) {
      throw Failure{Ending::kNothingToShow,
                    "the STATUS databank " + bank +
                        " holds no \"Pulse\": programs take 1000 and record it "
                        "(zav pulse MILLISECONDS sets one)"};
    }
    const int32_t pulse = STATUS::GetPulse();
    if (json) {
      std::printf("{\"pulse\": %d}\n", pulse);
    } else {
      PrintValue(std::to_string(pulse));
    }
    return Ending::kDone;
  }
  if (!Platform::Stat(kRootDatabank).exists) RequireAccess(kRootDatabank, false);
  const std::string bank = StatusBank();
  const std::string path = Data::ResolveDatabankPath(bank);
  RequireAccess(path, true);
  StartWriting();
  StatusBank();  // located again while writing: records the root databank's "STATUS" if missing
  Data::SetValue(bank, "Pulse", std::to_string(wanted));
  // The caches are dropped before the read-back below, so that the comparison tests what the
  // databank holds and not a value remembered from earlier.
  Data::InvalidateCaches(path);
  if (STATUS::GetPulse() != wanted) {
    throw Failure{Ending::kInTheWay, Platform::Explain(path, "the pulse did not take")};
  }
  return Ending::kDone;
}

Ending LocalId(Arguments& args) {
  const bool json = args.Flag("--json");
  args.Rest(0, 0);
  const std::string bank = ExistingStatusBank();
  const std::string id = STATUS::GetLocalID();
  if (id.empty()) {
    throw Failure{Ending::kNothingToShow,
                  "the STATUS databank " + bank +
                      " holds no \"Local ID\"; another program of the system "
                      "records it (zav set STATUS \"Local ID\" 10.0.0.1 sets one "
                      "by hand)"};
  }
  if (json) {
    std::printf("{\"localId\": %s}\n", Json(id).c_str());
  } else {
    // PrintValue quotes control characters only on a terminal; redirected output gets the bytes
    // unchanged, plus a line end.
    PrintValue(id);
  }
  return Ending::kDone;
}

}  // namespace ZavCli
