// Command-line manners shared by the system's programs: --help and --version, and unknown
// arguments refused with a usage line and exit status 2, before anything is touched.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "zav_fixture.h"

namespace {

using ProgramMannersTest = ZavCliTest;

// One program start and what it must give. The status must match exactly; the two texts are only
// fragments, so a row need not repeat a whole help page or version.
struct Call {
  std::string program;
  std::vector<std::string> arguments;
  int status;
  std::string out, err;  // beginnings
};

TEST_F(ProgramMannersTest, HelpVersionAndUnknownArgumentsTouchNothing) {
  std::vector<Call> calls = {
      {ZAV_PROGRAM, {"--help"}, 0, "usage: zav [--help] [--version] COMMAND", ""},
      {ZAV_PROGRAM, {"--version"}, 0, "zav ", ""},
      {ZAV_PROGRAM, {"send", "--help"}, 0, "usage: zav send [--to COMPUTER] TEXT", ""},
      {ZAV_PROGRAM, {}, 2, "", "zav: no command given"},
      {ZAV_PROGRAM, {"fetch"}, 2, "", "zav: unknown command 'fetch' (see zav --help)\nusage: zav "},
      {ZAV_PROGRAM, {"help", "get"}, 0, "usage: zav get [--json] BANK KEY\n\nPrints the value", ""},
      {ZAV_PROGRAM, {"help"}, 0, "usage: zav [--help] [--version] COMMAND", ""},
      {ZAV_PROGRAM, {"help", "fetch"}, 2, "", "zav: unknown command 'fetch' (see zav --help)"},
      {ZAV_PROGRAM, {"--verbose"}, 2, "", "zav: unknown argument '--verbose'\nusage: zav "},
      {ZAV_MENDRA_PROGRAM, {"--help"}, 0, "usage: mendra [--help] [--version]", ""},
      {ZAV_MENDRA_PROGRAM, {"--version"}, 0, "mendra ", ""},
      {ZAV_MENDRA_PROGRAM, {"now"}, 2, "", "mendra: unknown argument 'now'\nusage: mendra "},
#ifdef ZAV_WRENVIEW_PROGRAM
      {ZAV_WRENVIEW_PROGRAM, {"--help"}, 0, "usage: wrenview ", ""},
      {ZAV_WRENVIEW_PROGRAM, {"--version"}, 0, "wrenview ", ""},
      {ZAV_WRENVIEW_PROGRAM, {"--spy"}, 2, "", "wrenview: unknown argument '--spy'\nusage: "},
#endif
  };
  for (const auto& call : calls) {
    const Outcome outcome = Run(call.program, call.arguments);
    // A row without arguments has no arguments[0] to read, so its label is the program path and a
    // space.
    const std::string what = call.program + " " + (call.arguments.empty() ? "" : call.arguments[0]);
    EXPECT_EQ(outcome.status, call.status) << what;
    // substr stops at the end of a shorter output, so too little output fails the comparison
    // instead of throwing: for "zav " the first four characters count.
    EXPECT_EQ(outcome.out.substr(0, call.out.size()), call.out) << what << ": " << outcome.out;
    // The text may stand anywhere in standard error. An empty one is found at once, so the rows
    // with status 0 ask nothing of standard error.
    EXPECT_NE(outcome.err.find(call.err), std::string::npos) << what << ": " << outcome.err;
    // An empty beginning fits every output, so the refusals need this second check that standard
    // output stays empty.
    if (call.out.empty()) {
      EXPECT_EQ(outcome.out, "") << what;
    }
  }
  EXPECT_TRUE(DriveFiles().empty()) << "a program wrote to the drive";
}

#if defined(ZAV_WRENVIEW_PROGRAM) && !defined(_WIN32)
// Without a display the window cannot start; the arguments are judged first all the same.
TEST_F(ProgramMannersTest, WrenviewWithoutADisplaySaysWhatToDo) {
  // This comes before both runs, because a started program gets its environment from this process.
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    Platform::SetEnv(variable, "");
  }
  const Outcome bogus = Run(ZAV_WRENVIEW_PROGRAM, {"--bogus"});
  // Status 2 shows the order: with the display looked for first, this run would end with 1 like
  // the next one.
  EXPECT_EQ(bogus.status, 2);
  EXPECT_NE(bogus.err.find("wrenview: unknown argument '--bogus'\nusage: "), std::string::npos)
      << bogus.err;
  const Outcome plain = Run(ZAV_WRENVIEW_PROGRAM, {});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("wrenview: there is no display to show the window on"),
            std::string::npos)
      << plain.err;
  EXPECT_NE(plain.err.find("xvfb-run -a wrenview"), std::string::npos);
  EXPECT_TRUE(DriveFiles().empty()) << "a program wrote to the drive";
}
#endif

}  // namespace
