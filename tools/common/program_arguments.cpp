/*
 * Answers the arguments that every program shares and turns down the rest. A returned status tells
 * the caller to end with it at once; an empty result, given for an empty argument list, tells it
 * to go on.
 */
#include "program_arguments.h"

#include <cstdio>

#include "zav/version.h"

namespace Cli {

std::string Version() { return ZAV::Version(); }

int RefuseUsage(const ProgramText& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nusage: %s\n", program.name.c_str(), message.c_str(),
               program.usage.c_str());
  return kUsage;
}

std::optional<int> StandardArguments(const ProgramText& program,
                                     const std::vector<std::string>& arguments) {
  // The whole list is searched before anything is refused: "foo --help" prints the help and ends
  // with kDone.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::printf("usage: %s\n\n%s", program.usage.c_str(), program.help.c_str());
      return kDone;
    }
    if (argument == "--version") {
      std::printf("%s %s\n", program.name.c_str(), Version().c_str());
      return kDone;
    }
  }
  if (!arguments.empty()) return RefuseUsage(program, "unknown argument '" + arguments[0] + "'");
  return std::nullopt;
}

}  // namespace Cli
