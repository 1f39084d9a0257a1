// The swap-file lock: one file per databank in the databank temporary folder whose existence
// means that some process is rebuilding that databank. AllocateSwap only waits until the file
// is gone; the writer takes the lock by renaming the databank to the swap path.

#include <cmath>

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

namespace {

const std::string kRootDatabank = "C:\\FileLoc";
constexpr double kWaitingEvery = 1.0;  // seconds between waiting texts
constexpr double kTimeOut = 7.0;       // seconds before a stale swap file is removed

// The name of the folder that holds the databank, or "Root".
std::string ParentName(const std::string& name) {
  if (name == kRootDatabank) return "Root";
  const size_t last = name.rfind('\\');
  const std::string folder = last == std::string::npos ? std::string() : name.substr(0, last);
  const size_t before = folder.rfind('\\');
  const std::string parent = before == std::string::npos ? folder : folder.substr(before + 1);
  return parent.empty() ? "Root" : parent;
}

std::string SwapPath(const std::string& name) {
  return State().tempFolder + "\\MEB." + ParentName(name) + "." + Platform::StoredName(name) +
         ".TMP";
}

// Seconds from one timer reading to a later one. The timer starts again at midnight, so a
// large step backwards is a day boundary (a waiting mark rounded up may stand a little ahead).
double Elapsed(double from, double to) {
  constexpr double kDay = 86400.0;
  const double seconds = to - from;
  return seconds < -kDay / 2 ? seconds + kDay : seconds;
}

}  // namespace

std::string AllocateSwap(const std::string& name) {
  const std::string swap = SwapPath(name);
  bool conflict = false;
  double start = 0;
  double waitingMark = 0;
  while (Platform::Stat(swap).exists) {
    const double now = Platform::Timer();
    if (!conflict) {
      conflict = true;
      start = now;
    }
    if (Elapsed(waitingMark, now) > kWaitingEvery) {
      if (State().logging) Log::LogDatabankIO("!!! Swap conflict [" + swap + "] Waiting...");
      waitingMark = std::nearbyint(now);
    }
    if (Elapsed(start, now) > kTimeOut) {
      // A swap file that cannot be removed would keep every writer waiting for ever: the
      // wait ends, and the caller's rename onto the still-present file then fails safely.
      if (!Platform::DeleteFile(swap)) break;
      Log::LogDatabankIO("!!! Swap conflict [" + swap + "] TIMEOUT. File removed.");
    }
  }
  if (State().logging) {
    Log::LogDatabankIO("Database [" + name + "] ==>> allocated swap [" + swap + "]");
  }
  return swap;
}

}  // namespace Data
