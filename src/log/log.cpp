#include "zav/log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/platform.h"

namespace Log {

namespace {

std::string InProgramFolder(const std::string& name) {
  return Platform::ProgramFolder() + "\\" + name;
}

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string DateOf(const Platform::LocalTime& t) {
  return TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + std::to_string(t.year);
}

std::string TimeOf(const Platform::LocalTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

}  // namespace

std::string SecondFraction(float timer) {
  const float fraction = timer - std::floor(timer);
  if (fraction == 0.0f) return {};
  // Seven significant digits of the float, always in fixed form (never an exponent).
  char mantissa[32];
  std::snprintf(mantissa, sizeof mantissa, "%.6e", static_cast<double>(fraction));
  // mantissa looks like "5.312500e-01": digits d.dddddd and a negative exponent.
  std::string digits;
  for (const char* p = mantissa; *p && *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  const int exponent = std::atoi(std::strchr(mantissa, 'e') + 1);
  // A fraction of 0.0625 prints as 6.250000e-02, so one zero goes before the digits and .06250000
  // is cut to .0625. The exponent is at most -1, as even the largest float below 1 prints as
  // 9.999999e-01; an exponent of 0 would wrap the zero count to a huge size.
  std::string text = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  while (text.back() == '0') text.pop_back();
  return text == "." ? std::string() : text;
}

std::string DateText() { return DateOf(Platform::Now()); }

std::string TimeText() { return TimeOf(Platform::Now()); }

std::string DateTimeText() {
  const auto now = Platform::Now();
  return DateOf(now) + " " + TimeOf(now);
}

std::string Timestamp() {
  const std::string fraction = SecondFraction(Platform::Timer());
  return DateTimeText() + fraction;
}

void LogDatabankIO(const std::string& text) {
  const std::string line = Timestamp() + "| " + text + "\r\n";
  Platform::AppendToFile(InProgramFolder("Database_IO.log"), line);
}

void WriteUsageLog(const std::string& name, const std::string& text) {
  std::string path = name;
  if (path.find(':') == std::string::npos) path = InProgramFolder(path);
  if (path.find('.') == std::string::npos) path += ".log";
  AppendLine(path, Timestamp() + "| " + text);
}

void AppendLine(const std::string& path, const std::string& line) {
  Platform::AppendToFile(path, line + "\r\n");
}

void ResetLogFile(const std::string& fileName, bool keepOld) {
  const std::string log = InProgramFolder(fileName);
  if (keepOld) {
    const std::string old = log + ".x";
    if (Platform::Stat(old).exists) Platform::DeleteWithoutLock(old);
    if (Platform::Stat(log).exists) Platform::RenameWithoutLock(log, old);
  } else if (Platform::Stat(log).exists) {
    Platform::DeleteWithoutLock(log);
  }
}

}  // namespace Log
