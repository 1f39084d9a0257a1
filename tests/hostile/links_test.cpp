// Symbolic links that someone who can write the shared folder plants there, pointing at a
// private file of the user's own: the library writes nothing through them, copies nothing from
// them into a shared file and moves none into a file's place. And a file it replaces keeps its
// mode.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/platform.h"
#include "data/writing.h"
#include "hosts/testing.h"
#include "support/fixture.h"
#include "zav/data.h"
#include "zav/file.h"

namespace {

namespace fs = std::filesystem;

// The private file: databank lines and interface entries, each with a mark that must never
// show inside the drive.
const std::string kMark = "SECRET-4f1c";
const std::string kHeader = "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n";
const std::string kSecret = "Password=" + kMark + "-1\r\nToken=" + kMark + "-2\r\n" + kHeader +
                            kMark + "-3\r\n" + kHeader + kMark + "-4\r\n";

class LinksTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a right that Windows users seldom have";
#endif
    MakeFolder("C:\\Tmp");
    MakeFolder("C:\\Data");
    MakeFolder("C:\\Box");
    WriteBytes("C:\\FileLoc", "Temporary path=C:\\Tmp\r\n");
    // Each read of the timer moves the clock on, so that a wait on a swap file ends.
    Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.25);
    secret_ = (fs::path(driveC_).parent_path() / "secret").string();
    Data::InitDatabankAccess();
    File::InitInterfaceFileAccess();
    Data::ResetDatabankLog(false);  // every write is logged in C:\Prog\Database_IO.log
  }

  // A link at `path`, in the place of whatever stood there, to the private file as it was made.
  void Plant(const std::string& path) const {
    fs::remove(secret_);
    std::ofstream(secret_, std::ios::binary) << kSecret;
    fs::permissions(secret_, fs::perms::owner_read | fs::perms::owner_write);
    // Old enough for every staleness rule, so that a leftover's name on it would be brought back.
    fs::last_write_time(secret_, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    fs::remove(Platform::HostPath(path));
    fs::create_symlink(secret_, Platform::HostPath(path));
  }

  std::string SecretNow() const {
    std::ifstream in(secret_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Looks through the drive without following links: the files that hold the mark, and the
  // links that stand there.
  void Survey(std::vector<std::string>& leaks, std::set<std::string>& links) const {
    for (const auto& entry : fs::recursive_directory_iterator(driveC_)) {
      const std::string host = entry.path().string();
      if (entry.is_symlink()) {
        links.insert(host);
      } else if (entry.is_regular_file()) {
        std::ifstream in(host, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().find(kMark) != std::string::npos) leaks.push_back(host);
      }
    }
  }

  std::string secret_;
};

struct Planted {
  const char* what;
  std::string link;                                        // the name that points at the secret
  std::vector<std::pair<std::string, std::string>> files;  // what the drive holds first
  std::function<bool()> call;
  bool done;      // the call does its work (true) or fails (false)
  bool linkGoes;  // the link is removed (true) or left as it is (false)
  // A file and how its bytes end afterwards (optional): an entry's header holds the time.
  std::pair<std::string, std::string> after;
};

bool Write(const std::string& bank, const std::string& key, const std::string& value) {
  return Data::TrySetValue(bank, key, value);
}

bool Send(std::string path) { return File::WriteInterfaceEntry(path, "hello"); }

bool TakeTop(std::string path) { return File::RemoveTopEntry(path); }

TEST_F(LinksTest, NothingIsWrittenThroughCopiedFromOrMovedAsAPlantedLink) {
  const std::string entry = kHeader + "mine\r\n";
  const std::vector<Planted> cases = {
      {"swap file, databank there",
       "C:\\Tmp\\MEB.Data.B1.TMP",
       {{"C:\\Data\\B1", "A=1\r\n"}},
       [] { return Write("C:\\Data\\B1", "B", "2"); },
       true,
       true,
       {"C:\\Data\\B1", "A=1\r\nB=2\r\n"}},
      {"swap file, databank missing",
       "C:\\Tmp\\MEB.Data.B2.TMP",
       {},
       [] { return Write("C:\\Data\\B2", "B", "2"); },
       true,
       true,
       {"C:\\Data\\B2", "B=2\r\n"}},
      {"swap file, entry removed",
       "C:\\Tmp\\MEB.Data.B3.TMP",
       {{"C:\\Data\\B3", "A=1\r\nC=3\r\n"}},
       [] { return Data::TryRemoveEntry("C:\\Data\\B3", "A"); },
       true,
       true,
       {"C:\\Data\\B3", "C=3\r\n"}},
      {"rebuild's new file",
       "C:\\Data\\B4.MEB.TMP",
       {{"C:\\Data\\B4", "A=1\r\n"}},
       [] { return Write("C:\\Data\\B4", "A", "longer"); },
       true,
       true,
       {"C:\\Data\\B4", "A=longer\r\n"}},
      {"databank, appended to",
       "C:\\Data\\B5",
       {},
       [] { return Write("C:\\Data\\B5", "New", "1"); },
       false,
       false,
       {}},
      {"databank, inscribed",
       "C:\\Data\\B6",
       {},
       [] { return Write("C:\\Data\\B6", "Password", "x"); },
       false,
       false,
       {}},
      {"databank, rebuilt",
       "C:\\Data\\B7",
       {},
       [] { return Write("C:\\Data\\B7", "Password", "a value longer than the old one"); },
       false,
       false,
       {}},
      {"databank, entry removed",
       "C:\\Data\\B8",
       {},
       [] { return Data::TryRemoveEntry("C:\\Data\\B8", "Token"); },
       false,
       false,
       {}},
      {"interface file, entry sent",
       "C:\\Box\\a.POF",
       {},
       [] { return Send("C:\\Box\\a.POF"); },
       false,
       false,
       {}},
      {"interface file, top entry removed",
       "C:\\Box\\b.POF",
       {},
       [] { return TakeTop("C:\\Box\\b.POF"); },
       false,
       false,
       {}},
      {"swap copy, file missing",
       "C:\\Tmp\\VOK.c.POF.1.2A.TMP",
       {},
       [] { return TakeTop("C:\\Box\\c.POF"); },
       false,
       true,
       {}},
      {"swap copy, file there",
       "C:\\Tmp\\VOK.d.POF.1.2A.TMP",
       {{"C:\\Box\\d.POF", entry}},
       [] { return TakeTop("C:\\Box\\d.POF"); },
       true,
       true,
       {"C:\\Box\\d.POF", ""}},
      {"file moved aside",
       "C:\\Box\\VOK.e.POF.3.FF.TMP.OLD",
       {},
       [] { return TakeTop("C:\\Box\\e.POF"); },
       false,
       true,
       {}},
      {"writers' lock",
       "C:\\Box\\VOK.f.POF.LCK",
       {},
       [] { return Send("C:\\Box\\f.POF"); },
       true,
       true,
       {"C:\\Box\\f.POF", "\r\nhello\r\n"}},
      {"activity log",
       "C:\\Prog\\Database_IO.log",
       {{"C:\\Data\\B9", "A=1\r\n"}},
       [] { return Write("C:\\Data\\B9", "B", "2"); },
       true,
       false,
       {"C:\\Data\\B9", "A=1\r\nB=2\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [path, bytes] : c.files) WriteBytes(path, bytes);
    Plant(c.link);
    EXPECT_EQ(c.call(), c.done);
    EXPECT_EQ(SecretNow(), kSecret);
    std::vector<std::string> leaks;
    std::set<std::string> links;
    Survey(leaks, links);
    EXPECT_EQ(leaks, std::vector<std::string>());
    // No link anywhere but where it was planted: none was moved into a file's place.
    const std::string host = Platform::HostPath(c.link);
    EXPECT_EQ(links.count(host), c.linkGoes ? 0u : 1u);
    links.erase(host);
    EXPECT_EQ(links, std::set<std::string>());
    if (!c.after.first.empty()) {
      const std::string bytes = ReadBytes(c.after.first);
      EXPECT_EQ(bytes.substr(bytes.size() - std::min(bytes.size(), c.after.second.size())),
                c.after.second);
    }
    EXPECT_EQ(fs::status(secret_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(host);
  }
}

#ifndef _WIN32
// The new file of a rebuild, and the rest of an interface file once its top entry is gone,
// take the replaced file's permission bits, not those a new file gets.
TEST_F(LinksTest, AReplacedFileKeepsItsMode) {
  umask(022);
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}}) {
    SCOPED_TRACE(mode);
    const std::string bank = "C:\\Data\\Mode" + std::to_string(mode);
    const std::string box = "C:\\Box\\mode" + std::to_string(mode) + ".POF";
    WriteBytes(bank, "A=1\r\nB=2\r\n");
    WriteBytes(box, kHeader + "one\r\n" + kHeader + "two\r\n");
    ASSERT_EQ(chmod(Platform::HostPath(bank).c_str(), mode), 0);
    ASSERT_EQ(chmod(Platform::HostPath(box).c_str(), mode), 0);

    ASSERT_TRUE(Write(bank, "A", "a value that does not fit"));
    std::string path = box;
    ASSERT_TRUE(File::RemoveTopEntry(path));

    for (const std::string& file : {bank, box}) {
      struct stat st;
      ASSERT_EQ(stat(Platform::HostPath(file).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, mode) << file;
    }
    EXPECT_EQ(ReadBytes(bank), "B=2\r\nA=a value that does not fit\r\n");
    EXPECT_EQ(ReadBytes(box), kHeader + "two\r\n");
  }
}
#endif

}  // namespace
