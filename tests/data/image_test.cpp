#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "hosts/testing.h"
#include "zav/data.h"
#include "data/image.h"
#include "data/writing.h"
#include "zav/text.h"
#include "support/fixture.h"

namespace {

using Platform::Testing::FileFault;

class ImageTest : public ZavTest {
 protected:
  const std::string bank = "C:\\Bank";

  static void SetModified(const std::string& path, std::filesystem::file_time_type t) {
    std::filesystem::last_write_time(Platform::HostPath(path), t);
  }
  static std::filesystem::file_time_type Modified(const std::string& path) {
    return std::filesystem::last_write_time(Platform::HostPath(path));
  }
  // Reads the databank once into its image; from then on no open of the file succeeds, so
  // every answer that is not "" comes from the image.
  void AnswerFromImageOnly(const std::string& path) {
    Data::ClearCaches();
    Data::Query(path, "prime the image");
    ASSERT_EQ(Data::ImagesHeld(), 1u);
    Platform::Testing::InjectFileFault(FileFault::Open, path.substr(2));
  }
};

// The store's reading rules, asked of a fresh read of the file and of the image.
TEST_F(ImageTest, TheImageReadsByTheStoresRulesAsAFreshReadDoes) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"PULSE", "300"},   {" pulse ", "300"},   {"INTERNAL FLAG", "EXISTS!"},
      {"x", "y = z"},     {"dup", "first"},     {" ", "abc"},
      {"missing", ""},    {"no entry here", ""}, {"Last", "open line"},
  };
  const char* lines[] = {"no entry here", "Pulse=300", "  INTERNAL FLAG = EXISTS!  ",
                         "x = y = z",     "=abc",      "Dup=first",
                         "dup=second",    "",          "Last= open line"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + end;
    text.resize(text.size() - std::string(end).size());  // the last line has no end
    for (const bool fromImage : {false, true}) {
      SCOPED_TRACE(std::string(fromImage ? "image, " : "fresh read, ") +
                   (end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF"));
      Platform::Testing::ClearFileFaults();
      WriteSettled(bank, text);
      if (fromImage) AnswerFromImageOnly(bank);
      for (const auto& c : cases) {
        if (!fromImage) Data::ClearCaches();
        EXPECT_EQ(Data::Query(bank, c.key), c.value) << c.key;
      }
    }
  }
}

TEST_F(ImageTest, AnEmptyValueIsLeftToTheFileWhichRemovesTheEntry) {
  WriteSettled(bank, "A=1\r\nEmpty=\r\nB=2\r\n");
  Data::Query(bank, "A");
  EXPECT_EQ(Data::Query(bank, "Empty"), "");
  EXPECT_EQ(ReadBytes(bank), "A=1\r\nB=2\r\n");
  EXPECT_EQ(Data::Query(bank, "B"), "2");
}

TEST_F(ImageTest, AnotherProgramsWriteIsSeenOnTheNextRead) {
  WriteSettled(bank, "K=old\r\nA=1\r\nB=2\r\nC=3\r\n");
  const auto second = Modified(bank);
  EXPECT_EQ(Data::Query(bank, "K"), "old");
  // Three other keys push K out of the read cache: the image alone remembers it.
  for (const char* key : {"A", "B", "C"}) Data::Query(bank, key);

  // Within the same second, with another length.
  WriteBytes(bank, "K=newer\r\nA=1\r\nB=2\r\nC=3\r\n");
  SetModified(bank, second);
  EXPECT_EQ(Data::Query(bank, "K"), "newer");

  // A later second, the same length.
  for (const char* key : {"A", "B", "C"}) Data::Query(bank, key);
  WriteBytes(bank, "K=later\r\nA=1\r\nB=2\r\nC=3\r\n");
  SetModified(bank, second + std::chrono::seconds(5));
  EXPECT_EQ(Data::Query(bank, "K"), "later");
}

// Another program could still write the same length in the moment of the file's stamp, which
// the stamp would not show: an image read in that moment answers nothing, and once the moment
// has passed the file is read once more and its image kept.
TEST_F(ImageTest, AFileReadInTheMomentOfAChangeIsReadAgainOnceItHasPassed) {
  WriteBytes(bank, "K=old\r\nA=1\r\n");
  SetModified(bank, std::filesystem::file_time_type::clock::now() + std::chrono::milliseconds(300));
  const auto moment = Modified(bank);
  EXPECT_EQ(Data::Query(bank, "A"), "1");
  WriteBytes(bank, "K=new\r\nA=1\r\n");
  SetModified(bank, moment);
  EXPECT_EQ(Data::Query(bank, "K"), "new");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  WriteBytes(bank, "K=neW\r\nA=1\r\n");
  SetModified(bank, moment);
  EXPECT_EQ(Data::Query(bank, "K"), "neW");
  EXPECT_EQ(Data::ImagesHeld(), 1u);
}

TEST_F(ImageTest, WritesOfThisProcessDropTheImage) {
  WriteSettled(bank, "K=old\r\nA=aaa\r\nB=bbb\r\nC=ccc\r\n");
  const auto second = Modified(bank);
  EXPECT_EQ(Data::Query(bank, "K"), "old");
  // Values of the same length are inscribed in place; four writes push K out of the write
  // cache, and the file is given back its old second, so the stamp shows no change.
  Data::SetValue(bank, "K", "new");
  for (const char* key : {"A", "B", "C"}) Data::SetValue(bank, key, "xyz");
  SetModified(bank, second);
  EXPECT_EQ(Data::Query(bank, "K"), "new");
}

TEST_F(ImageTest, InvalidatingAKeyDropsTheImagesThatHoldIt) {
  WriteSettled(bank, "X running=Yes\r\nA=1\r\n");
  EXPECT_EQ(Data::Query(bank, "A"), "1");
  Data::Query(bank, "missing");  // indexes the image
  ASSERT_EQ(Data::ImagesHeld(), 1u);
  Data::InvalidateCaches(" x RUNNING ");
  EXPECT_EQ(Data::ImagesHeld(), 0u);
}

TEST_F(ImageTest, TheImagesStayWithinTheirBounds) {
  const auto name = [](int i) { return "C:\\Bank" + std::to_string(i); };
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "Key" + std::to_string(i) + " = value of entry\r\n";
  const int banks = static_cast<int>(Data::kMaxImages) + 2;
  for (int i = 0; i < banks; ++i) {
    WriteSettled(name(i), text);
    EXPECT_EQ(Data::Query(name(i), "Key1"), "value of entry");
    EXPECT_EQ(Data::Query(name(i), "Key999"), "value of entry");
  }
  EXPECT_EQ(Data::ImagesHeld(), Data::kMaxImages);
  // The least recently used went first: the oldest databank must be read again.
  Platform::Testing::InjectFileFault(FileFault::Open, "\\Bank0");
  Platform::Testing::InjectFileFault(FileFault::Open, "\\Bank" + std::to_string(banks - 1));
  EXPECT_EQ(Data::Query(name(0), "Key2"), "");
  EXPECT_EQ(Data::Query(name(banks - 1), "Key2"), "value of entry");
  Platform::Testing::ClearFileFaults();

  // A budget that a program sets: images of files near its size fill it, one larger than the
  // whole budget is never kept.
  constexpr int64_t kBudget = 1024 * 1024;
  Data::SetImageBudget(kBudget);
  std::string big;
  while (big.size() + 40 <= kBudget / 3) big += "Key" + std::to_string(big.size()) + "=v\r\n";
  for (int i = 0; i < 6; ++i) {
    WriteSettled(name(i), big);
    EXPECT_EQ(Data::Query(name(i), "Key0"), "v");
    Data::Query(name(i), "Key1");
    EXPECT_LE(Data::ImagesFootprint(), static_cast<size_t>(kBudget));
    EXPECT_GE(Data::ImagesHeld(), 1u);
  }
  WriteSettled(bank, big + std::string(kBudget, ' '));
  Data::ClearCaches();
  EXPECT_EQ(Data::Query(bank, "Key0"), "v");
  EXPECT_EQ(Data::ImagesHeld(), 0u);
  Data::SetImageBudget(Data::kDefaultImageBudget);
}

// A write to a large databank whose image holds the file as it is finds its key's line through
// the index and reads that line alone (reads of more than a few kilobytes fail here), afresh:
// another program may have changed the value in place without changing the stamp. Writes
// after it, and after other programs' appends or another file in the place, find their lines.
TEST_F(ImageTest, AWriteToALargeDatabankFindsItsLineThroughTheIndex) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows stamps carry no file identity: writes there scan the file";
#endif
  std::string text;
  for (int i = 0; text.size() < 1200 * 1024; ++i) {
    text += "Key" + std::to_string(i) + " = value of entry " + std::to_string(i) + "\r\n";
  }
  WriteSettled(bank, text);
  Data::ClearCaches();
  EXPECT_EQ(Data::Query(bank, "Key1"), "value of entry 1");  // reads the file
  EXPECT_EQ(Data::Query(bank, "Key2"), "value of entry 2");  // indexes the image
  // What a scan of the file finds, the oracle of the writes.
  const auto stored = [&](const std::string& key) {
    return Text::Trim(Data::FindKeyLineIn(ReadBytes(bank), key).storedValue);
  };
  const auto count = [&](const std::string& line) {
    const std::string now = ReadBytes(bank);
    size_t n = 0;
    for (size_t at = now.find(line); at != std::string::npos; at = now.find(line, at + 1)) ++n;
    return n;
  };

  const auto modified = Modified(bank);
  std::string now = ReadBytes(bank);
  now.replace(now.find("Key9 = value of entry 9"), 23, "Key9 = value of entry Z");
  WriteBytes(bank, now);
  SetModified(bank, modified);
  Platform::Testing::InjectFileFault(FileFault::Read, "\\Bank", 4096);
  ASSERT_TRUE(Data::TrySetValue(bank, "Key9", "Xvalue of entry 9"));
  EXPECT_EQ(count("\nKey9 =Xvalue of entry 9\r\n"), 1u);
  Platform::Testing::ClearFileFaults();

  ASSERT_TRUE(Data::TrySetValue(bank, "Key7", "second"));
  EXPECT_EQ(stored("Key7"), "second");
  ASSERT_TRUE(Data::TrySetValue(bank, "New", "appended"));
  ASSERT_TRUE(Data::TrySetValue(bank, "new", "again"));
  EXPECT_EQ(stored("New"), "again");
  EXPECT_EQ(count("\nNew="), 1u);

  // Another program appends a key: the length tells, and the write finds that line.
  WriteBytes(bank, ReadBytes(bank) + "Theirs=abcdef\r\n");
  ASSERT_TRUE(Data::TrySetValue(bank, "Theirs", "mine"));
  ASSERT_TRUE(Data::TrySetValue(bank, "Later", "too"));
  EXPECT_EQ(count("\nTheirs=mine  \r\nLater=too\r\n"), 1u);
  EXPECT_EQ(count("Theirs="), 1u);

  // Another file in the place, its lines elsewhere: found by the key, not by the old place.
  std::filesystem::remove(Platform::HostPath(bank));
  WriteBytes(bank, "Key7=other\r\n" + text);
  ASSERT_TRUE(Data::TrySetValue(bank, "Key7", "third"));
  EXPECT_EQ(ReadBytes(bank).substr(0, 12), "Key7=third\r\n");
  Data::ClearCaches();
  EXPECT_EQ(Data::Query(bank, "Key7"), "third");
  EXPECT_EQ(Data::Query(bank, "New"), "");
}

}  // namespace
