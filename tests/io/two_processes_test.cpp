#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/platform.h"
#include "data/data.h"
#include "io/io.h"
#include "io/messaging_fixture.h"
#include "io/traffic.h"

namespace {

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

  // The order may change in one way only: a message appended while the receiver was moving the
  // file to its swap copy starts the new file, ahead of the entries copied back behind it. So
  // whenever a message overtakes older ones, the one taken just before it (the entry whose
  // removal it interrupted) is older than it.
  std::vector<bool> taken(count + 1, false);
  int lowestWaiting = 1;
  int overtakers = 0;
  for (size_t i = 0; i < received.size(); ++i) {
    const int number = received[i];
    if (number < 1 || number > count) continue;
    if (number > lowestWaiting) {
      ++overtakers;
      EXPECT_TRUE(i > 0 && received[i - 1] < number)
          << "message " << number << " overtook " << lowestWaiting << " at position " << i;
    }
    taken[number] = true;
    while (lowestWaiting <= count && taken[lowestWaiting]) ++lowestWaiting;
  }
  RecordProperty("overtakers", overtakers);
}

}  // namespace
