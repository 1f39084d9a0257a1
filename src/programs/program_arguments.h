#pragma once

// The manners every program of the system shares on its command line: --help and --version
// answer and end the program before it touches anything; anything else that the program does
// not take is refused with a usage line and exit status 2.

#include <optional>
#include <string>
#include <vector>

namespace Cli {

// Exit statuses of the system's programs.
inline constexpr int kDone = 0;
inline constexpr int kNothing = 1;  // nothing to show, or something found wrong
inline constexpr int kUsage = 2;    // arguments or input refused; nothing was done
inline constexpr int kCannot = 3;   // a file, folder or drive stood in the way

struct ProgramText {
  std::string name;   // "mendra"
  std::string usage;  // "mendra [--help] [--version]"
  std::string help;   // what the program does, shown under the usage line by --help
};

// The program's version, as the build gives it.
std::string Version();

// Prints "name: message" and the usage line to standard error and returns kUsage.
int RefuseUsage(const ProgramText& program, const std::string& message);

// What the arguments of a program that takes none of its own ask for: the exit status and the
// text to show (the help or the version with kDone, a refusal with its usage line with kUsage);
// nothing when the program should run. Prints nothing: for a program without a console.
struct ArgumentsAnswer {
  int status = kDone;
  std::string text;
};
std::optional<ArgumentsAnswer> AnswerArguments(const ProgramText& program,
                                               const std::vector<std::string>& arguments);

// The same, printed (on standard output, a refusal on standard error): the exit status when
// the arguments end the program (--help, --version, anything unknown), nothing when it should
// run.
std::optional<int> StandardArguments(const ProgramText& program,
                                     const std::vector<std::string>& arguments);

}  // namespace Cli
