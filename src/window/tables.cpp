// The fixed tables of the pulse control: rate texts, priority names and slider ranges.

#include <string>

#include "zav/text.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

// Division rounded down (towards minus infinity), as the rate texts want it.
int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // C++ division cuts towards zero, so an inexact quotient of unlike signs is one too high: -7 / 2
  // gives -3 and becomes -4.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

size_t DigitCount(int64_t value) { return Text::Number(value < 0 ? -value : value).size(); }

}  // namespace

// The digits of the rate in millihertz choose the unit: 1999 ms gives 500, shown as "500 mHz
// (every 1s)"; 1000 ms gives 1000, shown as "1 Hz (every 1000ms)"; 1 ms gives 1000000, shown as "1
// kHz (every 1ms)".
std::optional<std::string> PulseText(int32_t milliseconds) {
  if (milliseconds == 0) return std::nullopt;
  const int64_t v = milliseconds;
  const int64_t millihertz = FloorDivide(1000000, v);
  const size_t digits = DigitCount(millihertz);
  if (digits <= 3) {
    return Text::Number(millihertz) + " mHz (every " + Text::Number(FloorDivide(v, 1000)) + "s)";
  }
  if (digits <= 6) {
    return Text::Number(FloorDivide(millihertz, 1000)) + " Hz (every " + Text::Number(v) + "ms)";
  }
  return Text::Number(FloorDivide(millihertz, 1000000)) + " kHz (every " + Text::Number(v) + "ms)";
}

std::string RateInForce(int32_t pulse) {
  // The dereference relies on TimerCanTake refusing 0, the one value without a pulse text.
  return TimerCanTake(pulse) ? *PulseText(pulse) : kPulseOutOfRange;
}

std::string PriorityName(int32_t value) {
  switch (value) {
    case 1:
      return "Real time";
    case 2000:
      return "2000 ms";
    case 1000:
      return "1000 ms";
    case 300:
      return "300 ms";
    default:
      return "Advanced";
  }
}

SliderRange RangeFor(bool extreme) {
  const int32_t maximum = extreme ? 10000 : 2000;
  // Steps follow the maximum: 2 and 20 for 2000, 10 and 100 for 10000.
  return {maximum, extreme ? 200 : 100, maximum / 1000, maximum / 100};
}

}  // namespace Wrenview
