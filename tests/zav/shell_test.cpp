// `zav` as a shell user meets it: one exit status for each kind of ending across every command,
// values and messages from standard input, JSON from every command that prints, and each
// command's whole help.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/platform.h"
#include "zav_fixture.h"

namespace fs = std::filesystem;

namespace {

using ZavShellTest = ZavCliTest;

// Each command in four situations, with the exit status the README promises: drive C: missing,
// the root databank missing, an argument refused and every file of the drive read-only.
struct ExitRow {
  std::vector<std::string> arguments, refused;
  int missingDrive, missingRoot, refusedStatus, readOnly;
};

const std::vector<ExitRow> kExitRows = {
    {{"get", "STATUS", "Pulse"}, {"get", "STATUS"}, 3, 3, 2, 0},
    {{"set", "STATUS", "Key", "v"}, {"set", "STATUS", "a=b", "v"}, 3, 3, 2, 3},
    {{"rm", "STATUS", "Pulse"}, {"rm", "STATUS"}, 3, 3, 2, 3},
    {{"list", "STATUS"}, {"list"}, 3, 3, 2, 0},
    {{"apps"}, {"apps", "extra"}, 3, 3, 2, 0},
    {{"pulse"}, {"pulse", "fast"}, 3, 3, 2, 0},
    {{"pulse", "250"}, {"pulse", "0"}, 3, 3, 2, 3},
    {{"local-id"}, {"local-id", "extra"}, 3, 3, 2, 0},
    {{"send", "hello"}, {"send"}, 3, 3, 2, 3},
    {{"peek", "Ledger interface"}, {"peek"}, 3, 3, 2, 0},
    {{"receive", "--app", "Ledger"}, {"receive", "--wait", "soon"}, 3, 3, 2, 3},
    {{"watch", "--count", "1", "Ledger interface"}, {"watch", "--count", "0", "X"}, 3, 3, 2, 0},
    {{"log", "--app", "Ledger"}, {"log", "a", "b"}, 3, 3, 2, 0},
    {{"doctor"}, {"doctor", "extra"}, 1, 1, 2, 1},  // found what cannot be written
    {{"demo"}, {"demo", "a", "b"}, 3, 0, 2, 3},     // last: makes the drive where none is
};

std::string Named(const std::vector<std::string>& arguments) {
  std::string name;
  for (const auto& word : arguments) name += (name.empty() ? "" : " ") + word;
  return name;
}

// Makes every file under the folder read-only, even to the superuser (the immutable flag);
// false where the host does not allow it.
bool Freeze(const fs::path& folder, bool frozen) {
#ifdef _WIN32
  (void)folder;
  (void)frozen;
  return false;
#else
  const std::string flag = frozen ? "+i" : "-i";
  const std::string command =
      "find '" + folder.string() + "' -type f -exec chattr " + flag + " {} + 2>/dev/null";
  return std::system(command.c_str()) == 0;
#endif
}

class FrozenDrive {
 public:
  explicit FrozenDrive(const fs::path& folder) : folder_(folder), frozen_(Freeze(folder, true)) {}
  ~FrozenDrive() { Freeze(folder_, false); }
  bool Frozen() const { return frozen_; }

 private:
  fs::path folder_;
  bool frozen_;
};

TEST_F(ZavShellTest, EveryCommandEndsWithTheStatusOfItsSituation) {
  MakeDemoDrive();
  // A log of the registered application Ledger, beside its program.
  MakeFolder("C:\\ZAV\\Apps");
  WriteBytes("C:\\ZAV\\Apps\\VOK_use.log", "opened\r\n");
  const auto check = [&](const char* situation, const std::vector<std::string>& arguments,
                         int status) {
    const auto before = DriveFiles();
    const Outcome outcome = Zav(arguments);
    EXPECT_EQ(outcome.status, status) << situation << ": zav " << Named(arguments) << "\n"
                                      << outcome.err;
    if (outcome.status >= 2) {
      EXPECT_EQ(outcome.out, "") << situation << ": zav " << Named(arguments);
      EXPECT_NE(outcome.err.find("zav "), std::string::npos) << Named(arguments);
      EXPECT_EQ(outcome.err.find("cannot be written"), std::string::npos)
          << "a command that only reads: zav " << Named(arguments) << "\n"
          << outcome.err;
    }
    if (outcome.status != 0) {
      EXPECT_EQ(DriveFiles(), before) << situation << ": zav " << Named(arguments) << " wrote";
    }
  };
  for (const ExitRow& row : kExitRows) check("refused", row.refused, row.refusedStatus);
  {
    WriteBytes("C:\\ZAV\\Zav.interface.POF", "");  // the message input file, made by a first send
    FrozenDrive frozen(driveC_);
    if (frozen.Frozen()) {
      for (const ExitRow& row : kExitRows) check("read-only", row.arguments, row.readOnly);
    }
  }
  const std::string drive = driveC_;
  Platform::SetEnv("ZAV_DRIVE_C", (Scratch() / "missing").string());
  for (const ExitRow& row : kExitRows) {
    const bool reads = row.readOnly != 3;  // a reading command never says "cannot be written"
    if (reads) {
      check("missing drive", row.arguments, row.missingDrive);
    } else {
      EXPECT_EQ(Zav(row.arguments).status, row.missingDrive) << Named(row.arguments);
    }
  }
  EXPECT_FALSE(fs::exists(Scratch() / "missing"));
  Platform::SetEnv("ZAV_DRIVE_C", drive);
  fs::remove(fs::path(driveC_) / "FileLoc");
  for (const ExitRow& row : kExitRows) check("missing root", row.arguments, row.missingRoot);
}

// A refused command leaves the root databank as it was: no default recorded, no folder made.
TEST_F(ZavShellTest, ARefusedReceiveWritesNothingAndNamesTheKeyToSet) {
  WriteBytes("C:\\FileLoc", "Zav interface=C:\\Q.POF\r\n");
  const auto before = DriveFiles();
  const Outcome receive = Zav({"receive", "--app", "Nobody"});
  EXPECT_EQ(receive.status, 3);
  EXPECT_NE(receive.err.find("C:\\FileLoc has no \"Nobody interface\": nothing says where "
                             "messages for Nobody arrive; `zav demo` makes a drive where "
                             "messages flow, or name the file by hand: zav set C:\\FileLoc "
                             "\"Nobody interface\" FILE"),
            std::string::npos)
      << receive.err;
  EXPECT_EQ(receive.err.find("\"Zav interface\""), std::string::npos) << receive.err;
  EXPECT_EQ(DriveFiles(), before);
  EXPECT_FALSE(fs::exists(fs::path(driveC_) / "Temp"));
}

#ifndef _WIN32
// Looking until the first write must not refuse a write into the session's C:\Temp, which the
// first write makes; once writing, the command records the defaults as any program does.
TEST_F(ZavShellTest, TheFirstWriteMakesTheSessionTemporaryFolderAndRecordsIt) {
  WriteBytes("C:\\FileLoc", "Zav interface=C:\\Q.POF\r\n");
  const Outcome pulse = Zav({"pulse", "250"});
  ASSERT_EQ(pulse.status, 0) << pulse.err;
  EXPECT_EQ(ReadBytes("C:\\FileLoc"),
            "Zav interface=C:\\Q.POF\r\nTemporary path=C:\\Temp\r\nSTATUS=C:\\Temp\\STATUS\r\n");
  EXPECT_EQ(Zav({"pulse"}).out, "250\n");
}
#endif

TEST_F(ZavShellTest, ADashReadsTheValueOrMessageFromStandardInput) {
  MakeDemoDrive();
  // One last line end is dropped, LF or CR LF; the bytes are converted as arguments are.
  const struct {
    std::string input, stored, printed;
  } values[] = {{"v\n", "v", "v"},
                {"v\r\n", "v", "v"},
#ifndef _WIN32  // a Linux shell speaks UTF-8; a Windows one the files' own code page
                {"caf\xC3\xA9", "caf\xE9", "caf\xC3\xA9"},
#endif
                {"-\n", "-", "-"}};
  for (const auto& value : values) {
    ASSERT_EQ(ZavWithInput({"set", "C:\\Bank", "K", "-"}, value.input).status, 0) << value.input;
    EXPECT_EQ(ReadBytes("C:\\Bank").rfind("K=" + value.stored, 0), 0u) << ReadBytes("C:\\Bank");
    EXPECT_EQ(Zav({"get", "C:\\Bank", "K"}).out, value.printed + "\n");
  }
  const Outcome twoLines = ZavWithInput({"set", "C:\\Bank", "K", "-"}, "one\ntwo\n");
  EXPECT_EQ(twoLines.status, 2);
  EXPECT_NE(twoLines.err.find("a value cannot hold a line break"), std::string::npos);
#ifndef _WIN32
  EXPECT_EQ(ZavWithInput({"set", "C:\\Bank", "K", "-"}, "\xFF").status, 2);  // not UTF-8
#endif
  EXPECT_EQ(Zav({"get", "C:\\Bank", "K"}).out, "-\n");

  // A message of a megabyte, far past what the argument list can carry, in lines.
  std::string message;
  while (message.size() < 1024 * 1024) message += "line " + std::to_string(message.size()) + "\n";
  const Outcome send = ZavWithInput({"send", "-"}, message);
  ASSERT_EQ(send.status, 0) << send.err;
  const Outcome receive = Zav({"receive"});
  ASSERT_EQ(receive.status, 0) << receive.err;
  // The text as the file holds it, after "DO ", printed with "\n" for each CR LF and a last
  // line end.
  EXPECT_EQ(receive.out.size(), message.size() + 3);
  EXPECT_TRUE(receive.out == "DO " + message) << "the message came back changed";
}

TEST_F(ZavShellTest, EveryCommandThatPrintsSpeaksJson) {
  MakeDemoDrive();
  MakeFolder("C:\\ZAV\\Apps");
  WriteBytes("C:\\ZAV\\Apps\\VOK_use.log", "opened\r\n");
  WriteBytes("C:\\ZAV\\Apps\\STATUS.log", "");
  const std::vector<CommandCase> cases = {
      {{"get", "--json", "STATUS", "Pulse"},
       0,
       "{\"bank\": \"C:\\\\ZAV\\\\STATUS\", \"key\": \"Pulse\", \"value\": \"500\"}\n"},
      {{"pulse", "--json"}, 0, "{\"pulse\": 500}\n"},
      {{"local-id", "--json"}, 0, "{\"localId\": \"10.0.0.1\"}\n"},
      {{"peek", "--json", "Ledger interface"},
       0,
       "\"entry\": \"SET SOURCE = 10.0.0.2\\r\\nDO book invoice 1043\\r\\n\"}\n"},
      {{"log", "--json", "--app", "Ledger"}, 0, "[\n {\"name\": \"VOK_use.log\", \"size\": 8, "},
      {{"log", "--json", "--app", "Ledger", "VOK_use"}, 0, "\"text\": \"opened\\r\\n\"}\n"},
      {{"log", "--json", "--app", "Ledger", "STATUS"}, 0, "STATUS.log\", \"text\": \"\"}\n"},
      {{"list", "--json", "C:\\ZAV\\Settings"},
       0,
       "[\n {\"line\": 1, \"key\": \"Priority\", \"value\": \"Normal\"}\n]\n"},
      {{"apps", "--json"}, 0, "\"name\": \"Ledger\""},
      {{"doctor", "--json"}, 0, "\"check\": \"root databank\""},
      {{"receive", "--json", "--app", "Mailer"}, 0, "\"text\": \"DO send the morning digest\"}"},
      {{"watch", "--json", "--count", "1", "Ledger interface"}, 0, "{\"size\": "},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Zav(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << Named(c.arguments) << ": " << outcome.err;
    EXPECT_NE(outcome.out.find(c.said), std::string::npos) << Named(c.arguments) << ":\n"
                                                           << outcome.out;
  }
  const Outcome demo = Zav({"demo", "--json", (Scratch() / "second").string()});
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_EQ(demo.out.rfind("{\"folder\": \"", 0), 0u) << demo.out;
  EXPECT_NE(demo.out.find("second"), std::string::npos) << demo.out;
  EXPECT_NE(
      demo.out.find("\"drive\": \"C:\", \"messageInput\": \"C:\\\\ZAV\\\\Zav.interface.POF\"}\n"),
      std::string::npos)
      << demo.out;
  EXPECT_EQ(Zav({"pulse", "--json", "250"}).status, 2);
}

TEST_F(ZavShellTest, HelpOfACommandIsItsWholeHelp) {
  for (const char* command : {"get", "set", "send", "receive", "pulse", "doctor", "help"}) {
    const Outcome help = Zav({"help", command});
    const Outcome asked = Zav({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    if (std::string(command) != "help") {
      EXPECT_EQ(help.out, asked.out) << command;
    }
    EXPECT_EQ(help.out.rfind(std::string("usage: zav ") + command, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\nExit status:\n  0  done\n"), std::string::npos) << help.out;
    EXPECT_GT(std::count(help.out.begin(), help.out.end(), '\n'), 6) << help.out;
  }
  const Outcome receive = Zav({"help", "receive"});
  for (const char* option : {"--app NAME", "--wait SECONDS", "--json"}) {
    EXPECT_NE(receive.out.find(std::string("\n  ") + option + "\n"), std::string::npos)
        << option << "\n"
        << receive.out;
  }
  EXPECT_NE(Zav({"help", "set"}).out.find("VALUE - reads the value from standard input"),
            std::string::npos);
  EXPECT_TRUE(DriveFiles().empty());
}

}  // namespace
