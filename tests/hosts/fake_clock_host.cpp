// The tests' clock: a date and time of day that a test sets, moving on by a set step at every
// read of the time of day or of the wait clock (so that polling waits end at once), by every
// pause the program takes, or when the test moves it. The seconds since the epoch start where
// the real clock stands, because the files' stamps they are held against come from the real
// file system, and move with the fake from there.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "hosts/test_hosts.h"

namespace Platform {

namespace {
constexpr double kSecondsPerDay = 86400;
}  // namespace

void FakeClockHost::Use(const LocalTime& start, double fractionOfSecond, double stepSeconds) {
  const std::chrono::sys_days day{std::chrono::year{start.year} /
                                  std::chrono::month{static_cast<unsigned>(start.month)} /
                                  std::chrono::day{static_cast<unsigned>(start.day)}};
  Fake fake;
  fake.day = day.time_since_epoch().count();
  fake.seconds = start.hour * 3600 + start.minute * 60 + start.second + fractionOfSecond;
  fake.step = stepSeconds;
  fake.epochAtStart = inner_.SecondsSinceEpoch();
  fake_ = fake;
}

void FakeClockHost::Advance(double seconds) {
  if (!fake_) return;
  fake_->seconds += seconds;
  fake_->moved += seconds;
  Normalise();
}

void FakeClockHost::Normalise() {
  while (fake_->seconds >= kSecondsPerDay) {
    fake_->seconds -= kSecondsPerDay;
    ++fake_->day;
  }
  while (fake_->seconds < 0) {
    fake_->seconds += kSecondsPerDay;
    --fake_->day;
  }
}

LocalTime FakeClockHost::Now() {
  if (!fake_) return inner_.Now();
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{fake_->day}}};
  const auto whole = static_cast<int>(std::floor(fake_->seconds));
  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = whole / 3600;
  t.minute = whole / 60 % 60;
  t.second = whole % 60;
  return t;
}

double FakeClockHost::SecondsSinceMidnight() {
  if (!fake_) return inner_.SecondsSinceMidnight();
  const double value = fake_->seconds;
  Advance(fake_->step);
  return value;
}

int64_t FakeClockHost::SecondsSinceEpoch() {
  if (!fake_) return inner_.SecondsSinceEpoch();
  return fake_->epochAtStart + static_cast<int64_t>(std::floor(fake_->moved));
}

double FakeClockHost::MonotonicSeconds() {
  if (!fake_) return inner_.MonotonicSeconds();
  const double value = static_cast<double>(fake_->day) * kSecondsPerDay + fake_->seconds;
  Advance(fake_->step);
  return value;
}

// The pause is real as well: other programs that the test runs need the time to act.
void FakeClockHost::Sleep(int milliseconds) {
  inner_.Sleep(milliseconds);
  Advance(std::max(milliseconds, 0) / 1000.0);
}

}  // namespace Platform
