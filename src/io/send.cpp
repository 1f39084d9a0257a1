// Sending: every message goes into the message input file as one interface entry, a source
// line followed by a "DO " line (for the local system) or a "SENDTO [" line (for another
// computer).

#include "common/platform.h"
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

// A computer's name stands on one line: a line break in it would end the source line or the
// command line early and let the rest pose as the message's own lines.
std::string ComputerProblem(const std::string& computer, const char* what) {
  if (computer.find_first_of("\r\n") == std::string::npos) return {};
  return std::string("the ") + what + " computer holds a line break: the rest of it would pose as "
         "another line of the message";
}

}  // namespace

std::string MessageProblem(const std::string& source, const std::string& target,
                           const std::string& text) {
  std::string problem = ComputerProblem(source, "source");
  if (problem.empty()) problem = ComputerProblem(target, "target");
  if (problem.empty()) problem = File::EntryTextProblem(CommandLine(target, text));
  return problem;
}

bool SendIOMessage(std::string& source, const std::string& target, const std::string& text) {
  const Platform::OneCall call;
  if (!MessageProblem(source, target, text).empty()) return false;
  if (source.empty()) source = kNoComputer;
  std::string path = Data::Query(kRootDatabank, ZAV::kMessageInputKey);
  const std::string line = CommandLine(target, text);
  // Marking replaces a missing source by the local ID, in the caller's variable too.
  const bool written =
      File::WriteInterfaceEntry(path, File::AddSourceLine(source, line, STATUS::GetLocalID));
  if (!State().logging) return written;
  // The source holds its final value now, so marking again gives the text that was written.
  LogConsole("Sent [" + File::AddSourceLine(source, line, STATUS::GetLocalID) + "] to [" +
             path + "]");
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
