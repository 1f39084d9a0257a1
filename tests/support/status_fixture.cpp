#include "support/status_fixture.h"

#include "hosts/testing.h"
#include "support/log_texts.h"

// The base SetUp must run first, since it creates the drive these files go to.
void StatusTest::SetUp() {
  ZavTest::SetUp();
  MakeFolder("C:\\Zav");
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Zav\r\nSTATUS=C:\\Zav\\STATUS\r\n");
}

std::vector<std::string> StatusTest::LogTexts() { return ::LogTexts("STATUS.log"); }

bool StatusTest::Logged(const std::string& text) {
  for (const auto& t : LogTexts()) {
    if (t == text) return true;
  }
  return false;
}

void StatusTest::LetTimeRun(double step, const Platform::LocalTime& start) {
  Platform::Testing::UseFakeClock(start, 0.53125, step);
}

double StatusTest::SecondsBetween(float before, float after) {
  const double seconds = static_cast<double>(after) - static_cast<double>(before);
  // From 86390 to 5 the difference is -86385; adding a day's 86400 seconds gives 15.
  return seconds < 0 ? seconds + 86400 : seconds;
}

std::string StatusTest::Oversized(const std::string& head, size_t length) {
  std::string bytes = head;
  const std::string stale = "Filler = an old value" + std::string(40, ' ') + "\r\n";
  while (bytes.size() + stale.size() + 2 <= length) bytes += stale;
  // The loop leaves room for this CRLF, so the subtraction cannot wrap as long as head is at least
  // 2 bytes shorter than length.
  bytes += std::string(length - bytes.size() - 2, ' ') + "\r\n";
  return bytes;
}
