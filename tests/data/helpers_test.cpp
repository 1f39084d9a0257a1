/*
 * Checks two helpers of the store: reading the number that follows the letters of a name, and
 * finding a free numbered file name in a folder. Only the second touches the disk, inside the
 * fixture's drives.
 */
#include <gtest/gtest.h>

#include "zav/data.h"
#include "support/fixture.h"

namespace {

class HelperTest : public ZavTest {};

TEST_F(HelperTest, ParseNumberAfterLetters) {
  // Halves round to even, so "Item1.5" and "Item2.5" both give 2, and a number beyond 32 bits
  // gives 0.
  const struct {
    const char* text;
    int32_t number;
  } cases[] = {
      {"Node12", 12},
      {"Node", 0},
      {"", 0},
      {"X-5", -5},
      {"Port 80b", 80},
      {"Item1.5", 2},
      {"Item2.5", 2},
      {"Ab12Cd", 12},
      {"42", 42},
      {"N99999999999", 0},
      {"[]^_`{|}~\xE9"
       "7",
       7},
      {"A&H1F", 31},
  };
  for (const auto& c : cases) EXPECT_EQ(Data::ParseNumberAfterLetters(c.text), c.number) << c.text;
}

TEST_F(HelperTest, MakeUniqueFileNameTakesTheFirstNumberWithoutAFile) {
  MakeFolder("C:\\Temp");
  WriteBytes("C:\\Temp\\1", "x");
  WriteBytes("C:\\Temp\\2", "x");
  MakeFolder("C:\\Temp\\3");  // a folder does not count as a file
  std::string folder = "C:\\Temp";
  EXPECT_EQ(Data::MakeUniqueFileName(folder), "C:\\Temp\\3");
  // The caller's string is changed: it gains the closing backslash if it has none.
  EXPECT_EQ(folder, "C:\\Temp\\");
  EXPECT_EQ(Data::MakeUniqueFileName(folder), "C:\\Temp\\3");  // nothing was created
  EXPECT_FALSE(Platform::Stat("C:\\Temp\\3").exists);
}

TEST_F(HelperTest, MakeUniqueFileNameWithoutAUsableFolder) {
  std::string empty;
  EXPECT_EQ(Data::MakeUniqueFileName(empty), "\\1");
  EXPECT_EQ(empty, "\\");
  std::string nowhere = "Q:\\Nowhere\\";  // a drive that is not there
  EXPECT_EQ(Data::MakeUniqueFileName(nowhere), "Q:\\Nowhere\\1");
  EXPECT_EQ(nowhere, "Q:\\Nowhere\\");
}

}  // namespace
