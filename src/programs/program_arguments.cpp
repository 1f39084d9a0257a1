#include "program_arguments.h"

#include <cstdio>

#include "zav/version.h"

namespace Cli {

std::string Version() { return ZAV::Version(); }

namespace {

std::string Refusal(const ProgramText& program, const std::string& message) {
  return program.name + ": " + message + "\nusage: " + program.usage + "\n";
}

}  // namespace

int RefuseUsage(const ProgramText& program, const std::string& message) {
  std::fputs(Refusal(program, message).c_str(), stderr);
  return kUsage;
}

std::optional<ArgumentsAnswer> AnswerArguments(const ProgramText& program,
                                               const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      return ArgumentsAnswer{kDone, "usage: " + program.usage + "\n\n" + program.help};
    }
    if (argument == "--version") {
      return ArgumentsAnswer{kDone, program.name + " " + Version() + "\n"};
    }
  }
  if (!arguments.empty()) {
    return ArgumentsAnswer{kUsage, Refusal(program, "unknown argument '" + arguments[0] + "'")};
  }
  return std::nullopt;
}

std::optional<int> StandardArguments(const ProgramText& program,
                                     const std::vector<std::string>& arguments) {
  const auto answer = AnswerArguments(program, arguments);
  if (!answer) return std::nullopt;
  std::fputs(answer->text.c_str(), answer->status == kDone ? stdout : stderr);
  return answer->status;
}

}  // namespace Cli
