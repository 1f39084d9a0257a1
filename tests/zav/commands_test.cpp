// Each subcommand of `zav` through the real program, on the test's drive C:.

#include <gtest/gtest.h>

#include <regex>

#include "common/platform.h"
#include "zav/text.h"
#include "zav_fixture.h"

namespace fs = std::filesystem;

namespace {

using ZavCommandsTest = ZavCliTest;

TEST_F(ZavCommandsTest, DemoDriveCarriesAMessageFromSendToReceive) {
  MakeDemoDrive();
  EXPECT_EQ(Zav({"send", "hello", "world"}).status, 0);
  EXPECT_EQ(Zav({"send", "--to", "10.0.0.9", "ping"}).status, 0);

  const Outcome peek = Zav({"peek", "Zav interface"});
  EXPECT_EQ(peek.status, 0) << peek.err;
  EXPECT_EQ(peek.out, "SET SOURCE = 10.0.0.1\nDO hello world\n");

  const Outcome first = Zav({"receive", "--json"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "{\"source\": \"10.0.0.1\", \"text\": \"DO hello world\"}\n");
  const Outcome second = Zav({"receive"});
  EXPECT_EQ(second.out, "SENDTO [10.0.0.9] ping\n");
  const Outcome none = Zav({"receive"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(Zav({"peek", "C:\\ZAV\\Zav.interface.POF"}).status, 1);  // empty now
}

TEST_F(ZavCommandsTest, DemoIntoAFolderOfItsOwnPrintsHowToUseIt) {
  const fs::path folder = Scratch() / "demo drive";
  const Outcome demo = Zav({"demo", folder.string()});
  ASSERT_EQ(demo.status, 0) << demo.err;
  EXPECT_NE(demo.out.find("ZAV_DRIVE_C=" + folder.string()), std::string::npos) << demo.out;
  EXPECT_NE(demo.out.find("wrenview"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "FileLoc"));
  EXPECT_FALSE(fs::exists(fs::path(driveC_) / "FileLoc"));
  // Twice on one drive: the drive is there already, and is left as it is.
  MakeDemoDrive();
  const Outcome again = Zav({"demo"});
  EXPECT_EQ(again.status, 3);
  EXPECT_NE(again.err.find("already there"), std::string::npos) << again.err;
}

TEST_F(ZavCommandsTest, DatabankValuesAreSetReadListedAndRemoved) {
  MakeDemoDrive();
  EXPECT_EQ(Zav({"set", "C:\\Bank", "Colour", "blue"}).status, 0);
#ifdef _WIN32
  // A host path is a Windows path here, and with C: remapped for the test it would name the
  // real drive.
  const std::string bank = "C:\\Bank";
#else
  const std::string bank = Host("C:\\Bank");  // a host path
#endif
  EXPECT_EQ(Zav({"set", bank, "Size", "x = y"}).status, 0);
  EXPECT_EQ(ReadBytes("C:\\Bank"), "Colour=blue\r\nSize=x = y\r\n");
  EXPECT_EQ(Zav({"get", "C:\\Bank", "colour"}).out, "blue\n");
  EXPECT_EQ(Zav({"get", "STATUS", "Local ID"}).out, "10.0.0.1\n");  // a root databank key

  const Outcome list = Zav({"list", "C:\\Bank"});
  EXPECT_EQ(list.out, "1\tColour\tblue\n2\tSize\tx = y\n");
  const Outcome json = Zav({"list", "--json", "C:\\Bank"});
  EXPECT_EQ(json.out,
            "[\n {\"line\": 1, \"key\": \"Colour\", \"value\": \"blue\"},\n"
            " {\"line\": 2, \"key\": \"Size\", \"value\": \"x = y\"}\n]\n");

  EXPECT_EQ(Zav({"rm", "C:\\Bank", "Colour"}).status, 0);
  EXPECT_EQ(Zav({"rm", "C:\\Bank", "Colour"}).status, 1);
  const Outcome missing = Zav({"get", "C:\\Bank", "Colour"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out + missing.err, "");
  EXPECT_EQ(ReadBytes("C:\\Bank"), "Size=x = y\r\n");
}

TEST_F(ZavCommandsTest, RegistryShowsApplicationsPulseAndLocalId) {
  MakeDemoDrive();
  const Outcome apps = Zav({"apps"});
  EXPECT_EQ(apps.status, 0) << apps.err;
  EXPECT_EQ(
      apps.out,
      "Ledger\tstopped\t07-05-2003 14:03:27\tC:\\ZAV\\Apps\\Ledger.EXE\tAuthor=the ZAV demo\n"
      "Mailer\tstopped\t07-05-2003 14:03:27\tC:\\ZAV\\Apps\\Mailer.EXE\tAuthor=the ZAV demo\n");
  EXPECT_NE(Zav({"apps", "--json"})
                .out.find("{\"name\": \"Ledger\", \"running\": false, "
                          "\"lastLogin\": \"07-05-2003 14:03:27\""),
            std::string::npos);
  EXPECT_EQ(Zav({"--json", "apps"}).out, Zav({"apps", "--json"}).out);  // an option first
  EXPECT_EQ(Zav({"local-id"}).out, "10.0.0.1\n");
  EXPECT_EQ(Zav({"pulse"}).out, "500\n");
  EXPECT_EQ(Zav({"pulse", "250"}).status, 0);
  EXPECT_EQ(Zav({"pulse"}).out, "250\n");
  EXPECT_NE(ReadBytes("C:\\ZAV\\STATUS").find("Pulse=250"), std::string::npos);
}

TEST_F(ZavCommandsTest, WatchPrintsEachChangeOfTheTopEntry) {
  MakeDemoDrive();
  ASSERT_EQ(Zav({"pulse", "20"}).status, 0);
  auto watch = Start({"watch", "--count", "2", "Ledger interface"});
  for (int i = 0; i < 1000 && watch->OutputSoFar().empty(); ++i) Platform::Yield(10);
  ASSERT_EQ(Zav({"receive", "--app", "Ledger"}).out, "DO book invoice 1043\n");
  const Outcome watched = watch->Finish();
  EXPECT_EQ(watched.status, 0) << watched.err;
  const std::string out = Lines(watched.out);
  EXPECT_NE(out.find("    SET SOURCE = 10.0.0.2\n    DO book invoice 1043\n"), std::string::npos);
  EXPECT_NE(out.find("\n0\t"), std::string::npos) << out;  // consumed: empty
  EXPECT_NE(out.find("    [Empty]\n"), std::string::npos) << out;

  // JSON gives the time in ISO 8601 on every host, and an empty file no entry.
  const Outcome json = Zav({"watch", "--count", "1", "--json", "Ledger interface"});
  EXPECT_TRUE(std::regex_match(
      json.out, std::regex(R"(\{"size": 0, "modified": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", )"
                           R"("entry": null\}\n)")))
      << json.out;
}

TEST_F(ZavCommandsTest, LogIsFoundInTheFolderOfARegisteredProgram) {
  MakeDemoDrive();
  MakeFolder("C:\\ZAV\\Apps");
  WriteBytes("C:\\ZAV\\Apps\\STATUS.log", "07-05-2003 14:03:27| Located STATUS databank\r\n");
  const Outcome list = Zav({"log", "--app", "Ledger"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.substr(0, 14), "STATUS.log\t46\t");
  const Outcome log = Zav({"log", "--app", "Ledger", "STATUS"});
  EXPECT_EQ(log.out, "07-05-2003 14:03:27| Located STATUS databank\n");
  EXPECT_EQ(Zav({"log", "--app", "Nobody"}).status, 3);
}

TEST_F(ZavCommandsTest, DoctorFindsALeftoverSwapFileAndPutsItBack) {
  MakeDemoDrive();
  const Outcome healthy = Zav({"doctor"});
  EXPECT_EQ(healthy.status, 0) << healthy.out << healthy.err;
  EXPECT_EQ(healthy.out.find("PROBLEM"), std::string::npos) << healthy.out;
  EXPECT_NE(healthy.out.find("ok\ttemporary folder\tC:\\ZAV\\Temp"), std::string::npos);

  // A rebuild of the STATUS databank cut short: the databank stands only as its swap file.
  const std::string status = ReadBytes("C:\\ZAV\\STATUS");
  fs::rename(Host("C:\\ZAV\\STATUS"), fs::path(Host("C:\\ZAV\\Temp")) / "MEB.ZAV.STATUS.TMP");
  const Outcome sick = Zav({"doctor"});
  EXPECT_EQ(sick.status, 1);
  EXPECT_NE(sick.out.find("PROBLEM\tswap file\tC:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP: "),
            std::string::npos)
      << sick.out;
  EXPECT_NE(sick.out.find(" 12 entries, of C:\\ZAV\\STATUS"), std::string::npos) << sick.out;

  const Outcome fixed = Zav({"doctor", "--fix"});
  EXPECT_NE(fixed.out.find("fixed\tswap file\t"), std::string::npos) << fixed.out;
  EXPECT_EQ(ReadBytes("C:\\ZAV\\STATUS"), status);
  EXPECT_EQ(Zav({"doctor"}).status, 0);
}

// The doctor says, and with --fix does, what the next program would do with a leftover: an
// empty swap file goes even where its databank is missing (it is no copy of it), and the
// entries of a stale swap copy go back into an interface file that stands only by the next
// removal of its top entry.
TEST_F(ZavCommandsTest, DoctorJudgesLeftoversAsTheProgramsDo) {
  MakeDemoDrive();
  fs::remove(Host("C:\\ZAV\\STATUS"));
  WriteBytes("C:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP", "");
  WriteSettled("C:\\ZAV\\Temp\\VOK.Ledger.interface.POF.1.0.TMP",
               "----------\r\nSOURCE=1\r\nfirst\r\n----------\r\nSOURCE=1\r\nsecond\r\n");
  const Outcome seen = Zav({"doctor"});
  EXPECT_EQ(seen.status, 1);
  EXPECT_NE(seen.out.find(" 0 entries, of C:\\ZAV\\STATUS: a write "
                          "of its databank removes it: it is empty"),
            std::string::npos)
      << seen.out;
  EXPECT_NE(seen.out.find(", of C:\\ZAV\\Ledger.interface.POF: a removal of its top entry brings "
                          "it back"),
            std::string::npos)
      << seen.out;

  const Outcome fixed = Zav({"doctor", "--fix"});
  EXPECT_NE(fixed.out.find("fixed\tswap file\tC:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP"),
            std::string::npos)
      << fixed.out;
  EXPECT_FALSE(HostExists("C:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP"));
  EXPECT_FALSE(HostExists("C:\\ZAV\\STATUS"));
  EXPECT_NE(fixed.out.find("PROBLEM\tswap copy\t"), std::string::npos) << fixed.out;
  EXPECT_TRUE(HostExists("C:\\ZAV\\Temp\\VOK.Ledger.interface.POF.1.0.TMP"));
}

TEST_F(ZavCommandsTest, DoctorSaysWhatAFreshDriveLacks) {
  const Outcome doctor = Zav({"doctor", "--json"});
  EXPECT_EQ(doctor.status, 1);
  EXPECT_NE(doctor.out.find("{\"status\": \"PROBLEM\", \"check\": \"root databank\", \"detail\": "
                            "\"C:\\\\FileLoc ("),
            std::string::npos)
      << doctor.out;
  EXPECT_FALSE(HostExists("C:\\FileLoc"));  // looking wrote nothing
}

#ifdef _WIN32
// A session's TEMP is a folder of the real drive C:, which the folder standing for C: lacks
// (the first start on an empty folder): it reads as C:\Temp there, so that shared state stays
// on the drive.
TEST_F(ZavCommandsTest, ASessionTempOffTheFolderStandingForCReadsAsCTemp) {
  const std::string real = Scratch().string();  // beside the drive's folder, not in it
  if (Text::UpperChar(real[0]) != 'C') GTEST_SKIP() << "the test's folder is not on drive C:";
  Platform::SetEnv("TEMP", real);
  Platform::SetEnv("TMP", real);
  EXPECT_EQ(Zav({"set", "C:\\Bank", "K", "V"}).status, 0);
  EXPECT_EQ(ReadBytes("C:\\FileLoc"), "Temporary path=C:\\Temp\r\n");
  EXPECT_TRUE(fs::is_directory(fs::path(driveC_) / "Temp"));
}
#endif

#ifndef _WIN32
// Linux has no session that sets TEMP and TMP; the layer gives both as a folder on drive C:,
// so shared state stays on the drive and never lands beside the program.
TEST_F(ZavCommandsTest, WithoutTempOrTmpTheTemporaryFolderIsOnDriveC) {
  const Outcome doctor = Zav({"doctor"});
  EXPECT_NE(doctor.out.find("note\ttemporary folder\tC:\\Temp, from the variable TEMP"),
            std::string::npos)
      << doctor.out;
  EXPECT_NE(doctor.out.find(": not there yet, made by the first program that writes"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(driveC_) / "Temp"));  // looking made nothing
  EXPECT_EQ(Zav({"set", "C:\\Bank", "K", "V"}).status, 0);
  EXPECT_TRUE(fs::is_directory(fs::path(driveC_) / "Temp"));
  EXPECT_EQ(ReadBytes("C:\\FileLoc"), "Temporary path=C:\\Temp\r\n");
}
#endif

}  // namespace
