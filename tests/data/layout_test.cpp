/*
 * Checks how the files left beside databanks are named, recognised and cleaned up, and how the
 * programs' folders and names are worked out. The path under test starts with a made name, which
 * is parsed back to a kind and an owner; a file on disk is examined into a Leftover, and that
 * decides a Recovery. Removing, putting back and discarding then act on real files, and each may
 * still refuse. The naming and decision tests are mostly tables of literal cases, while the Data
 * tests write the files they need first. RemoveLeftover takes the earlier Leftover, so an Examine
 * has to come before it.
 */
#include "zav/layout.h"
#include "zav/leftovers.h"

#include <ctime>
#include <map>
#include <vector>

#include "common/platform.h"
#include "support/fixture.h"

namespace {

using Layout::Holder;
using Layout::Kind;
using Layout::Recovery;

class LayoutTest : public ZavTest {};

TEST_F(LayoutTest, NamesTheFilesBesideDatabanksAndInterfaceFiles) {
  struct Case {
    std::string made, expected;
  };
  // The folder part of a swap file's name comes from the first argument and the rest from the
  // second, in the second's own case: "C:\Shared\STATUS" with "Status" gives
  // "MEB.Shared.Status.TMP". The numbers of a swap copy and of a file being deleted are upper-case
  // hex, so 10 and 4095 become A and FFF and 0x1f4 becomes 1F4, but the number of a lock in the
  // making is decimal, so 4711 stays 4711.
  const Case cases[] = {
      {Layout::SwapFileName("C:\\FileLoc", "FileLoc"), "MEB.Root.FileLoc.TMP"},
      {Layout::SwapFileName("C:\\FileLoc", ""), "MEB.Root..TMP"},
      {Layout::SwapFileName("C:\\Shared\\STATUS", "Status"), "MEB.Shared.Status.TMP"},
      {Layout::SwapFileName("Bank", "Bank"), "MEB.Root.Bank.TMP"},
      // Only the root databank's name exactly as written is "Root".
      {Layout::SwapFileName("c:\\fileloc", "FileLoc"), "MEB.c:.FileLoc.TMP"},
      {Layout::SwapCopyName("Inbox", 10, 4095), "VOK.Inbox.A.FFF.TMP"},
      {Layout::AsideName("C:\\Mail\\VOK.Inbox.1.0.TMP"), "C:\\Mail\\VOK.Inbox.1.0.TMP.OLD"},
      {Layout::FreshDatabankName("C:\\Shared\\STATUS"), "C:\\Shared\\STATUS.MEB.TMP"},
      {Layout::WritersLockName("Inbox"), "VOK.Inbox.LCK"},
      {Layout::LockInMakingName("/srv/Tmp/VOK.Inbox.LCK", 4711),
       "/srv/Tmp/VOK.Inbox.LCK.4711.lock"},
      {Layout::DeletingName("C:\\Tmp\\VOK.Inbox.LCK", 0x1f4), "C:\\Tmp\\VOK.Inbox.LCK.1F4.DEL"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST_F(LayoutTest, TellsANameBackWithItsOwner) {
  struct Case {
    std::string name;
    Kind kind;
    std::string owner;
  };
  // Matching ignores case, yet the owner comes back as written. Owners may hold dots, so
  // "vok.My.Box.2.0.tmp" must give up its two numbers from the end to leave "My.Box". The rejected
  // names each break one rule: 4A is not decimal, G1 and G are not hex, ".12.lock" has no owner,
  // and "VOK.Inbox.1.TMP" has one number where a swap copy needs two.
  const Case cases[] = {
      {"MEB.Shared.STATUS.TMP", Kind::kSwapFile, "Shared.STATUS"},
      {"meb.root.fileloc.tmp", Kind::kSwapFile, "root.fileloc"},
      {"MEB.Root..TMP", Kind::kSwapFile, "Root."},
      {"VOK.Inbox.1.A3F.TMP", Kind::kSwapCopy, "Inbox"},
      {"vok.My.Box.2.0.tmp", Kind::kSwapCopy, "My.Box"},
      {"VOK.Inbox.1.A3F.TMP.OLD", Kind::kAsideCopy, "Inbox"},
      {"STATUS.MEB.TMP", Kind::kFreshDatabank, "STATUS"},
      {"VOK.Inbox.LCK", Kind::kWritersLock, "Inbox"},
      // The hosts' own names carry the whole name of the file they stand beside.
      {"VOK.Inbox.LCK.4711.lock", Kind::kLockInMaking, "VOK.Inbox.LCK"},
      {"MEB.Root.FileLoc.TMP.12.LOCK", Kind::kLockInMaking, "MEB.Root.FileLoc.TMP"},
      {"VOK.Inbox.LCK.1F4.DEL", Kind::kDeleting, "VOK.Inbox.LCK"},
      {"STATUS.a0.del", Kind::kDeleting, "STATUS"},
      // Not of the system's making.
      {"VOK.Inbox.LCK.4A.lock", Kind::kOther, ""},
      {"Inbox.G1.DEL", Kind::kOther, ""},
      {".12.lock", Kind::kOther, ""},
      {"VOK.Inbox.1.G.TMP", Kind::kOther, ""},
      {"VOK.Inbox.1.TMP", Kind::kOther, ""},
      {"VOK.Inbox.1.A3F.OLD", Kind::kOther, ""},
      {"MEB.TMP", Kind::kOther, ""},
      {"VOK_use.log", Kind::kOther, ""},
      {"STATUS", Kind::kOther, ""},
  };
  for (const Case& c : cases) {
    const Layout::Parsed parsed = Layout::Parse(c.name);
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
    EXPECT_EQ(parsed.owner, c.owner) << c.name;
  }
}

// The limit itself still counts as waiting: exactly 7.0 seconds is not over, 7.001 is. File times
// are compared in whole seconds, so the first stale age there is 8.
TEST_F(LayoutTest, AbandonedOnlyAfterMoreThanSevenSeconds) {
  EXPECT_FALSE(Layout::SwapWaitOver(0));
  EXPECT_FALSE(Layout::SwapWaitOver(7.0));
  EXPECT_TRUE(Layout::SwapWaitOver(7.001));
  const int64_t now = 1'700'000'000;
  EXPECT_FALSE(Layout::SwapCopyStale(now, now));
  EXPECT_FALSE(Layout::SwapCopyStale(now - 7, now));
  EXPECT_TRUE(Layout::SwapCopyStale(now - 8, now));
}

TEST_F(LayoutTest, RecoveryOfEachKindOfLeftover) {
  struct Case {
    const char* what;
    // The braces below fill this in the order kind, empty, holder, stale.
    Layout::Leftover leftover;
    Recovery recovery;
  };
  // For a swap file with entries the holder decides first: a dead one means removal at once, a
  // living one means it is left even when waited out. With no holder or an unknown one, only the
  // time-out allows a restore, since the entries may be the only copy. A writers' lock has no
  // entries to save, so a stale one of unknown holder is removed instead of restored.
  const Case cases[] = {
      {"swap file of a dead program",
       {Kind::kSwapFile, false, Holder::kDead, false},
       Recovery::kRemove},
      {"empty swap file", {Kind::kSwapFile, true, Holder::kNone, false}, Recovery::kRemove},
      {"swap file with entries, waited on briefly",
       {Kind::kSwapFile, false, Holder::kNone, false},
       Recovery::kLeave},
      {"swap file with entries, waited out",
       {Kind::kSwapFile, false, Holder::kNone, true},
       Recovery::kRestore},
      {"living program's lock, waited out",
       {Kind::kSwapFile, false, Holder::kAlive, true},
       Recovery::kLeave},
      {"another computer's lock, waited on",
       {Kind::kSwapFile, false, Holder::kUnknown, false},
       Recovery::kLeave},
      {"another computer's lock, waited out",
       {Kind::kSwapFile, false, Holder::kUnknown, true},
       Recovery::kRestore},
      {"recent swap copy", {Kind::kSwapCopy, false, Holder::kNone, false}, Recovery::kLeave},
      {"stale swap copy", {Kind::kSwapCopy, false, Holder::kNone, true}, Recovery::kRestore},
      {"file moved aside", {Kind::kAsideCopy, false, Holder::kNone, false}, Recovery::kRestore},
      {"rebuild's new databank",
       {Kind::kFreshDatabank, false, Holder::kNone, false},
       Recovery::kRemove},
      {"writers' lock of a dead program",
       {Kind::kWritersLock, false, Holder::kDead, false},
       Recovery::kRemove},
      {"writers' lock of a living one",
       {Kind::kWritersLock, false, Holder::kAlive, true},
       Recovery::kLeave},
      {"writers' lock of another computer, stale",
       {Kind::kWritersLock, false, Holder::kUnknown, true},
       Recovery::kRemove},
      // Their process removes them; a dead one's holds nothing that any program reads.
      {"lock in the making of a dead program",
       {Kind::kLockInMaking, false, Holder::kDead, true},
       Recovery::kLeave},
      {"file being deleted, stale",
       {Kind::kDeleting, false, Holder::kNone, true},
       Recovery::kLeave},
      {"a databank", {Kind::kOther, true, Holder::kNone, true}, Recovery::kLeave},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout::RecoveryOf(c.leftover), c.recovery) << c.what;
}

// The facts come from the file itself: its name, its first bytes and its time.
TEST_F(LayoutTest, ExaminesALeftoverOnDisk) {
  MakeFolder("C:\\Tmp");
  // The real clock is read because the files written below get their times from the host, and
  // Examine compares the two.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  WriteBytes("C:\\Tmp\\MEB.Root.FileLoc.TMP", "Temporary path=C:\\Tmp\r\n");
  // The last argument is the seconds already waited. A swap file goes stale by that wait: the same
  // file with the same now is not stale after 1.0 and is stale after 7.5.
  const Layout::Leftover swap = Data::Examine("C:\\Tmp\\MEB.Root.FileLoc.TMP", now, 1.0);
  EXPECT_EQ(swap.kind, Kind::kSwapFile);
  EXPECT_FALSE(swap.empty);
  EXPECT_EQ(swap.holder, Holder::kNone);
  EXPECT_FALSE(swap.stale);
  EXPECT_TRUE(Data::Examine("C:\\Tmp\\MEB.Root.FileLoc.TMP", now, 7.5).stale);

  // This program's own lock, still there, is one it failed to delete.
  WriteBytes("C:\\Tmp\\MEB.Shared.STATUS.TMP", Platform::LockText());
  // Judged dead, the lock falls under removal; judged alive, it would be left for as long as this
  // program runs.
  EXPECT_EQ(Data::Examine("C:\\Tmp\\MEB.Shared.STATUS.TMP", now, 0).holder, Holder::kDead);

  WriteBytes("C:\\Tmp\\VOK.Inbox.1.0.TMP", "");
  const Layout::Leftover fresh = Data::Examine("C:\\Tmp\\VOK.Inbox.1.0.TMP", now, 0);
  EXPECT_EQ(fresh.kind, Kind::kSwapCopy);
  EXPECT_TRUE(fresh.empty);
  EXPECT_FALSE(fresh.stale);
  WriteSettled("C:\\Tmp\\VOK.Inbox.2.0.TMP", "------\r\nentry\r\n");
  // The wait passed is 0, so the staleness of a swap copy cannot come from waiting as a swap
  // file's does; it rests on the file's own time against now.
  EXPECT_TRUE(Data::Examine("C:\\Tmp\\VOK.Inbox.2.0.TMP", now, 0).stale);

  // This file was never written. Its name alone would parse as a swap copy, but a missing file is
  // reported as kOther, for which the recovery is to leave it.
  EXPECT_EQ(Data::Examine("C:\\Tmp\\VOK.Inbox.3.0.TMP", now, 0).kind, Kind::kOther);
}

// Between the judgement and the deletion another program may break the lock and take the name
// with a lock of its own, or write to an empty file: the deletion looks again and leaves those.
TEST_F(LayoutTest, RemovesOnlyWhatIsStillALeftover) {
  MakeFolder("C:\\Tmp");
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const std::string swap = "C:\\Tmp\\MEB.Root.FileLoc.TMP";
  // A lock text whose holder cannot be told from here, so it must not pass for the dead program's
  // lock that was judged.
  const std::string otherComputersLock = "ZAV lock posix elsewhere - 1 1\r\n";
  struct Case {
    std::string what, judgedText, textNow;
    bool removed;
  };
  const Case cases[] = {
      {"dead program's lock, unchanged", Platform::LockText(), Platform::LockText(), true},
      {"dead program's lock, taken since", Platform::LockText(), otherComputersLock, false},
      {"empty file, unchanged", "", "", true},
      {"empty file, written since", "", "Key=Value\r\n", false},
  };
  for (const Case& c : cases) {
    WriteBytes(swap, c.judgedText);
    const Layout::Leftover judged = Data::Examine(swap, now, 0);
    // Stops the test if the first text is not judged removable, because a refusal afterwards would
    // then prove nothing about the second look.
    ASSERT_EQ(Layout::RecoveryOf(judged), Recovery::kRemove) << c.what;
    WriteBytes(swap, c.textNow);
    EXPECT_EQ(Data::RemoveLeftover(swap, judged), c.removed) << c.what;
    // The return value has to agree with the disk: true means the file is gone, false means it
    // still stands.
    EXPECT_EQ(HostExists(swap), !c.removed) << c.what;
  }
}

// A restore's two steps never replace a file that stands, nor delete another program's lock.
TEST_F(LayoutTest, PutsBackAndDiscardsOnlyWhatLosesNothing) {
  MakeFolder("C:\\Tmp");
  MakeFolder("C:\\Data");
  const std::string swap = "C:\\Tmp\\MEB.Data.Bank.TMP";
  const std::string bank = "C:\\Data\\Bank";
  WriteBytes(swap, "A=1\r\n");
  // The value differs from the swap file's, so a databank that had been replaced would show A=1 in
  // the check below.
  WriteBytes(bank, "A=2\r\n");
  EXPECT_FALSE(Data::PutBack(swap, bank));
  EXPECT_EQ(ReadBytes(bank), "A=2\r\n");
  Platform::DeleteWithoutLock(bank);
  // With the databank gone the same call succeeds, and it moves rather than copies: the swap file
  // is no longer there afterwards.
  EXPECT_TRUE(Data::PutBack(swap, bank));
  EXPECT_EQ(ReadBytes(bank), "A=1\r\n");
  EXPECT_FALSE(HostExists(swap));

  // The swap file was just moved away, so there is nothing to discard and the answer is false.
  // Next a lock text is refused and kept, and only plain entries are deleted.
  EXPECT_FALSE(Data::Discard(swap));
  WriteBytes(swap, "ZAV lock posix elsewhere - 1 1\r\n");
  EXPECT_FALSE(Data::Discard(swap));
  EXPECT_TRUE(HostExists(swap));
  WriteBytes(swap, "A=1\r\n");
  EXPECT_TRUE(Data::Discard(swap));
  EXPECT_FALSE(HostExists(swap));
}

TEST_F(LayoutTest, ReadsTheRootDatabankWithoutWritingIt) {
  MakeFolder("C:\\ZAV");
  // A missing root databank reads as no entries, and reading must not create the file.
  EXPECT_TRUE(Data::ReadRootDatabank().empty());
  EXPECT_FALSE(HostExists("C:\\FileLoc"));

  // No "Temporary path": the store's start-up would write one.
  const std::string root =
      "STATUS=C:\\ZAV\\STATUS\r\nno entry here\r\nstatus = C:\\Other\r\nEmpty=\r\n"
      "ZAVC PO Input = C:\\ZAV\\Input\r\n";
  WriteBytes("C:\\FileLoc", root);
  // The line without "=" is skipped, and "status" is dropped because keys match in any case and
  // the first one wins. An entry without a value is kept, order is that of the file, and the
  // spaces around "=" are trimmed while those inside "ZAVC PO Input" stay.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"STATUS", "C:\\ZAV\\STATUS"}, {"Empty", ""}, {"ZAVC PO Input", "C:\\ZAV\\Input"}};
  EXPECT_EQ(Data::ReadRootDatabank(), expected);
  // The bytes must be untouched, the valueless entry included; Data::Query, by contrast, takes
  // such an entry out of a databank when its line is ended.
  EXPECT_EQ(ReadBytes("C:\\FileLoc"), root);
}

// Every name the library or a host makes is told back as its kind, with the file it belongs
// to, whatever that file is called; and it belongs to no other file.
TEST_F(LayoutTest, EveryNameTheSystemMakesIsToldBackWithItsFile) {
  struct Made {
    std::string name;
    Kind kind;
  };
  // The names try a plain one, one with a dot that could be mistaken for a separator, one in
  // capitals and one of a single letter.
  for (const std::string file : {"Inbox", "My.Box", "STATUS", "a"}) {
    const std::string given = "C:\\Data\\" + file;
    const std::string copy = Layout::SwapCopyName(file, 0xA, 0x7FFFFFFF);
    // The order matters: the loop below picks the swap file as made[0] and the writers' lock as
    // made[4].
    std::vector<Made> made = {
        {Layout::SwapFileName(given, file), Kind::kSwapFile},
        {copy, Kind::kSwapCopy},
        {Layout::AsideName(copy), Kind::kAsideCopy},
        {Layout::FreshDatabankName(file), Kind::kFreshDatabank},
        {Layout::WritersLockName(file), Kind::kWritersLock},
    };
    // The hosts' names stand beside any of these, and beside the file itself.
    for (const std::string& beside : {made[0].name, made[4].name, file}) {
      // The names being looped over are copies held by the braced list, so growing the vector here
      // does not disturb them.
      made.push_back({Layout::LockInMakingName(beside, 4711), Kind::kLockInMaking});
      made.push_back({Layout::DeletingName(beside, 0xBEEF), Kind::kDeleting});
    }
    for (const Made& m : made) {
      EXPECT_EQ(Layout::Parse(m.name).kind, m.kind) << m.name;
      // The owner of these two kinds is the file they stand beside, which may itself be a swap
      // file or a lock, as in "VOK.Inbox.LCK.4711.lock", so they are not tested against the
      // databank.
      if (m.kind == Kind::kLockInMaking || m.kind == Kind::kDeleting) continue;
      EXPECT_TRUE(Layout::IsLeftoverOf(m.name, given)) << m.name;
      // One more letter makes another databank: a leftover of "Inbox" must not be claimed for
      // "Inboxx", as a match on the beginning alone would do.
      EXPECT_FALSE(Layout::IsLeftoverOf(m.name, "C:\\Data\\" + file + "x")) << m.name;
    }
  }
  // A swap file carries the name as the programs give it: a name without a folder is "Root"'s.
  EXPECT_TRUE(Layout::IsLeftoverOf("MEB.Root.STATUS.TMP", "STATUS"));
  EXPECT_FALSE(Layout::IsLeftoverOf("MEB.Data.STATUS.TMP", "STATUS"));
  EXPECT_TRUE(Layout::IsLeftoverOf("meb.root.fileloc.tmp", "C:\\FileLoc"));
  EXPECT_FALSE(Layout::IsLeftoverOf("Inbox", "C:\\Data\\Inbox"));
}

TEST_F(LayoutTest, FindsTheFilesWhereTheProgramsDo) {
  const std::map<std::string, std::string> set = {{"TEMP", "C:\\T"}, {"TMP", "C:\\U"}};
  const auto variables = [](const std::map<std::string, std::string>& values) {
    // The map is captured by value because some calls below pass a temporary one, which a
    // reference would outlive. A variable that is not set reads as an empty string.
    return [values](const char* name) {
      const auto found = values.find(name);
      return found == values.end() ? std::string() : found->second;
    };
  };
  // The root databank's entry wins over the variables, even though both TEMP and TMP are set.
  // Without it TEMP comes before TMP, ZAV also comes before TMP, and the program folder is the
  // last resort.
  const Layout::TemporaryFolder root = Layout::FindTemporaryFolder("D:\\Tmp", variables(set), "C:\\P");
  EXPECT_EQ(root.folder, "D:\\Tmp");
  EXPECT_EQ(root.source, Layout::TemporarySource::kRootDatabank);
  const Layout::TemporaryFolder temp = Layout::FindTemporaryFolder("", variables(set), "C:\\P");
  EXPECT_EQ(temp.folder, "C:\\T");
  EXPECT_EQ(temp.variable, "TEMP");
  const Layout::TemporaryFolder zav =
      Layout::FindTemporaryFolder("", variables({{"ZAV", "C:\\Z"}, {"TMP", "C:\\U"}}), "C:\\P");
  EXPECT_EQ(zav.variable, "ZAV");
  const Layout::TemporaryFolder none = Layout::FindTemporaryFolder("", variables({}), "C:\\P");
  EXPECT_EQ(none.folder, "C:\\P");
  EXPECT_EQ(none.source, Layout::TemporarySource::kProgramFolder);

  const struct {
    const char *name, *path;
  } paths[] = {
      {"C:\\Data\\Bank", "C:\\Data\\Bank"},
      {"Bank", "C:\\P\\Bank"},
      {"\\Bank", "C:\\P\\\\Bank"},  // stays in the program folder
      {"d:Bank", "d:Bank"},
  };
  // A name with a drive is taken as it stands, even "d:Bank" without a backslash. Others get the
  // folder and a backslash in front, which is why "\Bank" ends up with two.
  for (const auto& p : paths) EXPECT_EQ(Layout::PathOfName(p.name, "C:\\P", "C:\\T"), p.path);
  // With no program folder known, the temporary folder takes its place.
  EXPECT_EQ(Layout::PathOfName("\\Bank", "", "C:\\T"), "C:\\T\\\\Bank");

  EXPECT_EQ(Layout::StatusDatabankName("", "C:\\T"), "C:\\T\\STATUS");
  EXPECT_EQ(Layout::StatusDatabankName("C:\\ZAV\\STATUS", "C:\\T"), "C:\\ZAV\\STATUS");
  // The key made for an application must give its name back. The ending is matched in any case,
  // and a key with nothing before it, or with another ending, gives an empty name.
  EXPECT_EQ(Layout::RunningApplication(Layout::RunningKey("Ledger")), "Ledger");
  EXPECT_EQ(Layout::RunningApplication("LEDGER RUNNING"), "LEDGER");
  EXPECT_EQ(Layout::RunningApplication(" running"), "");
  EXPECT_EQ(Layout::RunningApplication("Ledger path"), "");
}

// What a swap file gives back to a databank that stands: the entries with a value whose key
// the databank lacks in any case, each line as it stands.
TEST_F(LayoutTest, ASwapFileGivesBackOnlyWhatItsDatabankLacks) {
  Layout::SwapRestore restore;
  // The databank's lines go in first, since the answers below depend on the keys held. " b = "
  // counts as held although it has no value, so "B=2" is not given back.
  for (const char* line : {"A=1", " b = ", "no entry", "=orphan"}) restore.Held(line);
  const struct {
    const char* line;
    bool restores;
  } cases[] = {{"A=2", false}, {"a = 3", false}, {"B=2", false},  {"C=3", true},
               {" c = 3 ", true}, {"D=", false},  {"=x", false},  {"plain", false}};
  // Asking does not add to the held keys: "C=3" and then " c = 3 " are both given back. "D=" has
  // no value, "=x" no key and "plain" no "=", so none of them is.
  for (const auto& c : cases) EXPECT_EQ(restore.Restores(c.line), c.restores) << c.line;
}

}  // namespace
