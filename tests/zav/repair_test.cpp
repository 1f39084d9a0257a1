// Mendra and the doctor on an oversized STATUS databank, through the real programs.

#include <gtest/gtest.h>

#include "zav_fixture.h"

namespace {

using MendraProgramTest = ZavCliTest;

// The demo's STATUS databank grown past its limit by applications that each left an entry of
// their own: every line is one that readers see.
std::string OversizedWithLiveEntries(const std::string& status) {
  std::string bytes = status;
  // The size is tested before each append, so the text ends with the first whole line that passes
  // 31000 bytes, above the limit of 30720. The counter makes every added key different; with a
  // repeated key Mendra would have something to drop.
  for (int i = 0; bytes.size() <= 31000; ++i) {
    bytes +=
        "Tool" + std::to_string(i) + " path=C:\\ZAV\\Apps\\Tool" + std::to_string(i) + ".EXE\r\n";
  }
  return bytes;
}

TEST_F(MendraProgramTest, NothingToDropLeavesTheDatabankAndSaysWhatToDo) {
  MakeDemoDrive();
  const std::string oversized = OversizedWithLiveEntries(ReadBytes("C:\\ZAV\\STATUS"));
  WriteBytes("C:\\ZAV\\STATUS", oversized);

  // Mendra measures before it registers and stops when the short form is no smaller. The demo's
  // own lines must be in short form too: a single byte to save would make it rewrite the databank.
  const Outcome mendra = Run(ZAV_MENDRA_PROGRAM, {});
  EXPECT_EQ(mendra.status, 1);
  EXPECT_NE(mendra.err.find("mendra: nothing could be shortened: the STATUS databank "
                            "C:\\ZAV\\STATUS (" +
                            Host("C:\\ZAV\\STATUS") + "): " + std::to_string(oversized.size()) +
                            " bytes is still over the 30720 bytes"),
            std::string::npos)
      << mendra.err;
  EXPECT_NE(mendra.err.find("zav rm STATUS \"NAME KEY\" removes one"), std::string::npos);
  EXPECT_EQ(ReadBytes("C:\\ZAV\\STATUS"), oversized);  // not even Mendra's own entries

  const Outcome doctor = Zav({"doctor"});
  EXPECT_EQ(doctor.status, 1);
  EXPECT_NE(doctor.out.find("PROBLEM\tSTATUS size\tC:\\ZAV\\STATUS: " +
                            std::to_string(oversized.size()) + " of 30720 bytes"),
            std::string::npos)
      << doctor.out;
  EXPECT_NE(doctor.out.find("; next: run mendra, which drops the lines no program reads"),
            std::string::npos);
}

TEST_F(MendraProgramTest, LinesNoProgramReadsAreDropped) {
  MakeDemoDrive();
  std::string status = ReadBytes("C:\\ZAV\\STATUS");
  // Every added line has the same key, and readers use the first line of a key. The answer "No"
  // below therefore comes from a line the demo wrote ahead of these.
  for (int i = 0; status.size() <= 40000; ++i) {
    status += "Ledger running = stale " + std::to_string(i) + "\r\n";
  }
  WriteBytes("C:\\ZAV\\STATUS", status);

  const Outcome mendra = Run(ZAV_MENDRA_PROGRAM, {});
  EXPECT_EQ(mendra.status, 0) << mendra.err;
  // From over 40000 bytes to under 1000: the stale lines are gone, not merely trimmed.
  EXPECT_LT(ReadBytes("C:\\ZAV\\STATUS").size(), 1000u);
  EXPECT_EQ(Zav({"get", "STATUS", "Ledger running"}).out, "No\n");
  // Here there is something to drop, so Mendra does register; "No" shows that it unregistered
  // afterwards.
  EXPECT_EQ(Zav({"get", "STATUS", "Mendra running"}).out, "No\n");
  EXPECT_EQ(Zav({"doctor"}).status, 0);
}

}  // namespace
