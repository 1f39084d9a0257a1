/*
 * Checks how creating and deleting a databank work through marker entries in the file itself:
 * INTERNAL FLAG says whether it exists or is deleted, and TDS holds its time. Data::CreateDatabank
 * adds or restores the markers, and Data::DeleteDatabank either removes the file or, when the
 * databank asks for it, only changes the flag. The tests compare whole file contents, because the
 * order and spacing of the entries depend on how they were written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/platform.h"
#include "zav/data.h"
#include "data/data_writing.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class MarkerTest : public DataWritingTest {
 protected:
  const std::string bank = kBank;
};

TEST_F(MarkerTest, ANewDatabankHoldsTheFlagAndItsCreationTime) {
  Data::CreateDatabank(bank);
  EXPECT_EQ(ReadBytes(bank), "INTERNAL FLAG = EXISTS!\r\nTDS = 14:03:27 07-05-2003\r\n");
}

TEST_F(MarkerTest, CreatingTwiceWritesNothingTheSecondTime) {
  Data::CreateDatabank(bank);
  const std::string bytes = ReadBytes(bank);
  // Emptied here so that the texts searched below come from the second call alone.
  Data::ResetDatabankLog(false);
  Data::CreateDatabank(bank);
  EXPECT_EQ(ReadBytes(bank), bytes);
  for (const auto& text : LogTexts("Database_IO.log")) {
    EXPECT_EQ(text.find(" Set ["), std::string::npos) << text;
  }
}

TEST_F(MarkerTest, AnExistingDatabankGetsItsFileTimeAndTheFlag) {
  WriteBytes(bank, "A=1\r\n");
  const auto host = Platform::HostPath(bank);
  // Thirty hours back puts the file on another date, so the TDS expected below cannot be mistaken
  // for the moment of the test.
  std::filesystem::last_write_time(host,
                                   std::filesystem::last_write_time(host) - std::chrono::hours(30));
  // Must be read before CreateDatabank, whose own writes change the modified time.
  const std::string fileTime = Platform::GeneralDateTime(Platform::Stat(bank).modified);
  Data::CreateDatabank(bank);
  // Markers added to an existing file have no spaces around "=" and put TDS first, the reverse of
  // a new databank.
  EXPECT_EQ(ReadBytes(bank), "A=1\r\nTDS=" + fileTime + "\r\nINTERNAL FLAG=EXISTS!\r\n");
}

TEST_F(MarkerTest, AFlagThatDiffersOnlyInCaseIsRewritten) {
  WriteBytes(bank, "INTERNAL FLAG = exists!\r\nTDS = then\r\nA=1\r\n");
  Data::CreateDatabank(bank);
  // The old flag line is taken out and the new one goes to the end, while the TDS value "then"
  // stays although it is no date.
  EXPECT_EQ(ReadBytes(bank), "TDS = then\r\nA=1\r\nINTERNAL FLAG=EXISTS!\r\n");
}

TEST_F(MarkerTest, UnrealDeleteOnlyFlagsTheDatabankAndCreateRestoresIt) {
  Data::CreateDatabank(bank);
  Data::SetValue(bank, "A", "1");
  // Appended directly to keep the extra spaces around "yes", which must still count as yes.
  Platform::AppendToFile(bank, "Unreal delete =  yes \r\n");
  const std::string created = Data::Query(bank, "TDS");

  Data::DeleteDatabank(bank);
  EXPECT_EQ(Data::Query(bank, "INTERNAL FLAG"), "DELETED!");
  EXPECT_EQ(Data::Query(bank, "A"), "1");

  Data::CreateDatabank(bank);
  EXPECT_EQ(Data::Query(bank, "INTERNAL FLAG"), "EXISTS!");
  // Restoring changes the flag only; the first creation time is kept.
  EXPECT_EQ(Data::Query(bank, "TDS"), created);
  EXPECT_EQ(Data::Query(bank, "A"), "1");
}

TEST_F(MarkerTest, DeleteRemovesTheFileUnlessUnrealDeleteIsYes) {
  // Only the whole value "yes" spares the file, so "yes please" is deleted like "no" or no entry.
  for (const char* spare : {"", "Unreal delete=no\r\n", "Unreal delete=yes please\r\n"}) {
    WriteBytes(bank, std::string("INTERNAL FLAG = EXISTS!\r\n") + spare);
    Data::DeleteDatabank(bank);
    EXPECT_FALSE(HostExists(bank)) << spare;
  }
  Data::DeleteDatabank(bank);  // missing: nothing happens
  EXPECT_FALSE(HostExists(bank));
}

// Something stands at the databank's path that the existence test does not count as a file.
TEST_F(MarkerTest, CreateDoesNotReplaceAFileThatDoesNotCountAsNormal) {
#ifdef _WIN32
  WriteBytes(bank, "hidden=1\r\n");
  SetFileAttributesA(Platform::HostPath(bank).c_str(), FILE_ATTRIBUTE_HIDDEN);
  Data::CreateDatabank(bank);
  EXPECT_EQ(ReadBytes(bank), "hidden=1\r\n");
#else
  // A link that leads nowhere: creating the databank would make a file where it points.
  std::filesystem::create_symlink(Platform::HostPath("C:\\Data\\Elsewhere"),
                                  Platform::HostPath("C:\\Data") + "/Bank");
  Data::CreateDatabank(bank);
  EXPECT_FALSE(HostExists("C:\\Data\\Elsewhere"));
  // The link is checked too, since a plain file put in its place would also leave Elsewhere
  // missing.
  EXPECT_TRUE(std::filesystem::is_symlink(Platform::HostPath(bank)));
#endif
}

}  // namespace
