// The clock: the host's time of day, or a test's fake that moves on by itself.

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "common/platform.h"
#include "common/platform_host.h"
#include "common/platform_testing.h"

namespace Platform {

namespace {

struct FakeClock {
  std::chrono::sys_days day;
  double seconds = 0;  // since midnight, with fraction
  double step = 0;
};

struct ClockState {
  std::optional<FakeClock> fake;
  // Stamps are taken far more often than the second changes: the last one is kept.
  int64_t lastSeconds = -1;
  std::string lastText;
};

ClockState& State() {
  static ClockState state;
  return state;
}

void NormaliseFake(FakeClock& fake) {
  while (fake.seconds >= 86400) {
    fake.seconds -= 86400;
    fake.day += std::chrono::days(1);
  }
  while (fake.seconds < 0) {
    fake.seconds += 86400;
    fake.day -= std::chrono::days(1);
  }
}

}  // namespace

bool ChangeWouldShow(const FileInfo& info) {
  constexpr int64_t kBillion = 1000000000;
  constexpr int64_t kRemoteMargin = 2 * kBillion;
  const int64_t modified = info.modified * kBillion + info.modifiedNs;
  const bool coarse = info.remote || info.modifiedNs == 0;
  return Host::FileClockNow() > modified + (coarse ? kRemoteMargin : Host::kLocalStampMargin);
}

std::string IsoDateTime(int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  const std::tm* local = std::localtime(&t);  // one thread: its shared result is not overwritten
  if (!local) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", local);
  return text;
}

std::string GeneralDateTime(int64_t secondsSinceEpoch) {
  auto& s = State();
  if (secondsSinceEpoch != s.lastSeconds || s.lastText.empty()) {
    s.lastText = Host::GeneralDateTime(secondsSinceEpoch);
    s.lastSeconds = secondsSinceEpoch;
  }
  return s.lastText;
}

LocalTime Now() {
  auto& fake = State().fake;
  if (!fake) return Host::Now();
  const std::chrono::year_month_day ymd{fake->day};
  const auto whole = static_cast<int>(std::floor(fake->seconds));
  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = whole / 3600;
  t.minute = whole / 60 % 60;
  t.second = whole % 60;
  return t;
}

float Timer() {
  auto& fake = State().fake;
  if (!fake) return static_cast<float>(Host::SecondsSinceMidnight());
  const auto value = static_cast<float>(fake->seconds);
  fake->seconds += fake->step;
  NormaliseFake(*fake);
  return value;
}

namespace Testing {

void UseFakeClock(const LocalTime& start, double fractionOfSecond, double stepSeconds) {
  FakeClock fake;
  fake.day = std::chrono::sys_days{std::chrono::year{start.year} /
                                   std::chrono::month{static_cast<unsigned>(start.month)} /
                                   std::chrono::day{static_cast<unsigned>(start.day)}};
  fake.seconds = start.hour * 3600 + start.minute * 60 + start.second + fractionOfSecond;
  fake.step = stepSeconds;
  State().fake = fake;
}

void AdvanceFakeClock(double seconds) {
  auto& fake = State().fake;
  if (!fake) return;
  fake->seconds += seconds;
  NormaliseFake(*fake);
}

void UseRealClock() { State().fake.reset(); }

}  // namespace Testing

}  // namespace Platform
