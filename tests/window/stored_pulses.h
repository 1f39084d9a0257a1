#pragma once

// Stored pulses and what the window shows for them at start, shared by the tests of every
// view: the range that holds the pulse, where the slider stands and the rate text. The text
// tells the rate the timer really runs at; a pulse beyond the slider's ends keeps its own
// rate, and one no timer can run at says so.

#include <cstdint>
#include <ostream>

struct StoredPulse {
  const char* stored;
  bool extreme;
  int32_t slider;
  const char* text;
};

inline void PrintTo(const StoredPulse& pulse, std::ostream* out) {
  *out << "Pulse = " << pulse.stored;
}

inline constexpr StoredPulse kStoredPulses[] = {
    {"300", false, 300, "3 Hz (every 300ms)"},    {"2000", false, 2000, "500 mHz (every 2s)"},
    {"2001", true, 2001, "499 mHz (every 2s)"},   {"10000", true, 10000, "100 mHz (every 10s)"},
    {"20000", true, 10000, "50 mHz (every 20s)"}, {"-5", false, 1, "Pulse out of range"},
    {"0.3", false, 1, "Pulse out of range"},      {"99999999999", false, 1, "Pulse out of range"},
};
