// Entries that a removal of the top entry, killed part-way, left outside the interface file
// come back at the next removal: nothing lost, nothing twice.

#include <chrono>
#include <filesystem>
#include <string>

#include "common/platform.h"
#include "zav/file.h"
#include "file/interface_fixture.h"

namespace {

namespace fs = std::filesystem;

class LeftoversTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    File::InitInterfaceFileAccess();
  }

  static std::string Entry(const char* text) { return kHeader + text + "\r\n"; }

  // A file last written a minute ago: stale by the seven-second rule.
  static void Age(const std::string& path) {
    fs::last_write_time(Platform::HostPath(path),
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }

  const std::string kFile = "C:\\Box\\in.POF";
  const std::string kWhole = Entry("A") + Entry("B") + Entry("C");
};

TEST_F(LeftoversTest, ALeftoverCopysEntriesComeBackOnceAtTheNextRemoval) {
  const std::string swapCopy = "C:\\Tmp\\VOK.in.POF.1.2A.TMP";  // an older program's
  const std::string aside = "C:\\Box\\VOK.in.POF.3.FF.TMP.OLD";  // moved aside on Windows
  const struct {
    const char* what;
    std::string leftover;
    const char* file;  // nullptr: missing
    std::string after;  // once the removal took its top entry
  } cases[] = {
      {"file missing", swapCopy, nullptr, Entry("B") + Entry("C")},
      {"part copied back", swapCopy, "B", Entry("C")},
      {"whole, a sender's entry behind", swapCopy, "BCD", Entry("C") + Entry("D")},
      {"part, a sender's entry behind", swapCopy, "BD", Entry("D") + Entry("C")},
      {"aside, file missing", aside, nullptr, Entry("B") + Entry("C")},
      {"aside, file replaced", aside, "BC", Entry("C")},
      {"aside, a sender's entry behind", aside, "BCD", Entry("C") + Entry("D")},
      // Killed between its two renames: a sender made the file anew, and the entry that no
      // receiver was given comes back behind the sender's.
      {"aside, a sender made the file", aside, "D", Entry("A") + Entry("B") + Entry("C")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::DeleteWithoutLock(kFile);
    if (c.file) {
      std::string bytes;
      for (const char* text = c.file; *text; ++text) bytes += Entry(std::string(1, *text).c_str());
      WriteBytes(kFile, bytes);
    }
    WriteBytes(c.leftover, kWhole);
    if (c.leftover == swapCopy) Age(c.leftover);  // one moved aside needs no age
    std::string path = kFile;
    EXPECT_TRUE(File::RemoveTopEntry(path));
    EXPECT_EQ(ReadBytes(kFile), c.after);
    EXPECT_FALSE(HostExists(c.leftover));
  }
}

// A copy back cut inside an entry is completed, not followed by a second copy of that entry.
TEST_F(LeftoversTest, ACopyBackCutInsideAnEntryIsCompleted) {
  const std::string copy = "C:\\Tmp\\VOK.in.POF.1.0.TMP";
  WriteBytes(kFile, Entry("B") + kHeader.substr(0, 10));
  WriteBytes(copy, kWhole);
  Age(copy);
  std::string path = kFile;
  EXPECT_TRUE(File::RemoveTopEntry(path));
  EXPECT_EQ(ReadBytes(kFile), Entry("C"));
}

// Every reader of entries ends a line at CR LF, at a lone LF or at a lone CR: the read of the
// top entry, its removal, and the matching of a leftover's entries against the file's, where
// the file's entries are compared whatever ends their lines.
TEST_F(LeftoversTest, EveryReaderEndsLinesAtCrLfLfOrCr) {
  const std::string header = kHeader.substr(0, kHeader.size() - 2);
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const auto entry = [&](const std::string& text) { return header + end + text + end; };

    std::string path = kFile;
    WriteBytes(kFile, "pre" + end + entry("A") + "A2" + end + entry("B") + entry("C"));
    EXPECT_EQ(File::ReadInterfaceFile(path), "pre\r\nA\r\nA2\r\n");
    std::string taken;
    EXPECT_TRUE(File::TakeTopEntry(path, taken));
    EXPECT_EQ(taken, "pre\r\nA\r\nA2\r\n");
    EXPECT_EQ(ReadBytes(kFile), Entry("B") + Entry("C"));

    // A part copy back, then a sender's entry: the file is no beginning of the copy's rest,
    // so their entries are matched one by one.
    const std::string copy = "C:\\Tmp\\VOK.in.POF.1.0.TMP";
    WriteBytes(kFile, entry("B") + entry("D"));
    WriteBytes(copy, entry("A") + entry("B") + entry("C"));
    Age(copy);
    EXPECT_TRUE(File::RemoveTopEntry(path));
    EXPECT_EQ(ReadBytes(kFile), Entry("D") + Entry("C"));
    EXPECT_FALSE(HostExists(copy));
  }
}

// A copy that may still belong to a living program, or to another interface file, stays.
TEST_F(LeftoversTest, AFreshCopyOrAnotherFilesCopyIsLeftAlone) {
  const std::string fresh = "C:\\Tmp\\VOK.in.POF.1.0.TMP";
  const std::string other = "C:\\Tmp\\VOK.in.POF.x.1.0.TMP";
  WriteBytes(kFile, Entry("B"));
  WriteBytes(fresh, kWhole);
  WriteBytes(other, kWhole);
  Age(other);
  std::string path = kFile;
  EXPECT_TRUE(File::RemoveTopEntry(path));
  EXPECT_EQ(ReadBytes(kFile), "");
  EXPECT_TRUE(HostExists(fresh));
  EXPECT_TRUE(HostExists(other));
}

}  // namespace
