#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/platform.h"
#include "data/scan.h"
#include "support/fixture.h"

namespace {

class ScanTest : public ZavTest {};

struct Line {
  std::string text;
  int64_t offset;
  bool operator==(const Line&) const = default;
};

// Lines, offsets and whether the last line was open, as the platform's line reader gives them
// and as the scanner gives them from one read of the whole file.
TEST_F(ScanTest, LinesEndAndStartWhereTheLineReaderPutsThem) {
  std::vector<std::string> texts = {
      "",           "a",          "a\r\n",        "a\r\nb",      "a\nb\n",       "a\rb\r",
      "a\r\r\nb",   "\r\n\r\n",   "\n\r",         "a\r\n\nb\r",  "  K = v \r\nx",
      std::string(70000, 'x') + "\r\n" + std::string(10, 'y') + "\r",
  };
  // Line ends of every kind falling on and across the scanner's 64-byte blocks.
  std::mt19937 random(17);
  for (int i = 0; i < 100; ++i) {
    std::string text(random() % 300, 'x');
    for (char& c : text) c = "xx\r\n"[random() % 4];
    texts.push_back(text);
  }
  const std::string path = "C:\\Lines";
  for (const std::string& text : texts) {
    WriteBytes(path, text);
    std::vector<Line> expected, got;
    bool expectedOpen = false;
    {
      Platform::File file(path, Platform::File::Mode::Read);
      Platform::LineReader reader(file);
      std::string_view line;
      int64_t offset;
      while (reader.Next(line, offset)) expected.push_back({std::string(line), offset});
      expectedOpen = reader.LastLineOpen();
    }
    Platform::File file(path, Platform::File::Mode::Read);
    Data::ScratchBytes bytes;
    ASSERT_TRUE(Data::ReadWhole(file, *bytes, static_cast<int64_t>(text.size())));
    Layout::Lines lines((*bytes).View());
    std::string_view line;
    int64_t offset;
    while (lines.Next(line, offset)) got.push_back({std::string(line), offset});
    EXPECT_EQ(got, expected) << text.substr(0, 20);
    EXPECT_EQ(lines.LastLineOpen(), expectedOpen) << text.substr(0, 20);
  }
}

TEST_F(ScanTest, AKeyMatchesTrimmedWithoutCaseBeforeTheFirstEquals) {
  const struct {
    const char* key;
    const char* line;
    bool matches;
  } cases[] = {
      {"Pulse", "pulse=1", true},      {" PULSE ", "  Pulse  = 1", true},
      {"Pulse", "Pulses=1", false},    {"Pulse", "Pulse", false},
      {"Pulse", "xPulse=1", false},    {"a=b", "a=b=c", false},
      {" ", "  = abc", true},          {" ", "k=abc", false},
      {"\xe9t\xe9", "\xc9T\xc9=1", true},
  };
  for (const auto& c : cases) {
    size_t equals = 0;
    EXPECT_EQ(Layout::KeyMatcher(c.key).Matches(c.line, equals), c.matches) << c.key << c.line;
  }
}

// Query's search of a whole text finds the same first entry line as matching line by line.
TEST_F(ScanTest, TheWholeTextSearchFindsTheFirstEntryLineAsTheLinesDo) {
  std::mt19937 random(7);
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string text(random() % 200, 'x');
    for (char& c : text) c = "kKeE= \r\nx\xc9"[random() % 11];
    texts.push_back(text);
  }
  // The key's line far into a long text, where the search's steps of 16 places end and the
  // last places are looked at one by one.
  for (size_t at = 16370; at < 16390; ++at) {
    texts.push_back(std::string(at, 'x') + "\r\n ke = v\r\n");
    texts.push_back(std::string(at, 'x') + "\nk\r  KE=w");
  }
  const char* keys[] = {"ke", " KE ", "k", " ", "e=k", "\xe9", "kEeK"};
  for (const std::string& text : texts) {
    for (const char* key : keys) {
      const Layout::KeyMatcher matcher(key);
      Layout::Lines lines(text);
      std::string_view line, expected, got;
      int64_t offset;
      size_t equals = 0;
      bool expectedFound = false;
      while (!expectedFound && lines.Next(line, offset)) {
        if (matcher.Matches(line, equals)) {
          expectedFound = true;
          expected = line.substr(equals + 1);
        }
      }
      const std::string shown = text.size() > 40 ? text.substr(text.size() - 40) : text;
      ASSERT_EQ(Layout::FindFirstEntry(text, key, got), expectedFound) << key << "|" << shown;
      if (expectedFound) {
        EXPECT_EQ(got.data(), expected.data()) << key << "|" << shown;
        EXPECT_EQ(got.size(), expected.size()) << key << "|" << shown;
      }
    }
  }
}

}  // namespace
