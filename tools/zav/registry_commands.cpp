// zav apps, pulse and local-id: the STATUS registry.

#include <cstdio>
#include <map>

#include "commands.h"
#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/status.h"

namespace Zav {

namespace {

// Locates the STATUS databank as every program does, but without the size check: a command
// that only looks must not start a repair and wait for it.
std::string StatusBank() {
  STATUS::LocateStatusDatabank();
  return STATUS::StatusDatabankPath();
}

// The STATUS databank for a command that reads it. Where the root databank or the STATUS
// databank is not there yet, nothing has registered: there is nothing to show.
std::string ExistingStatusBank() {
  if (!Platform::Stat(kRootDatabank).exists) {
    throw Failure{Cli::kNothing, "nothing has registered: " +
                                     Platform::Explain(kRootDatabank, "not there") +
                                     " (zav demo makes a working drive)"};
  }
  // The databank calls go on with this name, while the resolved path serves the checks on the file
  // itself.
  const std::string bank = StatusBank();
  const std::string path = Data::ResolveDatabankPath(bank);
  if (!Platform::Stat(path).exists) {
    throw Failure{Cli::kNothing, "nothing has registered: the STATUS databank " +
                                     Platform::Explain(path, "not there yet") +
                                     " (programs make it when they first register)"};
  }
  RequireAccess(path, false);
  return bank;
}

// One application's row, gathered from several registry entries. Date and time stay empty and
// running stays false where the registry has no such entry; information holds the remaining
// entries, named without the application's name.
struct Application {
  std::string name, path, date, time;
  bool running = false;
  std::vector<std::pair<std::string, std::string>> information;
};

// Every application that registered (its path key), with what the registry holds about it;
// each key as readers see it, the first line of the key.
std::vector<Application> Applications(const std::string& bank) {
  // Works in two steps over a copy of the entries: the path keys first give the list of
  // applications, then the entries are gone through once for each application to fill it in. An
  // application's other keys may therefore stand before its path key.
  std::vector<std::pair<std::string, std::string>> entries;
  std::map<std::string, bool> seen;
  Data::ForEachEntry(bank, [&](int32_t, std::string_view key, std::string_view value) {
    // Skipped before the key is marked as seen, so an entry with an empty value does not hide a
    // later one that has a value.
    if (key.empty() || value.empty()) return;
    if (seen.emplace(Text::Upper(key), true).second) entries.emplace_back(key, value);
  });
  std::vector<Application> apps;
  for (const auto& [key, value] : entries) {
    // More than five characters are asked for, so that a key of just " path" makes no application
    // without a name. "Demo path" gives "Demo".
    if (key.size() > 5 && Text::EqualNoCase(key.substr(key.size() - 5), " path")) {
      apps.push_back({key.substr(0, key.size() - 5), value, "", "", false, {}});
    }
  }
  for (Application& app : apps) {
    for (const auto& [key, value] : entries) {
      // Leaves out a key with nothing after the name and its space, so that the rest always has a
      // character behind the space.
      if (key.size() <= app.name.size() + 1 ||
          !Text::EqualNoCase(key.substr(0, app.name.size() + 1), app.name + " ")) {
        continue;
      }
      const std::string rest = key.substr(app.name.size());
      if (Text::EqualNoCase(rest, " running")) {
        app.running = Text::SameText(value, "YES");
      } else if (Text::EqualNoCase(rest, " last login date")) {
        app.date = value;
      } else if (Text::EqualNoCase(rest, " last login time")) {
        app.time = value;
      } else if (!Text::EqualNoCase(rest, " path")) {
        // The rest still begins with its space, which is dropped here: "Demo Version" is kept for
        // Demo as "Version".
        app.information.emplace_back(rest.substr(1), value);
      }
    }
  }
  return apps;
}

}  // namespace

int Apps(Arguments& args) {
  const bool json = args.Flag("--json");
  args.Rest(0, 0);
  // Comes before any output, so that a missing databank does not leave an opened JSON list behind.
  const std::string bank = ExistingStatusBank();
  const auto apps = Applications(bank);
  if (json) std::printf("[");
  for (size_t i = 0; i < apps.size(); ++i) {
    const Application& app = apps[i];
    // Trimmed because either part may be empty; with neither, the login is an empty text and not a
    // lone space.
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
  // Closes the list before the failure below is thrown: with no applications the standard output
  // holds "[]", and the explanation goes to the standard error.
  if (json) std::printf("%s]\n", apps.empty() ? "" : "\n");
  if (apps.empty()) {
    throw Failure{Cli::kNothing, "no application has registered in the STATUS databank " + bank};
  }
  return Cli::kDone;
}

// Without an argument the stored pulse is printed and nothing is written. With one, the value is
// stored and then read back, and success is returned only if the registry gives the same number.
int Pulse(Arguments& args) {
  const auto rest = args.Rest(0, 1);
  const int32_t wanted =
      rest.empty() ? 0 : WholeNumber(args, rest[0], "a pulse in milliseconds", 1);
  if (rest.empty()) {
    Platform::SetLookOnly(true);  // reading the pulse records no default
    const std::string bank = ExistingStatusBank();
    // The stored value is looked at first, because GetPulse alone would not show whether a pulse
    // was recorded or the default was taken. A missing value and one that starts with no number
    // both count as 0.
    if (Text::LeadingNumber(Data::Query(bank, "Pulse")) == 0) {
      throw Failure{Cli::kNothing, "the STATUS databank " + bank +
                                       " holds no \"Pulse\": programs take 1000 and record it "
                                       "(zav pulse MILLISECONDS sets one)"};
    }
    PrintValue(std::to_string(STATUS::GetPulse()));
    return Cli::kDone;
  }
  if (!Platform::Stat(kRootDatabank).exists) RequireAccess(kRootDatabank, false);
  const std::string bank = StatusBank();
  const std::string path = Data::ResolveDatabankPath(bank);
  RequireAccess(path, true);
  Data::SetValue(bank, "Pulse", std::to_string(wanted));
  // Dropped so that the check below goes by what the file now holds, not by a value remembered
  // from before.
  Data::InvalidateCaches(path);
  if (STATUS::GetPulse() != wanted) {
    throw Failure{Cli::kCannot, Platform::Explain(path, "the pulse did not take")};
  }
  return Cli::kDone;
}

// ExistingStatusBank runs first because it locates the databank that the ID is then read from, and
// it reports a missing databank apart from a databank without an ID. Both cases end with exit
// status 1.
int LocalId(Arguments& args) {
  args.Rest(0, 0);
  const std::string bank = ExistingStatusBank();
  const std::string id = STATUS::GetLocalID();
  if (id.empty()) {
    throw Failure{Cli::kNothing, "the STATUS databank " + bank +
                                     " holds no \"Local ID\"; another program of the system "
                                     "records it (zav set STATUS \"Local ID\" 10.0.0.1 sets one "
                                     "by hand)"};
  }
  PrintValue(id);
  return Cli::kDone;
}

}  // namespace Zav
