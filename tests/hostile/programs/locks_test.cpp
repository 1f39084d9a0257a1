// Lock texts planted in the shared folder, met by the real `zav`: it neither aborts nor reports
// a write it did not make, and it names the lock and the program that holds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hostile/lock_texts.h"
#include "zav/zav_fixture.h"

namespace {

const std::string kBank = "C:\\ZAV\\Bank";
const std::string kSwap = "C:\\ZAV\\Temp\\MEB.ZAV.Bank.TMP";

using LockTexts::ThisComputers;

class LockProgramTest : public ZavCliTest {
 protected:
  void SetUp() override {
    ZavCliTest::SetUp();
    MakeDemoDrive();
    WriteBytes(kBank, "Key=old\r\nOther=kept\r\n");
    Platform::SetEnv("ZAV_WAIT_SECONDS", "1");
  }
  void TearDown() override {
    Platform::SetEnv("ZAV_WAIT_SECONDS", "");
    ZavCliTest::TearDown();
  }
};

TEST_F(LockProgramTest, AProcessNumberOutOfRangeIsALockThatCannotBeTold) {
  WriteBytes(kSwap, ThisComputers("99999999999999999999", "1"));
  // The time-out of a swap file is logged beside the program: a copy of its own keeps that log
  // from the other tests' programs.
  const std::filesystem::path program = Scratch() / std::filesystem::path(ZAV_PROGRAM).filename();
  std::filesystem::copy_file(ZAV_PROGRAM, program);
  const Outcome set = Run(program.string(), {"set", kBank, "Key", "a longer value than before"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(ReadBytes(kBank), "Other=kept\r\nKey=a longer value than before\r\n");
}

TEST_F(LockProgramTest, ALivingHolderFailsTheSetAndIsNamed) {
  const std::string living = LockTexts::FirstProcessLock();
  if (living.empty()) GTEST_SKIP() << "process 1 is not seen here";
  WriteBytes(kSwap, living);
  // In place and through a rebuild alike.
  for (const char* value : {"new", "a longer value than before"}) {
    const Outcome set = Zav({"set", kBank, "Key", value});
    EXPECT_EQ(set.status, 3) << value;
    EXPECT_NE(set.err.find("zav set: " + kBank + " (" + Host(kBank) +
                           "): the write did not take: " + kSwap + " is held by process 1 on " +
                           LockTexts::ThisComputer()),
              std::string::npos)
        << set.err;
  }
  EXPECT_EQ(ReadBytes(kBank), "Key=old\r\nOther=kept\r\n");
  EXPECT_EQ(ReadBytes(kSwap), living);
}

TEST_F(LockProgramTest, TheDoctorReportsPlantedLocksWithoutAborting) {
  WriteBytes(kSwap, ThisComputers("99999999999999999999", "1"));
  WriteBytes("C:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP", ThisComputers("-1", "x=y"));
  const Outcome doctor = Zav({"doctor"});
  EXPECT_EQ(doctor.status, 1) << doctor.err;
  EXPECT_NE(doctor.out.find(kSwap), std::string::npos) << doctor.out;
  EXPECT_NE(doctor.out.find("C:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP"), std::string::npos);
}

}  // namespace
