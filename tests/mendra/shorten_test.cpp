// How Mendra shortens a databank: what readers see stays, everything else goes.

#include "shorten.h"

#include <gtest/gtest.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "support/fixture.h"

namespace {

std::string Shortened(std::initializer_list<std::string_view> lines) {
  Layout::ReadersView view;
  std::string kept;
  for (auto line : lines) view.Keep(line, kept);
  return kept;
}

}  // namespace

TEST(ReadersViewTest, KeepsTheFirstLineOfEachKeyInShortForm) {
  const struct {
    const char* what;
    std::initializer_list<std::string_view> lines;
    const char* kept;
  } cases[] = {
      {"padding trimmed", {"  Pulse  =  250     "}, "Pulse=250\r\n"},
      {"inner blanks and later = kept",
       {"x = y = z", "INTERNAL FLAG = EXISTS!"},
       "x=y = z\r\nINTERNAL FLAG=EXISTS!\r\n"},
      {"later lines of a key dropped",
       {"A running=Yes", "a RUNNING = No", "B=1", "A running=x"},
       "A running=Yes\r\nB=1\r\n"},
      {"blank lines and lines without = dropped", {"", "    ", "no entry here", "K=v"}, "K=v\r\n"},
      {"empty key dropped", {"=abc", "   = def", "K=v"}, "K=v\r\n"},
      {"a key whose first value is empty reads as absent", {"K=", "K=later", "L=1"}, "L=1\r\n"},
      {"case kept",
       {"Wrenview Path=C:\\Prog\\Wrenview.EXE"},
       "Wrenview Path=C:\\Prog\\Wrenview.EXE\r\n"},
      {"tabs are not blanks", {"K=\tv\t"}, "K=\tv\t\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shortened(c.lines), c.kept) << c.what;
}

class ShortenDatabankTest : public ZavTest {};

// Every key answers the same before and after, through the store's own reader.
TEST_F(ShortenDatabankTest, RewritesUnderTheSwapLockAndReadersSeeTheSame) {
  MakeFolder("C:\\Zav");
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Zav\r\n");
  std::string before = "Pulse = 250      \r\n\r\nA running=Yes\r\nEmpty=\r\nEmpty=late\r\n";
  // These repeats stand between the entry that counts and Last, which has to survive the cut.
  for (int i = 0; i < 500; ++i) before += "A running = stale " + std::to_string(i) + "\r\n";
  before += "Last=1\r\n";
  // This twin is not shortened; its answers are the measure for those of STATUS.
  WriteBytes("C:\\Zav\\Before", before);
  WriteBytes("C:\\Zav\\STATUS", before);

  EXPECT_TRUE(Mendra::ShortenDatabank("C:\\Zav\\STATUS"));

  EXPECT_EQ(ReadBytes("C:\\Zav\\STATUS"), "Pulse=250\r\nA running=Yes\r\nLast=1\r\n");
  // Empty loses its line and Never had none; both must still answer as the twin does.
  for (const char* key : {"Pulse", "A running", "Empty", "Last", "Never"}) {
    EXPECT_EQ(Data::Query("C:\\Zav\\STATUS", key), Data::Query("C:\\Zav\\Before", key)) << key;
  }
  EXPECT_FALSE(HostExists("C:\\Zav\\MEB.Zav.STATUS.TMP"));
}

TEST_F(ShortenDatabankTest, MissingDatabankIsLeftMissing) {
  EXPECT_FALSE(Mendra::ShortenDatabank("C:\\Zav\\STATUS"));
  // Shortening must not create an empty databank where there was none.
  EXPECT_FALSE(HostExists("C:\\Zav\\STATUS"));
}

// Whatever step of the rewrite fails, the databank keeps every entry it had and no swap file
// is left behind.
TEST_F(ShortenDatabankTest, FailedRewriteKeepsTheDatabank) {
  using Platform::Testing::FileFault;
  const struct {
    const char* what;
    FileFault fault;
    // Given from the folder on where needed, so that \Zav\STATUS means the databank itself and not
    // a longer name built from it.
    const char* pathEnd;
  } cases[] = {
      {"swap file cannot be created", FileFault::Open, "MEB.Zav.STATUS.TMP"},
      {"databank cannot be held against writers", FileFault::Open, "\\Zav\\STATUS"},
      {"new file cannot be created", FileFault::Open, "\\Zav\\STATUS.MEB.TMP"},
      {"new file cannot be written (disk full)", FileFault::Write, "\\Zav\\STATUS.MEB.TMP"},
  };
  MakeFolder("C:\\Zav");
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Zav\r\n");
  // Pulse stands twice, so a rewrite that got through would change these bytes.
  const std::string before = "Pulse = 250\r\nPulse=1\r\nA running=Yes\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("C:\\Zav\\STATUS", before);
    Platform::Testing::InjectFileFault(c.fault, c.pathEnd);
    EXPECT_FALSE(Mendra::ShortenDatabank("C:\\Zav\\STATUS"));
    // Cleared first, so that neither the checks below nor the next round's WriteBytes meet the
    // fault.
    Platform::Testing::ClearFileFaults();
    EXPECT_EQ(ReadBytes("C:\\Zav\\STATUS"), before);
    EXPECT_FALSE(HostExists("C:\\Zav\\MEB.Zav.STATUS.TMP"));
    EXPECT_FALSE(HostExists("C:\\Zav\\STATUS.MEB.TMP"));
  }
}
