// Lock texts planted in the shared folder by anyone who can write it, met by every call that
// waits on another program's lock: the swap file of a databank's rebuild and the writers' turn
// of an interface file. None throws or hangs; a text that names no living program is taken as
// left over, and one that names a living program is waited for up to the bound, after which
// the call fails, writes nothing, and names the lock and its holder.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/platform.h"
#include "data/writing.h"
#include "hostile/lock_texts.h"
#include "hosts/testing.h"
#include "support/fixture.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "zav/status.h"

namespace {

using LockTexts::OwnWords;
using LockTexts::ThisComputers;

struct Planted {
  const char* name;
  std::function<std::string()> text;
  bool living;  // names a program that runs: the call must give up and say so
};

const Planted kPlanted[] = {
    {"ProcessOutOfRange", [] { return ThisComputers("99999999999999999999", "1"); }, false},
    {"NegativeProcess", [] { return ThisComputers("-5", "1"); }, false},
    {"ProcessNotDigits", [] { return ThisComputers("12ab", "1"); }, false},
    {"Empty", [] { return std::string(); }, false},
    {"ZeroAndBinaryBytes", [] { return std::string("ZAV lock \0\0\x01\xff\r\n", 15); }, false},
    {"Huge", [] { return "ZAV lock " + std::string(100000, 'x') + "\r\n"; }, false},
    {"EqualsInside", [] { return ThisComputers("1=2", "1"); }, false},
    {"LineBreaksInOddPlaces",
     [] {
       const auto own = OwnWords();
       return "ZAV lock " + own[0] + "\r\n" + own[1] + " " + own[2] + "\r 1\n\n 2\r\n";
     },
     false},
    {"AnotherComputer", [] { return "ZAV lock posix elsewhere " + OwnWords()[2] + " 1 2\r\n"; },
     false},
    {"WindowsForm", [] { return "ZAV lock windows " + OwnWords()[1] + " - 4000000000 77\r\n"; },
     false},
    {"LivingProcess", [] { return LockTexts::FirstProcessLock(); }, true},
};

const std::string kTemp = "C:\\Tmp";
const std::string kBank = "C:\\Data\\Bank";
const std::string kBankSwap = "C:\\Tmp\\MEB.Data.Bank.TMP";
const std::string kInput = "C:\\Queue\\PO.POF";
const std::string kInbox = "C:\\Queue\\Zav.POF";
const std::string kStatus = "C:\\ZAV\\STATUS";
const std::string kEntry = "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\nhello\r\n";

// A call that waits on a lock: the lock it meets, the file it writes, what it reports, and
// whether its write is in the file.
struct Call {
  const char* name;
  std::string lock, file;
  std::function<bool()> run;
  std::function<bool(const std::string& bytes)> done;
};

bool Holds(const std::string& bytes, const std::string& part) {
  return bytes.find(part) != std::string::npos;
}

const Call kCalls[] = {
    {"RebuildForALongerValue", kBankSwap, kBank,
     [] { return Data::TrySetValue(kBank, "Key", "a value longer than the old one"); },
     [](const std::string& b) { return Holds(b, "Key=a value longer than the old one\r\n"); }},
    {"Append", kBankSwap, kBank, [] { return Data::TrySetValue(kBank, "New", "added"); },
     [](const std::string& b) { return Holds(b, "New=added\r\n"); }},
    {"Inscribe", kBankSwap, kBank, [] { return Data::TrySetValue(kBank, "Key", "short"); },
     [](const std::string& b) { return Holds(b, "Key=short"); }},
    {"RemoveEntry", kBankSwap, kBank, [] { return Data::TryRemoveEntry(kBank, "Key"); },
     [](const std::string& b) { return !Holds(b, "Key="); }},
    {"Send", "C:\\Queue\\VOK.PO.POF.LCK", kInput,
     [] { return IO::SendIOMessage("10.0.0.9", "", "PING"); },
     [](const std::string& b) { return Holds(b, "PING"); }},
    {"Receive", "C:\\Queue\\VOK.Zav.POF.LCK", kInbox,
     [] { return Holds(IO::ReceiveIOMessage("Zav", IO::kReceiveInterface), "hello"); },
     [](const std::string& b) { return b.empty(); }},
    {"Registration", "C:\\Tmp\\MEB.ZAV.STATUS.TMP", kStatus,
     [] {
       STATUS::RegisterApplication("Tester");
       return Platform::WaitFailure().empty();
     },
     [](const std::string& b) { return Holds(b, "Tester running=Yes\r\n"); }},
};

class PlantedLockTest : public ZavTest,
                        public ::testing::WithParamInterface<std::tuple<Planted, Call>> {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    for (const char* folder : {"C:\\Tmp", "C:\\Data", "C:\\Queue", "C:\\ZAV"}) MakeFolder(folder);
    WriteSettled("C:\\FileLoc", "Temporary path=" + kTemp + "\r\nSTATUS=" + kStatus +
                                    "\r\nZAVC PO Input=" + kInput + "\r\nZav interface=" +
                                    kInbox + "\r\n");
    WriteSettled(kBank, "Key=old value\r\nOther=kept\r\n");
    WriteSettled(kStatus, "Local ID=10.0.0.9\r\n");
    WriteBytes(kInput, "");
    WriteBytes(kInbox, kEntry);
    // Each look at the clock moves it on a tenth of a second: the system's seven seconds and
    // the bound pass in a few hundred looks.
    Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.1);
    ASSERT_TRUE(Platform::SetWaitSeconds(1));
  }
};

TEST_P(PlantedLockTest, NothingThrowsOrHangsAndALivingHolderIsNamed) {
  const auto& [planted, call] = GetParam();
  const std::string text = planted.text();
  if (planted.living && text.empty()) GTEST_SKIP() << "process 1 is not seen here";
  WriteBytes(call.lock, text);
  const std::string before = ReadBytes(call.file);

  const bool reported = call.run();
  const std::string after = ReadBytes(call.file);

  if (planted.living) {
    EXPECT_FALSE(reported);
    EXPECT_FALSE(call.done(after));
    EXPECT_EQ(after, before) << "nothing is written while a living program holds the lock";
    EXPECT_EQ(Platform::WaitFailure(),
              call.lock + " is held by process 1 on " + LockTexts::ThisComputer());
    EXPECT_EQ(ReadBytes(call.lock), text) << "a living program's lock is never broken";
  } else {
    EXPECT_TRUE(reported) << Platform::WaitFailure();
    EXPECT_TRUE(call.done(after)) << after;
    EXPECT_EQ(Platform::WaitFailure(), "");
  }
  // What was there before stays: nothing of the databank is lost either way.
  const std::string kept = call.file == kBank     ? "Other=kept\r\n"
                          : call.file == kStatus ? "Local ID=10.0.0.9\r\n"
                                                 : "";
  EXPECT_TRUE(Holds(after, kept)) << after;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWaitingCall, PlantedLockTest,
    ::testing::Combine(::testing::ValuesIn(kPlanted), ::testing::ValuesIn(kCalls)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A lock that keeps changing hands between programs that cannot be told: the wait ends at its
// bound all the same, though each new holder would have its own seven seconds.
TEST_F(ZavTest, AWaitOnALockThatKeepsChangingHandsEnds) {
  MakeFolder("C:\\Queue");
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.5, 0.1);
  ASSERT_TRUE(Platform::SetWaitSeconds(1));
  int hands = 0;
  const std::string lock = "C:\\Queue\\VOK.PO.POF.LCK";
  WriteBytes(lock, "ZAV lock posix elsewhere - 0 0\r\n");
  std::function<void()> changeHands = [&] {
    WriteBytes(lock, "ZAV lock posix elsewhere - " + std::to_string(++hands) + " 0\r\n");
    Platform::Testing::BeforeNextOpen("VOK.PO.POF.LCK", changeHands);
  };
  Platform::Testing::BeforeNextOpen("VOK.PO.POF.LCK", changeHands);
  std::string input = "C:\\Queue\\PO.POF";
  EXPECT_FALSE(File::WriteInterfaceEntry(input, "held up"));
  Platform::Testing::BeforeNextOpen("VOK.PO.POF.LCK", [] {});
  EXPECT_GT(hands, 10);
  EXPECT_EQ(ReadBytes(input), "");
  EXPECT_NE(Platform::WaitFailure().find(lock + " is held by process "), std::string::npos)
      << Platform::WaitFailure();
}

// A living holder on a clock that stands still (the fixture's): the wait ends by its count of
// looks.
TEST_F(ZavTest, AWaitEndsWhileTheClockStandsStill) {
  const std::string living = LockTexts::FirstProcessLock();
  if (living.empty()) GTEST_SKIP() << "process 1 is not seen here";
  MakeFolder("C:\\Queue");
  ASSERT_TRUE(Platform::SetWaitSeconds(0.2));
  WriteBytes("C:\\Queue\\VOK.PO.POF.LCK", living);
  std::string input = "C:\\Queue\\PO.POF";
  EXPECT_FALSE(File::WriteInterfaceEntry(input, "held up"));
  EXPECT_EQ(Platform::WaitFailure(),
            "C:\\Queue\\VOK.PO.POF.LCK is held by process 1 on " + LockTexts::ThisComputer());
}

// The bound takes only numbers a wait can count.
TEST_F(ZavTest, TheWaitsBoundTakesSecondsFromNoneToAnHour) {
  const double defaultBound = Platform::WaitSeconds();
  EXPECT_EQ(defaultBound, 30);
  for (const double refused : {-1.0, 3600.5, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(Platform::SetWaitSeconds(refused)) << refused;
    EXPECT_EQ(Platform::WaitSeconds(), defaultBound);
  }
  EXPECT_TRUE(Platform::SetWaitSeconds(0));
  EXPECT_EQ(Platform::WaitSeconds(), 0);
  EXPECT_TRUE(Platform::SetWaitSeconds(3600));
}

}  // namespace
