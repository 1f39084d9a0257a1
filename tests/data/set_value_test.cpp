#include <string>
#include <vector>

#include "data/data_writing.h"
#include "data/state.h"

namespace {

using SetValueTest = DataWritingTest;

// One row: the file's bytes before, the call, the bytes after, and the parts of the four log texts
// that close a write.
struct WriteCase {
  const char* what;
  const char* before;  // nullptr: no databank file
  const char* key;
  const char* value;
  const char* after;  // nullptr: still no databank file
  // Compared exactly after " Methods: ", so the blank at the end of most texts and the one at the
  // start of the "already recorded" text matter.
  const char* methods;
  const char* written;  // value as written when it differs from the value passed
  // Counts only bytes that really change. In "TDS = 12:00" the field is the six bytes after "=",
  // blank included; "13:00 " laid over " 12:00" differs in all but the fifth byte, so 5.
  int inscribed;
  // Logged as 1 here and 2 for the swap in rows where a rebuild takes place, and 0 for both in the
  // others.
  int bankChannel;
  int swapChannel;
};

// Marks rows that go the swap way. It also appears when removing from a missing file, where a swap
// name is allocated though nothing is rebuilt.
constexpr const char* kStandard = "Doesn't fit in or is empty (using standard method). ";

// The room for inscribing runs from the "=" to the line end: "No" fits over "Yes" and is padded to
// "No ", while "10" does not fit over "5". A rebuild drops all lines of the key, empty lines and
// lines with an empty key or value, ends the rest with CR LF and puts the new entry last.
const WriteCase kCases[] = {
    {"new key appended", "A=1\r\n", "K", "V", "A=1\r\nK=V\r\n", "Appending. ", nullptr, 0, 0, 0},
    {"missing file created", nullptr, "K", "V", "K=V\r\n", "Appending. ", nullptr, 0, 0, 0},
    {"appended as passed", "A=1\r\n", " K ", " V ", "A=1\r\n K = V \r\n", "Appending. ", nullptr, 0,
     0, 0},
    {"open last line ended first", "A=1", "K", "V", "A=1\r\nK=V\r\n", "Appending. ", nullptr, 0, 0,
     0},
    {"shorter value padded", "Flag=Yes\r\n", "Flag", "No", "Flag=No \r\n",
     "Overwriting existant. Inscribing. String enlarged (to 3 bytes). ", "No ", 3, 0, 0},
    {"only differing bytes", "K=abc\r\n", "K", "abd", "K=abd\r\n",
     "Overwriting existant. Inscribing. ", nullptr, 1, 0, 0},
    {"field keeps its blanks", "TDS = 12:00\r\n", "TDS", "9:00", "TDS =9:00  \r\n",
     "Overwriting existant. Inscribing. String enlarged (to 6 bytes). ", "9:00  ", 6, 0, 0},
    {"bytes that differ counted, in one write", "TDS = 12:00\r\n", "TDS", "13:00",
     "TDS =13:00 \r\n", "Overwriting existant. Inscribing. String enlarged (to 6 bytes). ",
     "13:00 ", 5, 0, 0},
    {"value in other case recorded", "Flag=Yes\r\n", "FLAG", "YES", "Flag=Yes\r\n",
     " Value already recorded. Aborting write.", nullptr, 0, 0, 0},
    {"first of two lines inscribed", "K=aa\r\nK=bb\r\n", "K", "cc", "K=cc\r\nK=bb\r\n",
     "Overwriting existant. Inscribing. ", nullptr, 2, 0, 0},
    {"leading blanks kept", "  K=old\r\n", "K", "new", "  K=new\r\n",
     "Overwriting existant. Inscribing. ", nullptr, 3, 0, 0},
    {"lines without = passed over", "title\r\nK=old\r\n", "k", "new", "title\r\nK=new\r\n",
     "Overwriting existant. Inscribing. ", nullptr, 3, 0, 0},
    {"LF-only lines inscribed in place", "A=1\nK=old\nB=2\n", "K", "new", "A=1\nK=new\nB=2\n",
     "Overwriting existant. Inscribing. ", nullptr, 3, 0, 0},
    {"CR-only lines inscribed in place", "A=1\rK=old\rB=2\r", "K", "new", "A=1\rK=new\rB=2\r",
     "Overwriting existant. Inscribing. ", nullptr, 3, 0, 0},
    {"longer value rebuilds", "A=1\r\n\r\n  \r\n=x\r\ny=\r\n K = 5\r\nnote\r\nB = 2\r\n", " K ",
     " 10 ", "A=1\r\nnote\r\nB = 2\r\nK=10\r\n",
     "Overwriting existant. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1,
     2},
    {"rebuild drops every line of the key", "K=a\r\nX=1\r\nk = b\r\n", "K", "long",
     "X=1\r\nK=long\r\n",
     "Overwriting existant. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1,
     2},
    {"rebuild ends every line with CR LF", "A=1\nK=5\rB=2", "K", "10", "A=1\r\nB=2\r\nK=10\r\n",
     "Overwriting existant. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1,
     2},
    {"mixed line ends kept in order", "A=1\r\nB=2\nC=3\r\nK=1\r\n\r\nD=4\r\nE=5", "K", "long",
     "A=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\nK=long\r\n",
     "Overwriting existant. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1,
     2},
    {"empty value removes", "A=1\r\nK=1\r\nB=2\r\nk = 3\r\n", "K", "", "A=1\r\nB=2\r\n",
     "Removing. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1, 2},
    {"blank value removes", "A=1\r\nK=1\r\n", "K", "   ", "A=1\r\n",
     "Removing. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1, 2},
    {"removing an absent key still cleans", "A=1\r\n\r\n=x\r\n", "K", "", "A=1\r\n",
     "Removing. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1, 2},
    {"removing the last entry leaves an empty file", "K=1\r\n", "K", "", "",
     "Removing. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 1, 2},
    {"removing from a missing file", nullptr, "K", "", nullptr,
     "Removing. Doesn't fit in or is empty (using standard method). ", nullptr, 0, 0, 0},
};

TEST_F(SetValueTest, WritesTheCheapestWayAndLogsWhatItDid) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Data::ClearCaches();
    Platform::DeleteWithoutLock(kBank);
    if (c.before) WriteBytes(kBank, c.before);
    Data::ResetDatabankLog(false);

    const std::string value = c.value;
    Data::SetValue(kBank, c.key, value);

    EXPECT_EQ(value, c.value);
    if (c.after) {
      EXPECT_EQ(ReadBytes(kBank), c.after);
    } else {
      EXPECT_FALSE(HostExists(kBank));
    }
    EXPECT_FALSE(HostExists(kSwap));
    EXPECT_FALSE(HostExists(std::string(kBank) + ".MEB.TMP"));  // neither new nor old file
    const std::string written = c.written ? c.written : c.value;
    const std::vector<std::string> finish = {
        "Database C:\\Data\\Bank serial " + std::to_string(c.bankChannel) + " Set [" + c.key +
            "], [" + written + "]",
        std::string(" Methods: ") + c.methods,
        " Swap serial " + std::to_string(c.swapChannel) + " Set",
        " Bytes inscribed " + std::to_string(c.inscribed)};
    const auto texts = LogTexts("Database_IO.log");
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()), finish);
    if (std::string(c.methods).find(kStandard) != std::string::npos) {
      EXPECT_EQ(texts.size(), 5u);  // the allocated swap text comes first
    }
  }
}

TEST_F(SetValueTest, WrittenValueIsAnsweredFromTheWriteCache) {
  WriteBytes(kBank, "A=1\r\n");
  Data::SetValue(kBank, "K", "V");
  Data::ResetDatabankLog(false);
  // The single log text shows that the answer came from memory, without the databank being read.
  EXPECT_EQ(Data::Query(kBank, "K"), "V");
  EXPECT_EQ(LogTexts("Database_IO.log"),
            std::vector<std::string>{
                "Database C:\\Data\\Bank Query [K] ==>> DeCached from write cache [V]"});
}

TEST_F(SetValueTest, SameValueTwiceLeavesTheFileAlone) {
  WriteBytes(kBank, "A=1\r\n");
  Data::SetValue(kBank, "K", "V");
  const std::string bytes = ReadBytes(kBank);
  Data::ResetDatabankLog(false);
  // The blanks around key and value are trimmed before the comparison with the write cache.
  // Otherwise this call would go on to write the file.
  Data::SetValue(kBank, " K", "V ");
  EXPECT_EQ(ReadBytes(kBank), bytes);
  EXPECT_EQ(LogTexts("Database_IO.log"),
            std::vector<std::string>{"Database C:\\Data\\Bank Set [K] ==>> DeCached from write "
                                     "cache [V] value already recorded"});
}

TEST_F(SetValueTest, ValueThatFitsAgainIsInscribedExactly) {
  WriteBytes(kBank, "Flag=Yes\r\n");
  Data::SetValue(kBank, "Flag", "No");
  Data::ResetDatabankLog(false);
  // "No" was stored as "No ", so the field kept its three bytes and "Yes" fits again without a
  // rebuild. All three bytes differ.
  Data::SetValue(kBank, "Flag", "Yes");
  EXPECT_EQ(ReadBytes(kBank), "Flag=Yes\r\n");
  EXPECT_EQ(LogTexts("Database_IO.log").back(), " Bytes inscribed 3");
}

// After appends the databank opens for appending; a value written in place then still lands
// in its place, and appends go on at the end, whatever way the write before went.
TEST_F(SetValueTest, WritesInPlaceAndAtTheEndInAnyOrder) {
  WriteBytes(kBank, "Flag=Yes\r\nPulse=1000\r\n");
  const struct {
    const char *key, *value;
  } writes[] = {{"A", "1"}, {"B", "2"}, {"Flag", "No!"}, {"C", "3"}, {"Pulse", "2000"},
                {"Pulse", "3000"}, {"D", "4"}, {"Flag", "Yes"}};
  for (const auto& w : writes) Data::SetValue(kBank, w.key, w.value);
  EXPECT_EQ(ReadBytes(kBank), "Flag=Yes\r\nPulse=3000\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\n");
}

TEST_F(SetValueTest, NothingHappensWithoutNameKeyOrUsablePath) {
  Data::ResetDatabankLog(false);
  // Empty and blank names, empty and blank keys, and a path that ends in a backslash and so names
  // no file. These calls are dropped without any log text, unlike refused writes.
  const std::pair<const char*, const char*> calls[] = {
      {"", "K"}, {"  ", "K"}, {kBank, ""}, {kBank, "   "}, {"C:\\Folder\\", "K"}};
  for (const auto& [name, key] : calls) Data::SetValue(name, key, "V");
  EXPECT_FALSE(HostExists(kBank));
  EXPECT_TRUE(LogTexts("Database_IO.log").empty());
}

// A line break in the key or the value, or "=" in the key, would plant other entries in the
// databank: such writes are refused whole.
TEST_F(SetValueTest, RefusesWritesThatWouldAddOtherEntries) {
  const std::pair<const char*, const char*> writes[] = {
      {"K", "x\r\nSTATUS=C:\\Elsewhere"}, {"K", "x\nB=2"}, {"K", "x\rB=2"},
      {"K\r\nSTATUS", "C:\\Elsewhere"},   {"A=1\nK", "v"}, {"STATUS=C:\\x", "y"}};
  // K exists with a short value, so a write that got through would show up in the bytes whichever
  // way it was made.
  WriteBytes(kBank, "A=1\r\nK=old\r\n");
  Data::ResetDatabankLog(false);
  for (const auto& [key, value] : writes) {
    SCOPED_TRACE(key);
    Data::SetValue(kBank, key, value);
    EXPECT_EQ(ReadBytes(kBank), "A=1\r\nK=old\r\n");
  }
  // The refusal has to come before a missing databank is created, or an empty file would be left
  // behind.
  Data::SetValue("C:\\Other", "K", "x\r\nB=2");
  EXPECT_FALSE(HostExists("C:\\Other"));
  const auto texts = LogTexts("Database_IO.log");
  ASSERT_EQ(texts.size(), std::size(writes) + 1);
  // The fourth write has CR LF in its key. Each of the two bytes is logged as a blank, which keeps
  // the text on one line.
  EXPECT_EQ(
      texts[3],
      "Database C:\\Data\\Bank Set [K  STATUS] ==>> REFUSED: line break or \"=\" would add other "
      "entries");
  for (const auto& text : texts) EXPECT_NE(text.find("==>> REFUSED"), std::string::npos);
  // Neither the file nor a cache may answer for the key that the refused writes tried to plant.
  EXPECT_EQ(Data::Query(kBank, "STATUS"), "");
}

// The swap path is taken by a folder, so the databank cannot be moved there: the rebuild must
// not happen, the databank keeps every entry and no write is claimed or cached.
TEST_F(SetValueTest, RebuildThatCannotTakeTheSwapLosesNothing) {
  const std::string before = "A=1\r\nK=5\r\nB=2\r\n";
  WriteBytes(kBank, before);
  MakeFolder(kSwap);
  Data::ResetDatabankLog(false);

  // "10" is longer than the one byte of "5", so it cannot be inscribed and the write needs the
  // swap.
  Data::SetValue(kBank, "K", "10");
  EXPECT_EQ(ReadBytes(kBank), before);
  // Would give 10 if the failed write had been put into the write cache.
  EXPECT_EQ(Data::Query(kBank, "K"), "5");
  // A removal needs the rebuild as well, so it must fail in the same harmless way and leave A in
  // place.
  Data::RemoveEntry(kBank, "A");
  EXPECT_EQ(ReadBytes(kBank), before);
  EXPECT_EQ(Data::Query(kBank, "A"), "1");

  const auto texts = LogFrom("Database C:\\Data\\Bank serial 0 Set [K], [10]");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[1],
            std::string(" Methods: Overwriting existant. ") + kStandard + "Write failed. ");
}

// Two writes of one key that keep the file's length in one second leave the same stamp: the
// newest value must still be the one answered.
TEST_F(SetValueTest, NewestValueWinsWhenTheStampDoesNotChange) {
  WriteBytes(kBank, "K=000\r\n");
  // The stamps match only if both writes fall into one second, so up to five rounds are tried. The
  // checks hold in each round, whether or not that happens.
  for (int attempt = 0; attempt < 5; ++attempt) {
    Data::SetValue(kBank, "K", "aaa");
    const auto first = Platform::Stat(kBank);
    // The caches compare keys with case, so "k" misses the entry written as "K" and is read from
    // the file.
    EXPECT_EQ(Data::Query(kBank, "k"), "aaa");  // fills the read cache too
    Data::SetValue(kBank, "K", "bbb");
    const auto second = Platform::Stat(kBank);
    EXPECT_EQ(Data::Query(kBank, "K"), "bbb");
    // With length and stamp unchanged, the aaa read under "k" still looks current by those signs.
    // The second write must therefore invalidate it itself.
    EXPECT_EQ(Data::Query(kBank, "k"), "bbb");
    // The case was really met in this round, so the test can end here.
    if (first.modified == second.modified) return;
  }
  GTEST_SKIP() << "the two writes never fell into one second";
}

TEST_F(SetValueTest, RemoveEntryLogsItselfBeforeTheWrite) {
  WriteBytes(kBank, "A=1\r\nK=2\r\n");
  Data::ResetDatabankLog(false);
  Data::RemoveEntry(kBank, "K");
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\n");
  const auto texts = LogTexts("Database_IO.log");
  // The removal's own text, the allocated swap, and the four texts of a write with an empty value,
  // which is how the entry is removed.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "Database C:\\Data\\Bank serial 0 RemoveEntry [K]");
  EXPECT_EQ(texts[1], "Database [C:\\Data\\Bank] ==>> allocated swap [" + std::string(kSwap) + "]");
  EXPECT_EQ(texts[2], "Database C:\\Data\\Bank serial 1 Set [K], []");
}

TEST_F(SetValueTest, QueryRemovesAnEntryWithAnEmptyValue) {
  WriteBytes(kBank, "A=1\r\nKey=\r\nB=2\r\n");
  Data::ResetDatabankLog(false);
  // A query can change the file: finding the key with nothing after its "=" removes the entry.
  EXPECT_EQ(Data::Query(kBank, "Key"), "");
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\nB=2\r\n");
  auto texts = LogTexts("Database_IO.log");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Database C:\\Data\\Bank serial 0 RemoveEntry [Key]");
  // The query's own text follows those of the removal it caused.
  EXPECT_EQ(texts.back(), "Database C:\\Data\\Bank serial 1 Query [Key] ==>> []");
  // The read cache holds the file as it is after the removal.
  const auto& cache = Data::State().readCache;
  // The position points at the slot filled last, here the one for this query.
  const auto& slot = cache.slots[static_cast<size_t>(cache.position)];
  EXPECT_EQ(slot.key, "Key");
  // A stamp taken before the removal would not match the rewritten file, and the cached answer
  // would look outdated at once.
  EXPECT_EQ(slot.stamp, Data::CurrentStamp(kBank));
}

}  // namespace
