/*
 * Checks how a databank is read by line: Data::CountLines for the number of lines and
 * Data::QueryByLineNumber for the key and value on one line, counted from 1. Each test writes raw
 * bytes, asks through these two calls, and compares the answers with the cache slots in
 * Data::State() or the texts in Database_IO.log. Both calls keep their answers in small caches, so
 * the order of calls decides whether an answer is read from the file or remembered.
 */
#include <string>
#include <vector>

#include "hosts/testing.h"
#include "data/data_writing.h"
#include "data/state.h"

namespace {

using LinesTest = DataWritingTest;

TEST_F(LinesTest, EntriesByLineAndTheCount) {
  struct Case {
    const char* bytes;
    int32_t count;
    std::vector<TextPair> entries;  // lines 1, 2, ...
  };
  const Case cases[] = {
      {"A = 1\r\nB = 2\r\n\r\n", 2, {{"A", "1"}, {"B", "2"}, {}}},
      {"\r\n", 0, {{}}},
      {"x = y = z\r\nno entry\r\n=v\r\n", 3, {{"x", "y = z"}, {}, {"", "v"}}},
      {"A=1\nB=2", 2, {{"A", "1"}, {"B", "2"}}},
      {"A=1\rB=2\r", 2, {{"A", "1"}, {"B", "2"}}},
      {"A=1\r\n\r\nB=2\r\n", 3, {{"A", "1"}, {}, {"B", "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Every case reuses the same databank name, so answers remembered from the previous bytes must
    // go first.
    Data::ClearCaches();
    WriteBytes(kBank, c.bytes);
    EXPECT_EQ(Data::CountLines(kBank), c.count);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(Data::QueryByLineNumber(kBank, static_cast<int32_t>(i + 1)), c.entries[i]) << i;
    }
  }
}

TEST_F(LinesTest, MissOnTheLastLineRecordsEveryLineRead) {
  WriteSettled(kBank, "A = 1\r\nB = 2\r\n\r\n");
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 3), TextPair{});
  // The first answer stored goes to slot 1, not slot 0.
  const auto& slot = Data::State().countCache.slots[1];
  EXPECT_EQ(slot.name, kBank);
  // The blank last line is included here. A fresh CountLines of the same bytes gives 2, as the
  // first case of the table above shows, so the 3 expected below can only come from this slot.
  EXPECT_EQ(slot.count, 3);
  // CountLines finds that slot first while the file is unchanged.
  EXPECT_EQ(Data::CountLines(kBank), 3);
}

TEST_F(LinesTest, NumbersOutsideTheFileReadItWholeAndAreCached) {
  WriteSettled(kBank, "A=1\r\nB=2\r\n");
  Data::ResetDatabankLog(false);
  for (int32_t line : {0, -1, 3}) EXPECT_EQ(Data::QueryByLineNumber(kBank, line), TextPair{});
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 3), TextPair{});
  const std::string bank = kBank;
  // An empty answer reads "[=]" when it comes from the file and "[ = ]" when it comes from the
  // cache.
  EXPECT_EQ(LogTexts("Database_IO.log"),
            (std::vector<std::string>{
                "Database " + bank + " serial 1 QueryByLineNumber [0] ==>> [=]",
                "Database " + bank + " serial 1 QueryByLineNumber [-1] ==>> [=]",
                "Database " + bank + " serial 1 QueryByLineNumber [3] ==>> [=]",
                "Database " + bank + " Query by linenumber [3] ==>> DeCached [ = ]"}));
}

TEST_F(LinesTest, CachedAnswersAndTheirLogTexts) {
  WriteSettled(kBank, "A=1\r\nB = 2\r\n");
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::CountLines(kBank), 2);
  EXPECT_EQ(Data::CountLines(kBank), 2);
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 2), (TextPair{"B", "2"}));
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 2), (TextPair{"B", "2"}));
  const std::string bank = kBank;
  // Four calls leave three texts: the second CountLines is answered from the cache and logs
  // nothing.
  EXPECT_EQ(LogTexts("Database_IO.log"),
            (std::vector<std::string>{
                "Database " + bank + " serial 1(number of lines) ==>> [2]",
                "Database " + bank + " serial 1 QueryByLineNumber [2] ==>> [B=2]",
                "Database " + bank + " Query by linenumber [2] ==>> DeCached [B = 2]"}));
}

TEST_F(LinesTest, ChangedFileIsReadAgain) {
  WriteBytes(kBank, "A=1\r\n");
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 1), (TextPair{"A", "1"}));
  EXPECT_EQ(Data::CountLines(kBank), 1);
  // No ClearCaches here: the change must be noticed from the file itself, which grows from 5 to 17
  // bytes.
  WriteBytes(kBank, "Long=value\r\nB=2\r\n");
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 1), (TextPair{"Long", "value"}));
  EXPECT_EQ(Data::CountLines(kBank), 2);
}

TEST_F(LinesTest, RingKeepsTheThreeLatestLinesAndNamesAsPassed) {
  WriteBytes(kBank, "A=1\r\nB=2\r\nC=3\r\nD=4\r\n");
  for (int32_t line : {1, 2, 3, 4}) Data::QueryByLineNumber(kBank, line);
  const auto& cache = Data::State().lineCache;
  EXPECT_EQ(cache.slots[1].line, 4);
  EXPECT_EQ(cache.slots[2].line, 2);
  EXPECT_EQ(cache.slots[0].line, 3);
  EXPECT_EQ(cache.slots[3].name, "");

  Data::ResetDatabankLog(false);
  Data::QueryByLineNumber(kBank, 1);             // no longer cached
  Data::QueryByLineNumber("c:\\data\\bank", 4);  // another name for the same file
  const auto texts = LogTexts("Database_IO.log");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            "Database " + std::string(kBank) + " serial 1 QueryByLineNumber [1] ==>> [A=1]");
  EXPECT_EQ(texts[1], "Database c:\\data\\bank serial 1 QueryByLineNumber [4] ==>> [D=4]");
}

TEST_F(LinesTest, NoFileNoLinesNoLogNoCache) {
  WriteBytes("C:\\Data\\Empty", "");
  Data::ResetDatabankLog(false);
  for (const char* name : {"C:\\Data\\Missing", "C:\\Data\\Empty", "C:\\Data\\", ""}) {
    EXPECT_EQ(Data::QueryByLineNumber(name, 1), TextPair{}) << name;
    EXPECT_EQ(Data::CountLines(name), 0) << name;
  }
  EXPECT_TRUE(LogTexts("Database_IO.log").empty());
  // Position 0 means that nothing was stored, as a first answer would have moved it to 1.
  EXPECT_EQ(Data::State().lineCache.position, 0);
  EXPECT_EQ(Data::State().countCache.position, 0);
}

TEST_F(LinesTest, UnreadableFileIsOneEmptyLine) {
  WriteBytes(kBank, "A=1\r\nB=2\r\n");
  // The file exists with two lines but cannot be opened, unlike the missing and empty ones above.
  // Counting then gives 0, while asking for a line records a count of 1.
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::Open, "\\Data\\Bank");
  EXPECT_EQ(Data::CountLines(kBank), 0);
  Data::ClearCaches();
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 1), TextPair{});
  EXPECT_EQ(Data::State().countCache.slots[1].count, 1);
}

}  // namespace
