#include <filesystem>
#include <string>
#include <vector>

#include "hosts/testing.h"
#include "data/data_writing.h"

namespace {

using Platform::Testing::FileFault;

using WriteFailureTest = DataWritingTest;

struct FailureCase {
  const char* what;
  std::vector<std::pair<FileFault, const char*>> faults;
  bool removal;       // RemoveEntry of A, otherwise SetValue of K to a longer value
  const char* bank;   // the databank afterwards, nullptr: none
  const char* swap;   // the swap file afterwards, nullptr: none
  const char* stale;  // a swap file left before the call, or nullptr
};

constexpr const char* kBefore = "A=1\r\nK=5\r\nB=2\r\n";

// Whatever step of a rebuild fails, the databank keeps every entry: the new file never takes
// its place, and no lock is left behind. No write is claimed in the log and none is cached.
TEST_F(WriteFailureTest, FailedRebuildKeepsEveryEntry) {
  const FailureCase cases[] = {
      {"swap path taken by a stale file that cannot be removed",
       {{FileFault::Delete, "MEB.Data.Bank.TMP"}},
       false,
       kBefore,
       "stale\r\n",
       "stale\r\n"},
      {"databank cannot be held against writers",
       {{FileFault::Open, "\\Data\\Bank"}},
       true,
       kBefore,
       nullptr,
       nullptr},
      {"new databank file cannot be created",
       {{FileFault::Open, "\\Data\\Bank.MEB.TMP"}},
       true,
       kBefore,
       nullptr,
       nullptr},
      {"rebuilt file cannot be written (disk full)",
       {{FileFault::Write, "\\Data\\Bank.MEB.TMP"}},
       false,
       kBefore,
       nullptr,
       nullptr},
      {"swap file cannot be created",
       {{FileFault::Open, "MEB.Data.Bank.TMP"}},
       false,
       kBefore,
       nullptr,
       nullptr},
      {"reading the databank fails",
       {{FileFault::Read, "\\Data\\Bank"}},
       true,
       kBefore,
       nullptr,
       nullptr},
      {"new file cannot take the databank's place",
       {{FileFault::RenameFrom, "\\Data\\Bank"}},
       true,
       kBefore,
       nullptr,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::Testing::ClearFileFaults();
    Data::ClearCaches();
    Platform::DeleteWithoutLock(kSwap);
    WriteBytes(kBank, kBefore);
    if (c.stale) WriteBytes(kSwap, c.stale);
    for (const auto& [fault, pathEnd] : c.faults)
      Platform::Testing::InjectFileFault(fault, pathEnd);
    Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.25);
    Data::ResetDatabankLog(false);

    if (c.removal) {
      Data::RemoveEntry(kBank, "A");
    } else {
      Data::SetValue(kBank, "K", "10");
    }

    Platform::Testing::ClearFileFaults();
    if (c.bank) {
      EXPECT_EQ(ReadBytes(kBank), c.bank);
      EXPECT_EQ(Data::Query(kBank, "A"), "1");
      EXPECT_EQ(Data::Query(kBank, "K"), "5");
    } else {
      EXPECT_FALSE(HostExists(kBank));
    }
    if (c.swap) {
      EXPECT_EQ(ReadBytes(kSwap), c.swap);
    } else {
      EXPECT_FALSE(HostExists(kSwap));
    }
    const auto texts = LogFrom(" Methods: ");
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts[0].ends_with("(using standard method). Write failed. ")) << texts[0];
  }
}

// A program searching the databank holds it open for a moment, which refuses the rename to
// the swap path; the rebuild tries again and the write goes through.
TEST_F(WriteFailureTest, RebuildWaitsOutAMomentaryHold) {
  WriteBytes(kBank, kBefore);
  Platform::Testing::InjectPassingFault(FileFault::RenameFrom, "\\Data\\Bank", 5);
  Data::SetValue(kBank, "K", "10");
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\nB=2\r\nK=10\r\n");
  EXPECT_FALSE(HostExists(kSwap));
}

TEST_F(WriteFailureTest, FailedAppendIsNeitherLoggedAsDoneNorCached) {
  WriteBytes(kBank, "K=old\r\n");
  Platform::Testing::InjectFileFault(FileFault::Open, "\\Data\\Bank");
  Data::SetValue(kBank, "K", "new");  // the key cannot be looked for: appended, and that fails
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(kBank), "K=old\r\n");
  EXPECT_EQ(Data::Query(kBank, "K"), "old");
}

TEST_F(WriteFailureTest, FailedInscribingIsNeitherLoggedAsDoneNorCached) {
  WriteBytes(kBank, "K=old\r\n");
  Platform::Testing::InjectFileFault(FileFault::Write, "\\Data\\Bank", 0);
  Data::ResetDatabankLog(false);
  Data::SetValue(kBank, "K", "new");
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(kBank), "K=old\r\n");
  EXPECT_EQ(Data::Query(kBank, "K"), "old");
  const auto texts = LogFrom(" Methods: ");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], " Methods: Overwriting existant. Inscribing. Write failed. ");
  EXPECT_EQ(texts[2], " Bytes inscribed 0");
}

// The outcome forms say whether the databank holds the write: true for a value written, one
// already there and a key removed; false, with the databank as it was, for a write that the
// store refuses or cannot do.
TEST_F(WriteFailureTest, OutcomeFormsTellWhetherTheDatabankHoldsTheWrite) {
  WriteBytes(kBank, kBefore);
  EXPECT_TRUE(Data::TrySetValue(kBank, "N", "new"));
  EXPECT_TRUE(Data::TrySetValue(kBank, "n", "new"));
  EXPECT_TRUE(Data::TryRemoveEntry(kBank, "N"));
  EXPECT_EQ(ReadBytes(kBank), kBefore);

  struct Refused {
    const char* what;
    const char* name;
    const char* key;
    std::pair<FileFault, const char*> fault;  // pathEnd nullptr: none
  };
  const Refused cases[] = {
      {"blank key", kBank, "  ", {FileFault::Open, nullptr}},
      {"blank databank name", " ", "K", {FileFault::Open, nullptr}},
      {"key that would start another entry", kBank, "K=9\r\nX", {FileFault::Open, nullptr}},
      {"rebuild refused: the swap file cannot be made",
       kBank,
       "K",
       {FileFault::Open, "MEB.Data.Bank.TMP"}},
      {"databank cannot be opened", kBank, "K", {FileFault::Open, "\\Data\\Bank"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Data::ClearCaches();
    if (c.fault.second) Platform::Testing::InjectFileFault(c.fault.first, c.fault.second);
    EXPECT_FALSE(Data::TrySetValue(c.name, c.key, "a value longer than the old one"));
    EXPECT_FALSE(Data::TryRemoveEntry(c.name, c.key));
    Platform::Testing::ClearFileFaults();
    EXPECT_EQ(ReadBytes(kBank), kBefore);
    EXPECT_FALSE(HostExists(kSwap));
  }
}

// A read-only databank is never rebuilt: the writes that need a rebuild tell so.
TEST_F(WriteFailureTest, OutcomeFormsTellAReadOnlyDatabankNotRebuilt) {
  WriteBytes(kBank, kBefore);
  const std::filesystem::path host = Platform::HostPath(kBank);
  std::filesystem::permissions(host, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  ASSERT_TRUE(Platform::Stat(kBank).readOnly);
  EXPECT_FALSE(Data::TrySetValue(kBank, "K", "a value longer than the old one"));
  EXPECT_FALSE(Data::TryRemoveEntry(kBank, "A"));
  std::filesystem::permissions(host, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(ReadBytes(kBank), kBefore);
  EXPECT_FALSE(HostExists(kSwap));
}

}  // namespace
