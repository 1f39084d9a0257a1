// Sending: every message goes into the message input file as one interface entry, a source
// line followed by a "DO " line (for the local system) or a "SENDTO [" line (for another
// computer).

#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "io/state.h"
#include "zav/status.h"

namespace IO {

namespace {

// The second line of a message. Targets are compared exactly: " 0.0.0.0" names a computer.
std::string CommandLine(const std::string& target, const std::string& text) {
  if (target.empty() || target == kNoComputer) return "DO " + text;
  return "SENDTO [" + target + "] " + text;
}

}  // namespace

bool SendIOMessage(std::string& source, const std::string& target, const std::string& text) {
  if (source.empty()) source = kNoComputer;
  std::string path = Data::Query(kRootDatabank, ZAV::kMessageInputKey);
  const std::string line = CommandLine(target, text);
  // Marking replaces a missing source by the local ID, in the caller's variable too.
  const bool written = File::WriteInterfaceEntry(path, File::AddSourceLine(source, line));
  if (!State().logging) return written;
  // The source holds its final value now, so marking again gives the text that was written.
  LogConsole("Sent [" + File::AddSourceLine(source, line) + "] to [" + path + "]");
  LogConsole(" SourceComputer = " + source);
  LogConsole(" ToComputer = " + target);
  LogConsole(" Text = " + text);
  return written;
}

bool SendIOReply(const std::string& text) {
  std::string source = STATUS::GetLocalID();
  return SendIOMessage(source, State().lastSender, text);
}

}  // namespace IO
