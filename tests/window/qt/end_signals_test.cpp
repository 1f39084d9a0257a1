// The real program, ended from outside as Ctrl-C, `kill` or a closed terminal end it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window_fixture.h"

extern char** environ;

namespace {

class EndSignalTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  // Starts wrenview on the test's drive, on Qt's display-less platform.
  pid_t StartProgram() {
    std::vector<std::string> texts = {"QT_QPA_PLATFORM=offscreen", "ZAV_DRIVE_C=" + driveC_};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (text.rfind("ZAV_DRIVE_C=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0) {
        texts.push_back(text);
      }
    }
    std::vector<char*> environment;
    for (std::string& text : texts) environment.push_back(text.data());
    environment.push_back(nullptr);
    char program[] = ZAV_WRENVIEW_PROGRAM;
    char* arguments[] = {program, nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program, nullptr, nullptr, arguments, environment.data()), 0);
    return pid;
  }

  // Waits (real time, at most 20 s) until the program has registered both information keys.
  static bool Registered() {
    for (int look = 0; look < 400; ++look) {
      if (StatusValue("Wrenview ID") == "Wrenview v100") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_P(EndSignalTest, LeavesTheProgramNotRunning) {
  const pid_t pid = StartProgram();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Registered());
  EXPECT_EQ(StatusValue("Wrenview running"), "Yes");
  kill(pid, GetParam());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
  EXPECT_EQ(StatusValue("Wrenview running"), "No");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
