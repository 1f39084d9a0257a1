// How long a program waits for another: one bound for every wait on a lock that another program
// holds, and why the last such wait gave up.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "common/platform.h"
#include "common/stopwatch.h"

namespace Platform {

namespace {

// Long enough for a rebuild of a large databank on a slow network folder to end, short enough
// that a person at a program that waits on a hung one learns of it within half a minute.
constexpr double kDefaultWaitSeconds = 30;
// The stopwatch of every wait counts across one midnight only, within half a day.
constexpr double kLongestWaitSeconds = 3600;
constexpr char kWaitVariable[] = "ZAV_WAIT_SECONDS";

struct GivenUp {
  std::string path, text;
  Stopwatch since;
};

struct WaitState {
  std::optional<double> bound;
  std::string failure;
  std::optional<GivenUp> givenUp;
};

WaitState& State() {
  static WaitState state;
  return state;
}

bool Sound(double seconds) {
  return std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestWaitSeconds;
}

// The variable's number of seconds: the whole text must be one number within the bounds.
std::optional<double> SecondsNamed(const std::string& text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !Sound(seconds)) {
    return std::nullopt;
  }
  return seconds;
}

std::string HeldText(const std::string& path, std::string_view text) {
  return path + " is held by " + HolderOfLock(text);
}

}  // namespace

double WaitSeconds() {
  auto& bound = State().bound;
  if (!bound) bound = SecondsNamed(GetEnv(kWaitVariable)).value_or(kDefaultWaitSeconds);
  return *bound;
}

bool SetWaitSeconds(double seconds) {
  if (!Sound(seconds)) return false;
  State().bound = seconds;
  return true;
}

std::string WaitFailure() { return State().failure; }

void ClearWaitFailure() { State().failure.clear(); }

void GiveUpOn(const std::string& path, std::string_view text) {
  auto& s = State();
  s.failure = HeldText(path, text);
  s.givenUp = GivenUp{path, std::string(text), Stopwatch()};
}

bool GivenUpOn(const std::string& path, std::string_view text) {
  auto& s = State();
  if (!s.givenUp || s.givenUp->path != path || s.givenUp->text != text) return false;
  if (s.givenUp->since.Elapsed() > WaitSeconds()) {
    s.givenUp.reset();
    return false;
  }
  s.failure = HeldText(path, text);
  return true;
}

}  // namespace Platform
