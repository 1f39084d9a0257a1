// The two system-wide values of this computer: its local ID and the pulse.

#include <cstdio>

#include "zav/text.h"
#include "zav/data.h"
#include "status/state.h"
#include "zav/status.h"

namespace STATUS {

namespace {

const std::string kDefaultPulse = "1000";

}  // namespace

// Up to fifteen significant digits, no zero before the decimal point, and the exponent form
// (1E+15, 1E-05) outside the range that fixed form shows well.
std::string SignedNumberText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  if (const size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return (negative ? "-" : " ") + text;
}

std::string GetLocalID() {
  const std::string& path = Guard();
  const std::string id = Data::Query(path, "Local ID");
  if (State().logging) LogStatus("Retrieved local ID as [" + id + "]");
  return id;
}

int32_t GetPulse() {
  const std::string& path = Guard();
  double pulse = Text::LeadingNumber(Data::Query(path, "Pulse"));
  if (pulse == 0) {
    Data::SetValue(path, "Pulse", kDefaultPulse);
    pulse = 1000;
  }
  // The spy asks at every pulse: the number is written out only for a log that is kept.
  if (State().logging) LogStatus("Retrieved ZAV Pulse as [" + SignedNumberText(pulse) + "]");
  return Text::RoundToInt32(pulse).value_or(0);
}

}  // namespace STATUS
