// Control commands: numbered requests turned into "Shell: " texts and sent as local messages.

#include "zav/text.h"
#include "zav/io.h"
#include "io/state.h"

namespace IO {

namespace {

// The command text for a number; P is the parameter, N the application name. Unknown numbers
// give an empty text, which still goes out as a bare "DO " line.
std::string CommandText(int32_t command, const std::string& appName, const std::string& parameter) {
  switch (command) {
    case kCommandIP:
      return "Shell: IP," + parameter;
    case kCommandSynchronize:
      return "Shell: Please synchronize";
    case kCommandSendID:
      return "Shell: Send ID";
    case kCommandSendIDList:
      return "Shell: Send ID List";
    case kCommandID:
      return "Shell: ID," + parameter;
    case kCommandRemove:
      return "Shell: Remove," + parameter;
    case kCommandStatus:
      return "Shell: Status," + parameter;
    case kCommandEchoReply:
      return "Shell: Return, " + appName + ": Echo reply";
    case kCommandZAVPlug:
      return "Shell: ZAV Plug," + parameter;
    default:
      return {};
  }
}

}  // namespace

std::string ControlCommandProblem(const std::string& appName, const std::string& sourceComputer,
                                  int32_t command, const std::string& parameter) {
  return MessageProblem(sourceComputer, kNoComputer, CommandText(command, appName, parameter));
}

bool SendControlCommand(const std::string& appName, std::string& sourceComputer, int32_t command,
                        const std::string& parameter) {
  const std::string output = CommandText(command, appName, parameter);
  const bool sent = SendIOMessage(sourceComputer, kNoComputer, output);
  if (!State().logging) return sent;
  LogConsole("Converted control command; output = [" + output + "]");
  LogConsole("AppName = " + appName);
  LogConsole("SourceComputer = " + sourceComputer);
  LogConsole("Command = " + Text::Number(command));
  LogConsole("Parameter = " + parameter);
  return sent;
}

}  // namespace IO
