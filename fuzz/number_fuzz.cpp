// The leading-number parse and the 32-bit rounding on any text.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zav/text.h"
#include "zav/data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double number = Text::LeadingNumber(text);
  const int32_t whole = Text::LeadingInt32(text);
  const auto rounded = Text::RoundToInt32(number);
  // Both routes must agree: a rounding that yields 12 needs whole to be 12, and one that yields no
  // value needs whole to be 0.
  if (rounded ? *rounded != whole : whole != 0) abort();
  // The result is dropped, so this call is only exercised for crashes.
  Data::ParseNumberAfterLetters(std::string(text));
  return 0;
}
