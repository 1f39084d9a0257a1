// A power cut, or a crash of the system, at any step of a replace leaves each databank and
// interface file whole, old or new: never empty, cut short or zero-filled. The operation is
// stopped at every file operation in turn (each later one fails, as if the machine had gone
// down there; the last cut comes once it has returned), and the disk is then set to each state
// a journaling file system may show (Platform::Testing::DiskStatesAtPowerCut). Afterwards the
// next writer or reader goes on. A write that returned survives a cut when durable writes are
// asked for.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "shorten.h"
#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/file.h"
#include "data_writing.h"

namespace {

namespace PT = Platform::Testing;

const std::string kBefore = "A=1\r\nItem1=x\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\n";
const std::string kHeader = "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n";
const std::string kQueue = "C:\\Data\\in.POF";
const std::string kEntries = kHeader + "A\r\n" + kHeader + "B\r\n";
const std::string kDatabank = "C:\\Data\\Bank";  // DataWritingTest::kBank

struct Step {
  const char* what;
  std::string file, before;
  std::function<void()> run;
  std::string after;
  // What the next program does and finds: left is what the cut left of the file.
  std::function<void(const std::string& left)> next;
};

class PowerCutTest : public DataWritingTest {
 protected:
  void SetUp() override {
    DataWritingTest::SetUp();
    File::InitInterfaceFileAccess();
  }

  static void PutOnDisk(const PT::DiskState& state) {
    for (const auto& [path, bytes] : state.files) WriteBytes(path, bytes);
  }

  // The machine takes a while to start again: every file stands as the cut left it since.
  void AgeEveryFile() const {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(driveC_)) {
      if (entry.is_regular_file()) {
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
      }
    }
  }

  // The step cut after its nth file operation: the disk in the kth state a cut may leave.
  // False when the step returned before its nth operation (the cut came after it).
  bool Cut(const Step& step, int64_t n, size_t k) {
    WriteBytes(step.file, step.before);
    Data::ClearCaches();
    PT::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125);
    PT::StartPowerCutRecording();
    PT::StopAtFileOperation(n, PT::StopKind::FailAll);
    step.run();
    const bool stopped = PT::FileOperationsStopped();
    PT::ClearFileFaults();
    const auto state = PT::DiskStatesAtPowerCut().at(k);
    PutOnDisk(state);
    const std::string where =
        std::string(step.what) + ", cut at " + std::to_string(n) + ", " + state.what;
    AgeEveryFile();
    const std::string left = ReadBytes(step.file);
    EXPECT_TRUE(left == step.before || left == step.after) << where << ": " << left;
    // The programs that come after the cut wait out a lock that the cut left empty or
    // zero-filled (its holder cannot be told) by a clock that moves.
    Data::ClearCaches();
    PT::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.5);
    SCOPED_TRACE(where);
    step.next(left);
    TidyNewFilesLeftBeside();
    return stopped;
  }

  // A removal cut before its new file took the file's place leaves that file beside it (a copy
  // of entries the file still holds), and the next removal makes its own under the next free
  // name: gone here, so that every run takes the same steps.
  void TidyNewFilesLeftBeside() const {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(driveC_ + "/Data")) {
      if (entry.path().filename().string().rfind("VOK.in.POF.", 0) == 0) fs::remove(entry.path());
    }
  }

  // Cuts at every operation until the step returns before the cut. A cut may leave files
  // that later runs step over (a new file that never took its place), so the number of
  // operations is not fixed.
  void CutAtEveryOperation(const Step& step) {
    WriteBytes(step.file, step.before);
    step.run();
    ASSERT_EQ(ReadBytes(step.file), step.after) << step.what;
    for (int64_t n = 1;; ++n) {
      bool stopped = false;
      for (size_t k = 0; k < 3; ++k) stopped = Cut(step, n, k) || stopped;
      if (!stopped) break;
      ASSERT_LT(n, 200) << step.what << " never returned";
    }
  }
};

void NextWriterGoesOn(const std::string& /*left*/) {
  Data::SetValue(kDatabank, "Next", "written after the cut");
  EXPECT_EQ(Data::Query(kDatabank, "Next"), "written after the cut");
  EXPECT_EQ(Data::Query(kDatabank, "A"), "1");
}

Step DatabankStep(const char* what, std::function<void()> run, std::string after) {
  return {what, kDatabank, kBefore, std::move(run), std::move(after),
          NextWriterGoesOn};
}

TEST_F(PowerCutTest, EveryReplaceLeavesTheOldFileOrTheNewOne) {
  const Step steps[] = {
      DatabankStep("SetValue, longer value", [] { Data::SetValue(kBank, "B", "twenty"); },
                   "A=1\r\nItem1=x\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\nB=twenty\r\n"),
      DatabankStep("RemoveEntry", [] { Data::RemoveEntry(kBank, "Item1"); },
                   "A=1\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\n"),
      DatabankStep("RemoveAllSerials", [] { Data::RemoveAllSerials(kBank, "Item"); },
                   "A=1\r\nB=2\r\nToken=YWJj=\r\nC= 3 \r\n"),
      DatabankStep("Mendra's rewrite", [] { Mendra::ShortenDatabank(kBank); },
                   "A=1\r\nItem1=x\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC=3\r\n"),
      {"receiving the top entry", kQueue, kEntries,
       [] {
         std::string path = kQueue;
         std::string text;
         File::TakeTopEntry(path, text);
       },
       kHeader + "B\r\n",
       [](const std::string& left) {
         std::string path = kQueue;
         std::string text;
         EXPECT_TRUE(File::TakeTopEntry(path, text));
         EXPECT_EQ(text, left == kEntries ? "A\r\n" : "B\r\n");
       }},
  };
  for (const Step& step : steps) CutAtEveryOperation(step);
}

// With durable writes asked for, an append and an inscribing that returned are on the disk;
// without, the cut may take them back (which the recorder must see, or the test shows nothing).
TEST_F(PowerCutTest, AWriteThatReturnedSurvivesWhenDurableWritesAreAskedFor) {
  const struct {
    const char* what;
    const char* key;
    const char* value;
  } writes[] = {{"append", "New", "appended"}, {"inscribe", "B", "7"}};
  for (const bool durable : {false, true}) {
    Platform::SetEnv("ZAV_DURABLE_WRITES", durable ? "1" : "");
    for (const auto& write : writes) {
      WriteBytes(kBank, kBefore);
      Data::ClearCaches();
      PT::StartPowerCutRecording();
      Data::SetValue(kBank, write.key, write.value);
      for (const auto& state : PT::DiskStatesAtPowerCut()) {
        PutOnDisk(state);
        Data::ClearCaches();
        const bool kept = Data::Query(kBank, write.key) == write.value;
        if (durable || state.what == "lost") {
          EXPECT_EQ(kept, durable) << write.what << ", " << state.what;
        }
        EXPECT_EQ(Data::Query(kBank, "A"), "1") << write.what << ", " << state.what;
      }
    }
  }
}

}  // namespace
