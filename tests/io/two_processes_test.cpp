#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "file/copies.h"
#include "zav/file.h"
#include "io/file_order.h"
#include "zav/io.h"
#include "io/messaging_fixture.h"
#include "io/traffic.h"

namespace {

std::string Listed(const std::vector<int>& numbers) {
  std::string text = "received:";
  for (int n : numbers) text += " " + std::to_string(n);
  return text;
}

TEST(FileOrderTest, AllowsOnlyMessagesThatStartedANewFileToGoAhead) {
  const struct {
    std::vector<int> received;
    int disallowed;
  } cases[] = {
      {{1, 2, 3}, -1},
      {{2, 1}, 0},            // nothing was being taken when 2 was written
      {{1, 3, 2}, -1},        // 3 started the new file while 2 stood in the swap copy
      {{1, 3, 4, 2}, -1},     // and 4 right behind it
      {{1, 4, 3, 2}, 2},      // 3 and 2 were both copied back: their order stays
      {{1, 2, 4, 3, 5}, -1},  // 5 went in at the end
      {{1, 3, 5, 4, 2}, -1},  // 4 followed 3 into its new file; 5 started the next one
      {{1, 2, 5, 4, 3}, 3},   // 3 and 4 were both waiting when 5 went ahead: theirs stays
      // 3 started a new file, 4 to 6 followed it there or went in at the end; 7 started the
      // next new file ahead of whatever waited
      {{1, 3, 4, 7, 5, 6, 2}, -1},
      {{1, 3, 4, 7, 2, 5, 6}, -1},
      {{1, 3, 4, 7, 6, 5, 2}, 4},  // 5 and 6 were written in this order
      {{1, 2, 4, 5}, -1},          // 3 never came: not a matter of order
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileOrder::FirstDisallowed(c.received), c.disallowed) << Listed(c.received);
  }
}

// One real process sends while this one receives from the same interface file, with nothing
// locking it.
class TwoProcessesTest : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    Data::SetValue("C:\\FileLoc", "ZAVC PO Input", queue);
    Data::SetValue("C:\\FileLoc", "Receiver interface", queue);
  }

  // The messenger lies beside this test program.
  static std::string MessengerPath() {
    Platform::Testing::SetExecutablePath("");
    const std::string folder = Platform::ProgramFolder();
    Platform::Testing::SetExecutablePath("C:\\Prog\\wrenview.exe");
    return folder + "\\zav_messenger.exe";
  }

  bool StartMessenger(int first, int count) {
    return Platform::StartProgram("\"" + MessengerPath() + "\" " + std::to_string(first) + " " +
                                      std::to_string(count) + " " + done,
                                  6);
  }

  // Receives until the messenger has finished and the file is empty, or until nothing has
  // arrived for half a minute.
  std::vector<int> ReceiveAll(int expected) {
    using Clock = std::chrono::steady_clock;
    std::vector<int> numbers;
    auto lastArrival = Clock::now();
    while (Clock::now() - lastArrival < std::chrono::seconds(30)) {
      const std::string text = IO::ReceiveIOMessage("Receiver", 0);
      if (!text.empty()) {
        numbers.push_back(Check(text));
        lastArrival = Clock::now();
        continue;
      }
      if (static_cast<int>(numbers.size()) >= expected) break;
      if (HostExists(done) && ReadBytes(queue).empty()) break;
      Platform::Yield(1);
    }
    return numbers;
  }

  // The number of a received message, after checking its text and its sender; -1 if the text is
  // not one that was sent.
  static int Check(const std::string& text) {
    const std::string head = "DO Message ";
    if (text.rfind(head, 0) != 0) {
      ADD_FAILURE() << "unexpected text [" << text << "]";
      return -1;
    }
    const int number = std::atoi(text.c_str() + head.size());
    EXPECT_EQ(text, "DO " + Traffic::TextOf(number));
    EXPECT_EQ(IO::LastSender(), Traffic::SenderOf(number)) << number;
    return number;
  }

  const std::string queue = "C:\\Queue\\Receiver.interface.POF";
  const std::string done = "C:\\Queue\\sent.txt";
};

TEST_F(TwoProcessesTest, EveryMessageArrivesOnceWithItsSender) {
  ASSERT_EQ(localId, Traffic::kLocalId);
  const int count = 400;
  ASSERT_TRUE(StartMessenger(1, count));
  const std::vector<int> received = ReceiveAll(count);

  std::vector<int> times(count + 1, 0);
  for (int number : received) {
    if (number >= 1 && number <= count) ++times[number];
  }
  for (int number = 1; number <= count; ++number) {
    EXPECT_EQ(times[number], 1) << "message " << number;
  }
  EXPECT_EQ(received.size(), static_cast<size_t>(count));

  EXPECT_EQ(FileOrder::FirstDisallowed(received), -1) << Listed(received);
}

// A receiving program that dies at any step (it ends there, as a kill would) leaves the
// interface file whole: the messages that it had not taken are all there, in order, and of the
// messages it took only the last one may be missing from its journal (it died before noting
// it); nothing is taken twice.
class ReceiverDiesTest : public TwoProcessesTest {
 protected:
  void SetUp() override {
    TwoProcessesTest::SetUp();
    Send(3);
  }

  // Messages 1 to `count` in a fresh file.
  void Send(int count) {
    WriteBytes(queue, "");
    for (int number = 1; number <= count; ++number) {
      std::string source = Traffic::SourceOf(number);
      IO::SendIOMessage(source, "", Traffic::TextOf(number));
    }
    sent_ = ReadBytes(queue);
  }

  intptr_t StartReceiver() {
    return Platform::Testing::StartWaitableProgram("\"" + MessengerPath() + "\" receive Receiver " +
                                                   journal_ + " " + stop_);
  }

  // Checks what a dead receiver left and gives the number of messages it took. What it left
  // beside the file (a Windows removal moves the file aside for a moment) is brought back
  // first, as the next receiver would: only what that leaves is the file's state.
  int CheckWhatIsLeft(const std::string& step) {
    File::BringBackLeftovers(File::ResolveInterfacePath(queue));
    // A fault names what stands beside the file after the bringing back, which tells a leftover
    // that could not be brought back from a file cut short.
    std::string when = step + " (left in C:\\Queue:";
    for (const std::string& name : Platform::FilesIn("C:\\Queue")) when += " " + name;
    when += "; in C:\\Temp:";
    for (const std::string& name : Platform::FilesIn("C:\\Temp")) when += " " + name;
    when += ")";
    const std::string left = ReadBytes(queue);
    int taken = 0;
    for (std::string rest = sent_; rest != left; ++taken) {
      if (rest.empty()) {
        ADD_FAILURE() << when << ": the file is not what the receiver left of it";
        return -1;
      }
      std::string path = "C:\\Queue\\copy.POF";
      WriteBytes(path, rest);
      File::RemoveTopEntry(path);
      rest = ReadBytes(path);
    }
    std::vector<int> noted;
    const std::string lines = ReadBytes(journal_);
    for (size_t at = 0; at < lines.size();) {
      if (lines.compare(at, 3, "end") != 0) noted.push_back(std::atoi(lines.c_str() + at));
      const size_t end = lines.find('\n', at);
      at = end == std::string::npos ? lines.size() : end + 1;
    }
    EXPECT_TRUE(static_cast<int>(noted.size()) == taken ||
                static_cast<int>(noted.size()) == taken - 1)
        << when << ": took " << taken << ", noted " << noted.size();
    for (size_t i = 0; i < noted.size(); ++i) EXPECT_EQ(noted[i], static_cast<int>(i) + 1) << when;
    return taken;
  }

  std::string sent_;
  const std::string journal_ = "C:\\Queue\\journal.txt";
  const std::string stop_ = "C:\\Queue\\stop.txt";
};

TEST_F(ReceiverDiesTest, AtEveryFileOperation) {
  WriteBytes(stop_, "stop");  // it receives what there is and ends
  for (int n = 1;; ++n) {
    WriteBytes(queue, sent_);
    WriteBytes(journal_, "");
    Platform::SetEnv("ZAV_STOP_AT_FILE_OPERATION", std::to_string(n));
    const intptr_t receiver = StartReceiver();
    ASSERT_NE(receiver, 0);
    const int code = Platform::Testing::WaitForProgram(receiver);
    Platform::SetEnv("ZAV_STOP_AT_FILE_OPERATION", "");
    CheckWhatIsLeft("stopped at step " + std::to_string(n));
    if (code != Platform::Testing::kStoppedExitCode) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(ReadBytes(queue), "");
      break;
    }
    ASSERT_LT(n, 1000) << "the receiver never finished";
  }
}

TEST_F(ReceiverDiesTest, KilledWhileReceiving) {
  for (int delay : {5, 20, 60}) {
    Send(200);
    WriteBytes(journal_, "");
    const intptr_t receiver = StartReceiver();
    ASSERT_NE(receiver, 0);
    Platform::Yield(delay);
    Platform::Testing::KillProgram(receiver);
    Platform::Testing::WaitForProgram(receiver);
    CheckWhatIsLeft("killed after " + std::to_string(delay) + " ms");
  }
}

// Eight sender processes and two receivers (this process and a child) on one interface file:
// every message is received exactly once. ZAV_SOAK=1 in the environment makes it a longer run.
TEST_F(TwoProcessesTest, EightSendersAndTwoReceiversPassEveryMessageOnce) {
  const int senders = 8;
  const int each = std::getenv("ZAV_SOAK") ? 2000 : 60;
  const std::string journal = "C:\\Queue\\journal.txt";
  const std::string stop = "C:\\Queue\\stop.txt";
  ASSERT_TRUE(Platform::StartProgram("\"" + MessengerPath() + "\" receive Receiver " + journal +
                                         " " + stop,
                                     6));
  for (int s = 0; s < senders; ++s) ASSERT_TRUE(StartMessenger(1 + s * each, each));

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(std::getenv("ZAV_SOAK") ? 1200 : 120);
  std::vector<int> received;
  const auto allSent = [&] {
    const std::string lines = ReadBytes(done);
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) == senders;
  };
  while (Clock::now() < deadline) {
    const std::string text = IO::ReceiveIOMessage("Receiver", 0);
    if (!text.empty()) {
      received.push_back(Check(text));
    } else if (allSent() && ReadBytes(queue).empty()) {
      break;
    } else {
      Platform::Yield(1);
    }
  }
  WriteBytes(stop, "stop");
  while (Clock::now() < deadline && ReadBytes(journal).find("end") == std::string::npos) {
    Platform::Yield(10);
  }
  const std::string lines = ReadBytes(journal);
  ASSERT_NE(lines.find("end"), std::string::npos) << "the second receiver did not finish";
  for (size_t at = 0; at < lines.size();) {
    const size_t end = lines.find("\r\n", at);
    if (lines.compare(at, 3, "end") != 0) received.push_back(std::atoi(lines.c_str() + at));
    at = end == std::string::npos ? lines.size() : end + 2;
  }

  const int count = senders * each;
  std::vector<int> times(count + 1, 0);
  for (int number : received) {
    ASSERT_TRUE(number >= 1 && number <= count) << "a message that was not sent: " << number;
    ++times[number];
  }
  for (int number = 1; number <= count; ++number) {
    EXPECT_EQ(times[number], 1) << "message " << number;
  }
  EXPECT_EQ(received.size(), static_cast<size_t>(count));
}

}  // namespace
