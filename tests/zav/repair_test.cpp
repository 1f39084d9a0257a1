// Mendra and the doctor through the real programs: an oversized STATUS databank, and the
// doctor's verdict on leftovers against what the next program does with them.

#include <gtest/gtest.h>

#include "hostile/lock_texts.h"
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

namespace {

namespace fs = std::filesystem;

using DoctorVerdictTest = ZavCliTest;

enum class Fate { kRemoved, kBroughtBack, kLeft };

// A variable of the programs this test starts, set for the test's length.
class VariableSet {
 public:
  VariableSet(const char* name, const std::string& value)
      : name_(name), before_(Platform::GetEnv(name)) {
    Platform::SetEnv(name, value);
  }
  ~VariableSet() { Platform::SetEnv(name_, before_); }

 private:
  const char* name_;
  std::string before_;
};

// What the doctor's report says the next program does with the leftover at `path`.
Fate Said(const std::string& report, const std::string& path) {
  const size_t at = report.find("\t" + path + ":");
  if (at == std::string::npos) ADD_FAILURE() << path << " not in the report:\n" << report;
  const std::string line = report.substr(at, report.find('\n', at) - at);
  if (line.find("removes it") != std::string::npos) return Fate::kRemoved;
  if (line.find("holds it") != std::string::npos || line.find("once it is older") != std::string::npos) {
    return Fate::kLeft;
  }
  EXPECT_NE(line.find("brings it back"), std::string::npos) << line;
  return Fate::kBroughtBack;
}

// The doctor judges each leftover by the library's rules: what it says the next program that
// meets the leftover does is what that program (a real `zav set` of the databank, a real
// `zav receive` from the interface file) then does.
TEST_F(DoctorVerdictTest, WhatTheDoctorSaysIsWhatTheNextProgramDoes) {
  const std::string temp = "C:\\ZAV\\Temp\\";
  const std::string settings = "C:\\ZAV\\Settings";
  const std::string ledger = "C:\\ZAV\\Ledger.interface.POF";
  const std::string entries = "Saved one=1\r\nSaved two=2\r\n";
  const std::string copy = "----------\r\nSOURCE=1\r\nfirst\r\n----------\r\nSOURCE=1\r\nsecond\r\n";
  struct Case {
    const char* what;
    std::string leftover, bytes;
    bool settled, ownerMissing;
    Fate fate;
  };
  const Case cases[] = {
      {"empty swap file", temp + "MEB.ZAV.Settings.TMP", "", false, false, Fate::kRemoved},
      {"dead program's swap file", temp + "MEB.ZAV.Settings.TMP",
       LockTexts::ThisComputers("4194305", "1"), false, false, Fate::kRemoved},
      {"living program's swap file", temp + "MEB.ZAV.Settings.TMP", Platform::LockText(), false,
       false, Fate::kLeft},
      {"the only copy of a databank", temp + "MEB.ZAV.Settings.TMP", entries, false, true,
       Fate::kBroughtBack},
      {"stale swap copy", temp + "VOK.Ledger.interface.POF.1.0.TMP", copy, true, false,
       Fate::kBroughtBack},
      {"young swap copy", temp + "VOK.Ledger.interface.POF.1.0.TMP", copy, false, false,
       Fate::kLeft},
  };
  // A living program's lock holds the write for a moment only; the programs' logs of what
  // they removed go to the drive, not beside the built programs.
  const VariableSet shortWait("ZAV_WAIT_SECONDS", "1");
  const VariableSet programs("ZAV_PROGRAM_FOLDER", "C:\\Prog");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDemoDrive();
    const bool bank = c.leftover.find("MEB.") != std::string::npos;
    const std::string owner = bank ? settings : ledger;
    if (!bank) WriteBytes(ledger, "----------\r\nSOURCE=1\r\nkeep\r\n");
    if (c.ownerMissing) fs::remove(Host(owner));
    if (c.settled) {
      WriteSettled(c.leftover, c.bytes);
    } else {
      WriteBytes(c.leftover, c.bytes);
    }
    const Fate said = Said(Zav({"doctor"}).out, c.leftover);
    EXPECT_EQ(said, c.fate);

    if (bank) {
      Zav({"set", settings, "Written", "now"});
    } else {
      Zav({"receive", "--app", "Ledger"});
    }
    const std::string held = HostExists(owner) ? ReadBytes(owner) : "";
    const bool gone = !HostExists(c.leftover);
    const std::string given = bank ? "Saved two=2" : "second";
    const Fate done = !gone ? Fate::kLeft
                      : held.find(given) != std::string::npos ? Fate::kBroughtBack
                                                             : Fate::kRemoved;
    EXPECT_EQ(done, said) << held;
    fs::remove(Host(c.leftover));
    fs::remove_all(Host("C:\\ZAV"));
    fs::remove_all(Host("C:\\Prog"));
    fs::create_directory(Host("C:\\Prog"));
    fs::remove(Host("C:\\FileLoc"));
  }
}

}  // namespace
