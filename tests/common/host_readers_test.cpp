// The public readers that tools use to look at a file without the library's private layer.
#include "zav/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

class HostReadersTest : public ZavTest {};

TEST_F(HostReadersTest, ReadLinesHandsEachLineWithoutItsEnd) {
  WriteBytes("C:\\lines", "a\r\nbb\ncc\rd\r\r\nlast");
  std::vector<std::string> lines;
  EXPECT_TRUE(Platform::ReadLines("C:\\LINES", [&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb", "cc", "d", "", "last"}));

  lines.clear();
  EXPECT_FALSE(Platform::ReadLines("C:\\missing", [&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_TRUE(lines.empty());
}

TEST_F(HostReadersTest, ReadFileFromGivesTheBytesFromAnOffsetOn) {
  // Longer than one read of the file, so that the offset falls in a later chunk.
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('a' + i % 26);
  WriteBytes("C:\\log.txt", bytes);
  struct Case { int64_t offset; std::string expected; };
  const std::vector<Case> cases = {
      {0, bytes}, {70000, bytes.substr(70000)}, {199999, bytes.substr(199999)},
      {200000, ""}, {300000, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::ReadFileFrom("C:\\log.txt", c.offset), c.expected) << c.offset;
  }
  EXPECT_EQ(Platform::ReadFileFrom("C:\\missing", 0), "");
}

}  // namespace
