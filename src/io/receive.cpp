// Receiving: the top entry of an application's interface file or outbox file is read, taken
// out of the file and split into its sender and its text.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/status.h"
#include "zav/io.h"
#include "zav/root.h"
#include "io/state.h"

namespace IO {

namespace {

// Where the root databank records the application's file, and the word that names the file
// in its default location. Another receive type has no word: its key is the name and a blank.
struct Location {
  std::string key, kind;
};
Location LocationOf(const std::string& appName, int32_t receiveType) {
  switch (receiveType) {
    case kReceiveInterface:
      return {ZAV::InterfaceKey(appName), "interface"};
    case kReceiveOutbox:
      return {ZAV::OutboxKey(appName), "outbox"};
    default:
      return {appName + " ", ""};
  }
}

// Where the file lies when the root databank has not named it yet: in the program folder.
std::string DefaultLocation(const std::string& appName, const std::string& kind) {
  return Platform::ProgramFolder() + "\\" + Text::Trim(appName) + "." + kind + ".POF";
}

// Whether a removal may find an entry: the file holds some, or it is missing, when a removal
// killed part-way may have left its entries outside it (the removal brings them back).
bool MayHoldEntries(const std::string& path) {
  const Platform::FileInfo info = Platform::Stat(File::ResolveInterfacePath(path));
  return !info.exists || info.length > 0;
}

void LogReceived(const std::string& result, const std::string& appName, int32_t receiveType) {
  LogConsole("Recieved [" + result + "]");
  LogConsole(" Source = " + State().lastSender);
  LogConsole(" AppName = " + appName);
  LogConsole(" AppType = " + Text::Number(receiveType));
}

}  // namespace

std::string ReceiveIOMessage(const std::string& appName, int32_t receiveType) {
  const Platform::OneCall call;
  const Location location = LocationOf(appName, receiveType);
  std::string path = Data::Query(kRootDatabank, location.key);
  if (path.empty()) {
    // Recorded for the next call (and for the sender, who looks the file up the same way).
    Data::SetValue(kRootDatabank, location.key, DefaultLocation(appName, location.kind));
    return {};
  }
  if (!MayHoldEntries(path)) return {};

  // The message handed out is the very entry this call took out of the file, read and removed
  // in one step: another receiver on the same file can neither take it too nor make this call
  // remove a different one. An entry that could not be removed stays for the next call. A top
  // entry without text lines (two headers in a row, from another program) is removed as well,
  // so that it does not hold up the messages behind it.
  std::string text;
  if (!File::TakeTopEntry(path, text)) return {};

  auto& s = State();
  TextPair record{kNoComputer, text};
  if (Text::ContainsNoCase(text, "SET SOURCE")) {
    record = File::ParseSourceLine(text, STATUS::GetLocalID);
  }
  s.lastSender = record.first;
  if (s.logging) LogReceived(record.second, appName, receiveType);
  return record.second;
}

std::string LastSender() { return State().lastSender; }

}  // namespace IO
