// The clock: every reading of the time, from the current host.

#include <cstdio>
#include <optional>

#include "common/platform.h"
#include "common/platform_host.h"

namespace Platform {

namespace {

struct ClockState {
  // Stamps are taken far more often than the second changes: the last one is kept.
  int64_t lastSeconds = -1;
  std::string lastText;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

bool ChangeWouldShow(const FileInfo& info) {
  constexpr int64_t kBillion = 1000000000;
  constexpr int64_t kRemoteMargin = 2 * kBillion;
  const int64_t modified = info.modified * kBillion + info.modifiedNs;
  const bool coarse = info.remote || info.modifiedNs == 0;
  Host& host = CurrentHost();
  return host.FileClockNow() > modified + (coarse ? kRemoteMargin : host.LocalStampMargin());
}

std::string IsoDateTime(int64_t secondsSinceEpoch) {
  const std::optional<LocalTime> t = CurrentHost().LocalTimeAt(secondsSinceEpoch);
  if (!t) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t->year, t->month, t->day,
                t->hour, t->minute, t->second);
  return text;
}

std::string GeneralDateTime(int64_t secondsSinceEpoch) {
  auto& s = State();
  if (secondsSinceEpoch != s.lastSeconds || s.lastText.empty()) {
    s.lastText = CurrentHost().GeneralDateTime(secondsSinceEpoch);
    s.lastSeconds = secondsSinceEpoch;
  }
  return s.lastText;
}

LocalTime Now() { return CurrentHost().Now(); }

float Timer() { return static_cast<float>(CurrentHost().SecondsSinceMidnight()); }

int64_t SecondsSinceEpoch() { return CurrentHost().SecondsSinceEpoch(); }

double MonotonicSeconds() { return CurrentHost().MonotonicSeconds(); }

}  // namespace Platform
