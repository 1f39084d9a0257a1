/*
 * Checks which cache slots an invalidation empties and which it leaves. SetUp fills the read,
 * write, line, serial and count rings through the store's own calls, apart from the serial slot,
 * and each test then invalidates by key, by path, by empty text or clears everything. The results
 * are read straight from Data::State(), so the tests depend on the order in which SetUp fills the
 * rings.
 */
#include <string>

#include "data/data_writing.h"
#include "data/state.h"

namespace {

// Slots of all five caches: C:\Data\Bank read for "X running" and Other, written for
// "X running"; line 1 ("X running" = Yes) of C:\Data\Bank; a serial slot for the prefix
// "X running" (filled by hand, as serial lists would); a count of C:\Data\Bank.
class CachesTest : public DataWritingTest {
 protected:
  void SetUp() override {
    DataWritingTest::SetUp();
    WriteBytes(kBank, "X running = Yes\r\nOther = 1\r\n");
    WriteBytes("C:\\Data\\Second", "X running = No\r\n");
    // Puts the rings back at their start, so the first fill lands in slots[1] and the second in
    // slots[2], where the tests look for them.
    Data::ClearCaches();
    Data::Query(kBank, "Other");
    Data::Query("C:\\Data\\Second", "X running");
    Data::SetValue(kBank, "X running", "No");
    Data::QueryByLineNumber(kBank, 1);
    Data::CountLines(kBank);
    // NextSlot gives a reference into the ring, so the assignment below fills the store's own
    // slot.
    Data::SerialSlot& serial = Data::State().serialCache.NextSlot();
    serial = {kBank, "stamp", "X running", 7};
  }

  // An emptied slot is told by its empty path; its place in the ring remains.
  static bool Live(const Data::ValueSlot& slot) { return !slot.path.empty(); }
  static int LiveValues(const Data::Ring<Data::ValueSlot>& cache) {
    int live = 0;
    for (const auto& slot : cache.slots) live += Live(slot) ? 1 : 0;
    return live;
  }
};

TEST_F(CachesTest, KeyEmptiesItsValueLineAndSerialSlotsInEveryDatabank) {
  const auto& s = Data::State();
  ASSERT_EQ(LiveValues(s.readCache), 2);
  // The key matches without regard to case or outer spaces. The slot read from C:\Data\Second goes
  // too, which takes the read cache from two live slots to one.
  Data::InvalidateCaches(" x RUNNING ");
  EXPECT_EQ(LiveValues(s.readCache), 1);  // Other stays
  EXPECT_EQ(s.readCache.slots[1].key, "Other");
  EXPECT_EQ(LiveValues(s.writeCache), 0);
  EXPECT_EQ(s.lineCache.slots[1].name, "");
  EXPECT_EQ(s.serialCache.slots[1].name, "");
  EXPECT_EQ(s.countCache.slots[1].name, kBank);  // counts have no key
  // Ring positions stay where they were.
  EXPECT_EQ(s.readCache.position, 2);
  EXPECT_EQ(s.writeCache.position, 1);
}

TEST_F(CachesTest, PathEmptiesThatDatabanksSlotsWithoutRegardToCase) {
  const auto& s = Data::State();
  // The same call also takes a path. This time the count goes as well, because a count slot is
  // named by its databank.
  Data::InvalidateCaches(" c:\\data\\bank ");
  EXPECT_EQ(s.readCache.slots[1].path, "");
  EXPECT_EQ(s.readCache.slots[2].path, "C:\\Data\\Second");
  EXPECT_EQ(LiveValues(s.writeCache), 0);
  EXPECT_EQ(s.lineCache.slots[1].name, "");
  EXPECT_EQ(s.serialCache.slots[1].name, "");
  EXPECT_EQ(s.countCache.slots[1].name, "");
}

TEST_F(CachesTest, EmptyTextEmptiesNoFilledSlot) {
  const auto& s = Data::State();
  Data::InvalidateCaches("");
  EXPECT_EQ(LiveValues(s.readCache), 2);
  EXPECT_EQ(LiveValues(s.writeCache), 1);
  EXPECT_EQ(s.lineCache.slots[1].name, kBank);
  EXPECT_EQ(s.serialCache.slots[1].name, kBank);
  EXPECT_EQ(s.countCache.slots[1].name, kBank);
}

TEST_F(CachesTest, InvalidatedKeyIsReadFromTheFileAgain) {
  Data::ResetDatabankLog(false);
  Data::InvalidateCaches("X running");
  // The write cache held "No" too, so the value alone proves nothing; the log text below shows
  // that the file was read.
  EXPECT_EQ(Data::Query(kBank, "X running"), "No");
  EXPECT_EQ(LogTexts("Database_IO.log").back(),
            "Database " + std::string(kBank) + " serial 1 Query [X running] ==>> [No]");
}

TEST_F(CachesTest, ClearEmptiesEverythingAndRestartsEveryRing) {
  Data::ClearCaches();
  const auto& s = Data::State();
  EXPECT_EQ(LiveValues(s.readCache) + LiveValues(s.writeCache), 0);
  for (const auto& slot : s.lineCache.slots) EXPECT_EQ(slot.name, "");
  for (const auto& slot : s.serialCache.slots) EXPECT_EQ(slot.name, "");
  for (const auto& slot : s.countCache.slots) EXPECT_EQ(slot.name, "");

  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::Query(kBank, "Other"), "1");
  EXPECT_EQ(Data::CountLines(kBank), 2);
  EXPECT_EQ(Data::QueryByLineNumber(kBank, 2), (TextPair{"Other", "1"}));
  EXPECT_EQ(LogTexts("Database_IO.log").size(), 3u);  // every answer read the file
  // The first fill after the clear is in slots[1] again, which shows that the ring restarted.
  EXPECT_EQ(s.readCache.slots[1].key, "Other");
  EXPECT_EQ(s.countCache.slots[1].count, 2);
  EXPECT_EQ(s.lineCache.slots[1].line, 2);
}

}  // namespace
