// A program stopped at any step of a rebuild loses nothing: its file work is stopped at every
// file operation in turn (each later operation fails, as if the program had died there), and
// afterwards the databank holds the old state or the new one whole, and the next writer goes
// on without a stale lock in its way.

#include <functional>
#include <string>

#include "shorten.h"
#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "data_writing.h"

namespace {

namespace PT = Platform::Testing;

const std::string kBefore = "A=1\r\nItem1=x\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\n";

struct Step {
  const char* what;
  std::function<void()> run;
  std::string after;  // the databank once the step is done
};

class CrashTest : public DataWritingTest {
 protected:
  // Runs the step once whole to count its file operations, then once stopped at each of
  // them; after each stop the next rebuild must find the lock free and the databank whole.
  void StopAtEveryOperation(const Step& step) {
    WriteBytes(kBank, kBefore);
    PT::StopAtFileOperation(0, PT::StopKind::FailAll);
    step.run();
    const int64_t operations = PT::FileOperationCount();
    ASSERT_EQ(ReadBytes(kBank), step.after) << step.what;
    ASSERT_GT(operations, 2) << step.what;
    for (int64_t n = 1; n <= operations; ++n) {
      WriteBytes(kBank, kBefore);
      Data::ClearCaches();
      PT::StopAtFileOperation(n, PT::StopKind::FailAll);
      step.run();
      PT::ClearFileFaults();
      const std::string left = ReadBytes(kBank);
      EXPECT_TRUE(left == kBefore || left == step.after) << step.what << " stopped at " << n;
      Data::ClearCaches();
      Data::AllocateSwap(kBank);  // finds no lock, or one left by the dead program
      EXPECT_FALSE(Platform::Stat(kSwap).exists) << step.what << " stopped at " << n;
      Data::SetValue(kBank, "Next", "written after " + std::to_string(n));
      EXPECT_EQ(Data::Query(kBank, "Next"), "written after " + std::to_string(n));
      EXPECT_EQ(Data::Query(kBank, "A"), "1") << step.what << " stopped at " << n;
    }
  }
};

TEST_F(CrashTest, ARebuildStoppedAtAnyStepLeavesTheOldOrTheNewDatabank) {
  const Step steps[] = {
      {"SetValue, longer value", [] { Data::SetValue(kBank, "B", "twenty"); },
       "A=1\r\nItem1=x\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\nB=twenty\r\n"},
      {"RemoveEntry", [] { Data::RemoveEntry(kBank, "Item1"); },
       "A=1\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC= 3 \r\n"},
      {"RemoveAllSerials", [] { Data::RemoveAllSerials(kBank, "Item"); },
       "A=1\r\nB=2\r\nToken=YWJj=\r\nC= 3 \r\n"},
      // Two bytes apart change: one write, or a kill between two writes would mix the values.
      {"SetValue in place", [] { Data::SetValue(kBank, "Token", "XWJjY"); },
       "A=1\r\nItem1=x\r\nB=2\r\nItem2=y\r\nToken=XWJjY\r\nC= 3 \r\n"},
      {"Mendra's rewrite", [] { Mendra::ShortenDatabank(kBank); },
       "A=1\r\nItem1=x\r\nB=2\r\nItem2=y\r\nToken=YWJj=\r\nC=3\r\n"},
  };
  for (const Step& step : steps) StopAtEveryOperation(step);
}

}  // namespace
