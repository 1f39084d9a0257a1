#pragma once

// Runs the real `zav` (and `mendra`, `wrenview`) on the test's own drive C:, as a person would
// from a shell.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run_program.h"
#include "support/fixture.h"

class ZavCliTest : public ZavTest {
 protected:
  // Runs the program with the arguments; line ends come back as "\n".
  Outcome Zav(const std::vector<std::string>& arguments) { return Run(ZAV_PROGRAM, arguments); }
  Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
              Typed typed = Typed::kAnsi);
  // The same, with `input` on its standard input.
  Outcome ZavWithInput(const std::vector<std::string>& arguments, const std::string& input);
  // The same, with every byte as the program wrote it.
  Outcome ZavAsWritten(const std::vector<std::string>& arguments);
  // The same, the arguments typed in UTF-8 on every host (see Typed).
  Outcome ZavTypedInUtf8(const std::vector<std::string>& arguments) {
    return Run(ZAV_PROGRAM, arguments, Typed::kUtf8);
  }
  std::unique_ptr<RunningProgram> Start(const std::vector<std::string>& arguments);
  // `zav demo` on the test's drive C:.
  void MakeDemoDrive();
  // Every file under the drive's folder with its bytes: to see that nothing was written.
  std::map<std::string, std::string> DriveFiles() const;
  std::string Host(const std::string& path) const { return Platform::HostPath(path); }
  // The test's own folder beside drive C:, on the host.
  std::filesystem::path Scratch() const { return std::filesystem::path(driveC_).parent_path(); }

 private:
  int runs_ = 0;
};

// A command and what it must end with: its exit status and a part of what it says (on standard
// error, or standard output for a report).
struct CommandCase {
  std::vector<std::string> arguments;
  int status;
  std::string said;
};

// Without "\r", as a text stream on Windows adds it before every "\n".
std::string Lines(std::string text);
