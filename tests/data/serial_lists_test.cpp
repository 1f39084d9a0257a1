/*
 * Checks the numbered lists kept in a databank, where a prefix and a number make the key (Item1,
 * Item2 and so on). Tests put known bytes in the file, call the Data functions and compare the
 * file byte for byte, since the order of lines decides which entry a later read finds. The log is
 * a second witness: it is reset just before the calls to be judged, so that earlier calls do not
 * show in it. Where a fault stands in for another program, it is cleared before the file is read
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hosts/testing.h"
#include "zav/data.h"
#include "data/data_writing.h"

namespace {

class SerialListTest : public DataWritingTest {
 protected:
  const std::string bank = kBank;

  static std::vector<std::string> DataLog() { return LogTexts("Database_IO.log"); }

  // Finding the next number by asking for Item1, Item2 and so on leaves query lines in the log.
  // The text looked for stands both in an answer read from the file and in one taken from the read
  // cache, so false means that no key was asked for at all.
  static bool AnyQuery(const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
      return text.find(" Query [") != std::string::npos;
    });
  }
};

TEST_F(SerialListTest, AMissingListStartsAtOne) {
  EXPECT_EQ(Data::NextSerialNumber("C:\\Data\\Missing", "Item"), 1);
  Data::AppendSerial("C:\\Data\\Missing", "Item", "first");
  EXPECT_EQ(ReadBytes("C:\\Data\\Missing"), "Item1=first\r\n");
}

// The numbers are matched as text within the key: Item03 is not Item3, so 3 is still free although
// a third line is there.
TEST_F(SerialListTest, KeysOfTheListMatchWithoutRegardToCase) {
  WriteBytes(bank, "ITEM1=a\r\nitem2=b\r\nItem03=c\r\n");
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 3);
}

// The next number is the first free one, not the highest plus one. Here 3 is free, so c becomes
// Item3 at the end of the file. The second append may not simply count on to 4: Item4 is taken,
// and a second Item4 line would never be read, as the first line of a key wins. It has to step
// over it to Item5.
TEST_F(SerialListTest, AnAppendFillsAGapWithoutOverwritingTheEntryAboveIt) {
  WriteBytes(bank, "Item1=a\r\nItem2=b\r\nItem4=d\r\n");
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 3);
  Data::AppendSerial(bank, "Item", "c");
  Data::AppendSerial(bank, "Item", "e");
  EXPECT_EQ(ReadBytes(bank), "Item1=a\r\nItem2=b\r\nItem4=d\r\nItem3=c\r\nItem5=e\r\n");
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 6);
}

// The append of c does its probing before the log is reset. From then on the next number must come
// from memory: the first log line is already the append of d, so the call of NextSerialNumber
// before it logged nothing.
TEST_F(SerialListTest, AppendsInARowNeedNoProbing) {
  WriteBytes(bank, "Item1=a\r\nItem2=b\r\n");
  Data::AppendSerial(bank, "Item", "c");
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 4);
  Data::AppendSerial(bank, "Item", "d");
  Data::AppendSerial(bank, "Item", "e");
  EXPECT_EQ(ReadBytes(bank), "Item1=a\r\nItem2=b\r\nItem3=c\r\nItem4=d\r\nItem5=e\r\n");
  const auto texts = DataLog();
  EXPECT_FALSE(AnyQuery(texts));
  EXPECT_EQ(texts.at(0), "Database C:\\Data\\Bank Append serial [Item] [d]");
}

// The remembered number may move on only when an entry was stored. The two calls in the middle
// store nothing, so c must become Item3; counting calls would make it Item5 and leave a gap at
// which later probing stops.
TEST_F(SerialListTest, AnAppendThatStoresNothingLeavesItsNumberFree) {
  WriteBytes(bank, "Item1=a\r\n");
  Data::AppendSerial(bank, "Item", "b");
  Data::AppendSerial(bank, "Item", "two\r\nlines");  // refused: it would add another entry
  Data::AppendSerial(bank, "Item", "  ");            // a blank value stores nothing
  Data::AppendSerial(bank, "Item", "c");
  EXPECT_EQ(ReadBytes(bank), "Item1=a\r\nItem2=b\r\nItem3=c\r\n");
}

// While the databank cannot be rebuilt (another program holds it), the blank Item2 stays and
// the append inscribes its value there: the file keeps its length, and within the same second
// its stamp. The number is taken all the same.
TEST_F(SerialListTest, AnAppendInscribedInPlaceTakesItsNumber) {
  // A blank entry counts as free, so ab goes into the three blanks of Item2 and one blank is left
  // over. If the number were not counted as taken, cd would be aimed at Item2 again instead of
  // Item3.
  WriteBytes(bank, "Item1=a\r\nItem2=   \r\n");
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::RenameFrom, "\\Data\\Bank");
  Data::AppendSerial(bank, "Item", "ab");
  Data::AppendSerial(bank, "Item", "cd");
  Data::AppendSerial(bank, "Item", "ef");
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(bank), "Item1=a\r\nItem2=ab \r\nItem3=cd\r\nItem4=ef\r\n");
}

TEST_F(SerialListTest, TheCacheServesOnlyTheSameNameAndPrefixOnAnUnchangedFile) {
  WriteSettled(bank, "Item1=a\r\nItem2=b\r\n");
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 3);
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 3);
  EXPECT_FALSE(AnyQuery(DataLog()));

  EXPECT_EQ(Data::NextSerialNumber(bank, "ITEM"), 3);  // another prefix text: probed again
  EXPECT_TRUE(AnyQuery(DataLog()));

  // This write goes past the Data functions, so only the file itself can show that the remembered
  // 3 is out of date. Serving it would give out the number of an entry that exists.
  WriteBytes(bank, "Item1=a\r\nItem2=b\r\nItem3=c\r\n");  // another writer
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 4);
}

// The caller chooses the number here, with no search for a free one. The old Item5 is removed and
// the new line put at the end, which is why A=1 comes first afterwards. The key is built from the
// trimmed prefix, while the log shows the prefix as it was passed.
TEST_F(SerialListTest, SimpleAddReplacesTheNumberedEntryWithTheTrimmedPrefix) {
  WriteBytes(bank, "Item5=old\r\nA=1\r\n");
  Data::ResetDatabankLog(false);
  Data::SimpleAddSerial(bank, " Item ", "new value", 5);
  EXPECT_EQ(ReadBytes(bank), "A=1\r\nItem5=new value\r\n");
  EXPECT_EQ(DataLog().back(),
            "Database C:\\Data\\Bank serial 1 SimpleAddSerial [ Item ], [new value]");
}

// The line break would make Pulse=1 an entry of its own. The equals sign in the prefix would give
// the line It=em5=x, which reads back as key It with value em5=x, because a key ends at the first
// equals sign.
TEST_F(SerialListTest, SimpleAddRefusesWhatWouldWriteOtherEntries) {
  const std::string bytes = "Item5=old\r\n";
  WriteBytes(bank, bytes);
  Data::SimpleAddSerial(bank, "Item", "x\r\nPulse=1", 5);
  Data::SimpleAddSerial(bank, "It=em", "x", 5);
  EXPECT_EQ(ReadBytes(bank), bytes);
}

// While another program holds the databank the old entry cannot be removed; an appended line
// would stand behind it, never read, so nothing is written and the log says so.
TEST_F(SerialListTest, SimpleAddWritesNothingWhenTheOldEntryCannotBeRemoved) {
  const std::string bytes = "Item5=old\r\nA=1\r\n";
  WriteBytes(bank, bytes);
  Data::ResetDatabankLog(false);
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::RenameFrom, "\\Data\\Bank");
  Data::SimpleAddSerial(bank, "Item", "new", 5);
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(bank), bytes);
  EXPECT_EQ(
      DataLog().back(),
      "Database C:\\Data\\Bank SimpleAddSerial [Item] ==>> Write failed. Databank unchanged.");
}

// Another program appends a line without a line end between the removal and the append.
TEST_F(SerialListTest, SimpleAddEndsAnOpenLastLineFirst) {
  WriteBytes(bank, "Item5=old\r\nA=1\r\n");
  // The hooks are nested to hit the second open: the outer one runs at the rebuild's open and only
  // then arms the inner one, which runs before the append opens the file. Without the line end
  // added first, the result would be the single line Other=xItem5=new.
  Platform::Testing::BeforeNextOpen("\\Data\\Bank", [&] {  // the rebuild that removes Item5
    Platform::Testing::BeforeNextOpen("\\Data\\Bank",
                                      [&] { Platform::AppendToFile(bank, "Other=x"); });
  });
  Data::SimpleAddSerial(bank, "Item", "new", 5);
  EXPECT_EQ(ReadBytes(bank), "A=1\r\nOther=x\r\nItem5=new\r\n");
}

// The prefix may stand anywhere in the key, but the value must match as a whole; both are compared
// trimmed and without regard to case. For Item and red, the lines Item1, OldItem3 and Item4 all
// match, and the last one wins. The line without an equals sign is no entry and cannot match.
TEST_F(SerialListTest, FindSerialTakesTheLastLineWhoseKeyHoldsThePrefix) {
  WriteBytes(bank,
             "Item1=Red\r\n"
             "no entry Red\r\n"
             "OldItem3= red \r\n"
             "Item2=Blue\r\n"
             "Item4=RED\r\n"
             "=Red\r\n");
  const struct {
    const char* prefix;
    const char* value;
    const char* key;
  } cases[] = {
      {"Item", " red ", "Item4"}, {" old ", "RED", "OldItem3"}, {"Item", "blue", "Item2"},
      {"", "Blue", "Item2"},      {"Item", "green", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Data::FindSerial(bank, c.prefix, c.value), c.key) << c.prefix << c.value;
  }
  Data::ResetDatabankLog(false);
  Data::FindSerial(bank, "Item", "red");
  Data::FindSerial("C:\\Data\\Missing", "Item", "red");
  EXPECT_EQ(DataLog(),
            (std::vector<std::string>{"Database C:\\Data\\Bank serial 1 FindSerial ==>> [Item4]",
                                      "Database C:\\Data\\Missing serial 0 FindSerial ==>> []"}));
}

// The value y is found under OldItem3, whose key holds the prefix but does not begin with it, so
// no number follows and the answer is 0. Callers cannot tell this from a value that was not found.
TEST_F(SerialListTest, FindSerialNumberReadsTheNumberAfterThePrefix) {
  WriteBytes(bank, "Item12=x\r\nOldItem3=y\r\nItem2.5=z\r\n");
  EXPECT_EQ(Data::FindSerialNumber(bank, "Item", "x"), 12);
  EXPECT_EQ(Data::FindSerialNumber(bank, "Item", "y"), 0);
  EXPECT_EQ(Data::FindSerialNumber(bank, "Item", "z"), 2);  // a half goes to the even neighbour
  EXPECT_EQ(Data::FindSerialNumber(bank, "Item", "none"), 0);
}

// Unlike FindSerial, a part of the value is enough here. Both paths hold DATA and the later one
// wins; the plain line after them also holds the word but has no key to return.
TEST_F(SerialListTest, FindEntryTakesTheLastEntryWhoseValueHoldsTheText) {
  WriteBytes(bank,
             "Path=C:\\Data\\Node1\r\n"
             "Other=c:\\data\\node2\r\n"
             "plain line with data\r\n"
             "Empty=\r\n"
             "Blank= \r\n");
  EXPECT_EQ(Data::FindEntry(bank, "DATA"), "Other");
  EXPECT_EQ(Data::FindEntry(bank, " node1 "), "Path");
  EXPECT_EQ(Data::FindEntry(bank, ""), "Blank");  // every non-empty value part holds it
  EXPECT_EQ(Data::FindEntry(bank, "nothing"), "");
  Data::ResetDatabankLog(false);
  Data::FindEntry(bank, " node1 ");
  Data::FindEntry("C:\\Data\\Missing", "x");
  EXPECT_EQ(DataLog(), (std::vector<std::string>{
                           "Database C:\\Data\\Bank serial 1 FindEntry [ node1 ] ==>> [Path]",
                           "Database C:\\Data\\Missing serial 0 FindEntry [x] ==>> []"}));
}

// The list must stay without gaps, because probing stops at the first free number. So d, the value
// of the last number, is written into Item2 and Item4 is dropped, rather than every later entry
// being renumbered. The order of the values is therefore not kept.
TEST_F(SerialListTest, RemoveSerialMovesTheLastValueIntoTheGap) {
  WriteBytes(bank, "Item1=a\r\nItem2=b\r\nItem3=c\r\nItem4=d\r\n");
  Data::RemoveSerial(bank, "Item", "B");
  EXPECT_EQ(ReadBytes(bank), "Item1=a\r\nItem2=d\r\nItem3=c\r\n");
  EXPECT_EQ(Data::NextSerialNumber(bank, "Item"), 4);
}

// The removed entry is also the last one, so there is no value to move and the entry just goes.
TEST_F(SerialListTest, RemoveSerialOfTheOnlyEntryEmptiesTheList) {
  WriteBytes(bank, "Item1=a\r\nOther=1\r\n");
  Data::RemoveSerial(bank, "Item", "a");
  EXPECT_EQ(ReadBytes(bank), "Other=1\r\n");
}

TEST_F(SerialListTest, RemoveSerialOfAValueOutsideTheListRemovesNothing) {
  const char* files[] = {
      "Item1=a\r\n", "Item1=a\r\nItem2=b\r\nItem3=c\r\n",
      "Item1=a\r\nItem2=b\r\nOldItem3=x\r\n",  // held by a key that only contains the prefix
  };
  for (const char* file : files) {
    WriteBytes(bank, file);
    Data::RemoveSerial(bank, "Item", "x");
    EXPECT_EQ(ReadBytes(bank), file);
  }
}

// A search for the last match would stop at OldItem3, which is not part of the list. The removal
// must pass over it and take Item2, then move c down from Item3.
TEST_F(SerialListTest, RemoveSerialTakesTheListEntryWhenALaterKeyOutsideTheListHoldsTheValue) {
  WriteBytes(bank, "Item1=a\r\nItem2=b\r\nItem3=c\r\nOldItem3=b\r\n");
  Data::RemoveSerial(bank, "Item", "b");
  EXPECT_EQ(Data::Query(bank, "Item2"), "c");
  EXPECT_EQ(Data::Query(bank, "Item3"), "");
  EXPECT_EQ(Data::Query(bank, "OldItem3"), "b");
}

// The prefix counts anywhere in a key and no number is needed, so OldItem3 and ITEMS go as well. A
// short prefix can thus take entries that belong to no list. Lines without a key stay as they are,
// the empty line included.
TEST_F(SerialListTest, RemoveAllSerialsDropsEveryKeyHoldingThePrefixAndKeepsTheRest) {
  WriteBytes(bank,
             "Item1=a\r\n"
             "Keep=1\r\n"
             " OldItem3 = x\r\n"
             "no entry line\r\n"
             "ITEMS=y\r\n"
             "\r\n"
             "=z\r\n"
             "Other=2\r\n");
  Data::ResetDatabankLog(false);
  Data::RemoveAllSerials(bank, " item ");
  EXPECT_EQ(ReadBytes(bank), "Keep=1\r\nno entry line\r\n\r\n=z\r\nOther=2\r\n");
  EXPECT_FALSE(HostExists("C:\\Tmp\\MEB.Data.Bank.TMP"));
  EXPECT_EQ(DataLog(),
            (std::vector<std::string>{"Database [C:\\Data\\Bank] ==>> allocated swap "
                                      "[C:\\Tmp\\MEB.Data.Bank.TMP]",
                                      "Database C:\\Data\\Bank serial 1 RemoveAllSerials [ item ]",
                                      "Swap serial 2 RemoveAllSerials"}));
}

// Every key holds the empty text, so an empty prefix removes all entries that have a key.
TEST_F(SerialListTest, RemoveAllSerialsWithAnEmptyPrefixKeepsOnlyLinesWithoutAKey) {
  WriteBytes(bank, "A=1\r\nplain\r\n=z\r\nB=2\r\n");
  Data::RemoveAllSerials(bank, "");
  EXPECT_EQ(ReadBytes(bank), "plain\r\n=z\r\n");
}

TEST_F(SerialListTest, RemoveAllSerialsOnAMissingDatabankChangesNothing) {
  Data::ResetDatabankLog(false);
  Data::RemoveAllSerials("C:\\Data\\Missing", "Item");
  EXPECT_FALSE(HostExists("C:\\Data\\Missing"));
  EXPECT_EQ(DataLog().back(),
            "Database C:\\Data\\Missing serial 0 RemoveAllSerials [Item] DATABANK NOT FOUND!!");
}

// Whichever step of the rebuild fails, the databank keeps every entry and no swap file is left.
TEST_F(SerialListTest, RemoveAllSerialsThatCannotCompleteKeepsEveryEntry) {
  using Platform::Testing::FileFault;
  const std::string bytes = "Item1=a\r\nKeep=1\r\nItem2=b\r\n";
  const struct {
    const char* what;
    FileFault fault;
    const char* pathEnd;
  } cases[] = {
      {"databank cannot be moved to the swap path", FileFault::RenameFrom, "\\Data\\Bank"},
      {"swap file cannot be read", FileFault::Open, "MEB.Data.Bank.TMP"},
      {"new databank file cannot be created", FileFault::Open, "\\Data\\Bank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The databank is written anew and the log reset for each case, so that no case can pass on
    // what the one before it left.
    WriteBytes(bank, bytes);
    Platform::Testing::InjectFileFault(c.fault, c.pathEnd);
    Data::ResetDatabankLog(false);
    Data::RemoveAllSerials(bank, "Item");
    Platform::Testing::ClearFileFaults();
    EXPECT_EQ(ReadBytes(bank), bytes);
    EXPECT_FALSE(HostExists(kSwap));
    EXPECT_EQ(DataLog().back(),
              "Database C:\\Data\\Bank RemoveAllSerials [Item] ==>> Write failed. Databank "
              "unchanged.");
  }
}

}  // namespace

namespace {

using Platform::Testing::FileFault;

// The outcome forms say whether the list holds what the call asked for; a rebuild that cannot
// put its file in place (another program holds the databank) leaves it as it was.
TEST_F(SerialListTest, OutcomeFormsTellWhetherTheListHoldsTheWrite) {
  const std::string bytes = "Item1=a\r\nKeep=1\r\nItem2=b\r\n";
  // These calls undo one another: c is added as Item3 and removed, Other1 is added and removed.
  // Between them stand calls with nothing to do, a blank value, a value not in the list and a
  // missing databank, which count as success too. The file must end up with its first bytes.
  WriteBytes(bank, bytes);
  EXPECT_TRUE(Data::TryAppendSerial(bank, "Item", "c"));
  EXPECT_TRUE(Data::TryAppendSerial(bank, "Item", " "));
  EXPECT_TRUE(Data::TryRemoveSerial(bank, "Item", "c"));
  EXPECT_TRUE(Data::TryRemoveSerial(bank, "Item", "not in the list"));
  EXPECT_TRUE(Data::TrySimpleAddSerial(bank, "Other", "x", 1));
  EXPECT_TRUE(Data::TryRemoveAllSerials(bank, "Other"));
  EXPECT_TRUE(Data::TryRemoveAllSerials("C:\\Data\\Missing", "Item"));
  EXPECT_EQ(ReadBytes(bank), bytes);

  Platform::Testing::InjectFileFault(FileFault::RenameFrom, "\\Data\\Bank");
  EXPECT_FALSE(Data::TrySimpleAddSerial(bank, "Item", "new", 1));
  EXPECT_FALSE(Data::TryRemoveSerial(bank, "Item", "b"));
  EXPECT_FALSE(Data::TryRemoveAllSerials(bank, "Item"));
  // This one fails for its line break, whether or not the databank can be rebuilt.
  EXPECT_FALSE(Data::TrySimpleAddSerial(bank, "Item", "line\r\nbreak", 3));
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(bank), bytes);
}

// When the last value cannot be moved into the gap it stays under its own key: removing it
// then would lose it.
TEST_F(SerialListTest, RemoveSerialKeepsTheLastValueThatCouldNotBeMoved) {
  const std::string bytes = "Item1=a\r\nItem2=a longer value\r\n";
  WriteBytes(bank, bytes);
  // The longer value does not fit into the one character of Item1, so moving it needs a new file,
  // and opening that file fails. The fault passes after one open on purpose: a removal of Item2
  // tried afterwards would succeed and lose the value, which a lasting fault would hide.
  Platform::Testing::InjectPassingFault(FileFault::Open, "\\Data\\Bank.MEB.TMP", 1);
  EXPECT_FALSE(Data::TryRemoveSerial(bank, "Item", "a"));
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(bank), bytes);
}

}  // namespace
