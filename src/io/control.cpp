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
    case 1:
      return "Shell: IP," + parameter;
    case 2:
      return "Shell: Please synchronize";
    case 3:
      return "Shell: Send ID";
    case 4:
      return "Shell: Send ID List";
    case 5:
      return "Shell: ID," + parameter;
    case 6:
      return "Shell: Remove," + parameter;
    case 7:
      return "Shell: Status," + parameter;
    case 8:
      return "Shell: Return, " + appName + ": Echo reply";
    case 9:
      return "Shell: ZAV Plug," + parameter;
    default:
      return {};
  }
}

}  // namespace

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
