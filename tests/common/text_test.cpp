/*
 * Checks the Text helpers for trimming, case, comparison, number parsing, rounding and line ends,
 * mostly by pairs of input and expected result. The tests share no state and need no fixture.
 */
#include "zav/text.h"

#include <gtest/gtest.h>

TEST(TextTest, TrimRemovesSpacesOnly) {
  EXPECT_EQ(Text::Trim("  a b  "), "a b");
  EXPECT_EQ(Text::Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Text::Trim("   "), "");
}

TEST(TextTest, UpperCaseFollowsWindows1252) {
  EXPECT_EQ(Text::Upper("pulse"), "PULSE");
  // Subtracting 0x20 from each byte would fail here: \xF7 has to stay, and \xFF goes to \x9F, not
  // \xDF.
  EXPECT_EQ(Text::Upper("\xE9\xF7\xFF\x9A"), "\xC9\xF7\x9F\x8A");
  EXPECT_TRUE(Text::SameKey(" Pulse ", "PULSE"));
  EXPECT_FALSE(Text::SameKey("Pulse", "Pulses"));
  EXPECT_TRUE(Text::SameText(" yes", "YES "));
  EXPECT_FALSE(Text::SameText("Yes", "Y es"));
}

TEST(TextTest, LeadingNumberParse) {
  // Blanks, tabs and line ends inside a number are skipped, so "1 2 3" is 123, and reading stops
  // at the first character that cannot go on, so "3.4.5" is 3.4.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"250", 250},     {"  2.5xyz", 2.5}, {"-5", -5},       {"1 2 3", 123},
      {"\t4\n2", 42},   {"abc", 0},        {"", 0},          {"1e3", 1000},
      {"1.5E-1", 0.15}, {"&H1F", 31},      {"&o17", 15},     {"3.4.5", 3.4},
      {"+7", 7},        {"1e", 1},         {".5", 0.5},      {"- 8", -8},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Text::LeadingNumber(c.text), c.value) << c.text;
}

TEST(TextTest, RoundsHalfToEvenWithin32Bits) {
  EXPECT_EQ(Text::RoundToInt32(2.5), 2);
  EXPECT_EQ(Text::RoundToInt32(3.5), 4);
  EXPECT_EQ(Text::RoundToInt32(-2.5), -2);
  EXPECT_EQ(Text::RoundToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(Text::RoundToInt32(2147483648.0), std::nullopt);
  EXPECT_EQ(Text::LeadingInt32("99999999999"), 0);
  EXPECT_EQ(Text::LeadingInt32("-2147483648"), -2147483647 - 1);
}

TEST(TextTest, EveryLineEndsWithCrLf) {
  // A lone CR, a lone LF and a CR LF pair each count as one end, so "a\r\r\n\n" has three.
  struct Case {
    std::string text, lines;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb\rc", "a\r\nb\r\nc\r\n"},
      {"a\r\r\n\n", "a\r\n\r\n\r\n"},
      {"\n\r", "\r\n\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
  };
  for (auto& c : cases) {
    std::string text = c.text;
    Text::UseCrLfLineEnds(text);
    EXPECT_EQ(text, c.lines) << c.text;
  }
}
