/*
 * Starts the built programs for the tests and hands back what they wrote and how they ended. Each
 * run or start takes the next value of the counter runs_ and gives RunProgram or RunningProgram a
 * path of its own under Scratch(), such as run1, then run2. Most runs pass their output through
 * Lines(), so that tests compare the same text on every host, while ZavAsWritten leaves it
 * untouched.
 */
#include "zav_fixture.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string Lines(std::string text) {
  std::string out;
  for (const char c : text) {
    // Drops every "\r", not just one before "\n": a test that looks for a "\r" needs ZavAsWritten.
    if (c != '\r') out.push_back(c);
  }
  return out;
}

namespace {

// Where the build put a program, as this host starts it: under Wine the build's Linux path
// becomes a path on Wine's drive for the Linux root.
std::string Startable(const std::string& program) {
#ifdef _WIN32
  return Platform::WindowsPath(program);
#else
  return program;
#endif
}

}  // namespace

Outcome ZavCliTest::ZavAsWritten(const std::vector<std::string>& arguments) {
  return RunProgram(Startable(ZAV_PROGRAM), arguments,
                    (Scratch() / ("run" + std::to_string(++runs_))).string());
}

Outcome ZavCliTest::ZavWithInput(const std::vector<std::string>& arguments,
                                 const std::string& input) {
  Outcome outcome = RunProgram(Startable(ZAV_PROGRAM), arguments,
                               (Scratch() / ("run" + std::to_string(++runs_))).string(), input);
  outcome.out = Lines(outcome.out);
  outcome.err = Lines(outcome.err);
  return outcome;
}

Outcome ZavCliTest::Run(const std::string& program, const std::vector<std::string>& arguments,
                        Typed typed) {
  Outcome outcome = RunProgram(Startable(program), arguments,
                               (Scratch() / ("run" + std::to_string(++runs_))).string(), "", typed);
  outcome.out = Lines(outcome.out);
  outcome.err = Lines(outcome.err);
  return outcome;
}

std::unique_ptr<RunningProgram> ZavCliTest::Start(const std::vector<std::string>& arguments) {
  return std::make_unique<RunningProgram>(Startable(ZAV_PROGRAM), arguments,
                                          (Scratch() / ("run" + std::to_string(++runs_))).string());
}

void ZavCliTest::MakeDemoDrive() {
  // A failed assertion returns from this function only; the calling test goes on unless it checks
  // for the failure itself.
  const Outcome demo = Zav({"demo"});
  ASSERT_EQ(demo.status, 0) << demo.err;
}

std::map<std::string, std::string> ZavCliTest::DriveFiles() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(driveC_)) {
    if (!entry.is_regular_file()) continue;
    // Binary, so that Windows does not translate line ends and a changed "\r" still shows.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Keyed by full path in a sorted map: two snapshots compare equal whatever order the folder
    // was walked in.
    files[entry.path().string()] = bytes.str();
  }
  return files;
}
