// A databank, or a leftover in the temporary folder, that someone who can write the shared
// folder replaced by a symbolic link to a private file: `zav` names it and writes nothing
// through it, and the doctor says what the next program does with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "zav/zav_fixture.h"

namespace fs = std::filesystem;

namespace {

class ZavLinksTest : public ZavCliTest {
 protected:
  void SetUp() override {
    ZavCliTest::SetUp();
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a right that Windows users seldom have";
#endif
    MakeDemoDrive();
    secret_ = Scratch() / "secret";
    std::ofstream(secret_, std::ios::binary) << "Password=hunter2\r\n";
    fs::permissions(secret_, fs::perms::owner_read | fs::perms::owner_write);
  }

  void Plant(const std::string& path) const {
    fs::remove(Host(path));
    fs::create_symlink(secret_, Host(path));
  }

  fs::path secret_;
};

TEST_F(ZavLinksTest, WritesRefuseADatabankThatIsALinkAndNameIt) {
  const std::string bank = "C:\\ZAV\\STATUS";
  Plant(bank);
  const std::string said =
      bank + " (" + Host(bank) + "): is a symbolic link; refusing to write through it";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"set", bank, "Password", "mine"},
        std::vector<std::string>{"rm", bank, "Password"}}) {
    const Outcome outcome = Zav(arguments);
    EXPECT_EQ(outcome.status, 3) << arguments[0];
    EXPECT_NE(outcome.err.find(said), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(ReadBytes(bank), "Password=hunter2\r\n");  // reading still follows it
  EXPECT_TRUE(fs::is_symlink(Host(bank)));
}

TEST_F(ZavLinksTest, DoctorSaysALinkedSwapFileGoesWithoutReadingIt) {
  const std::string swap = "C:\\ZAV\\Temp\\MEB.ZAV.STATUS.TMP";
  MakeFolder("C:\\ZAV\\Temp");
  Plant(swap);
  const Outcome seen = Zav({"doctor"});
  EXPECT_EQ(seen.status, 1);
  EXPECT_NE(seen.out.find("PROBLEM\tswap file\t" + swap +
                          ": a symbolic link, of C:\\ZAV\\STATUS: "
                          "a write of its databank removes it: it is a symbolic link"),
            std::string::npos)
      << seen.out;

  const Outcome fixed = Zav({"doctor", "--fix"});
  EXPECT_NE(fixed.out.find("fixed\tswap file\t" + swap), std::string::npos) << fixed.out;
  EXPECT_FALSE(fs::is_symlink(Host(swap)));
  std::ifstream in(secret_, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "Password=hunter2\r\n");
}

}  // namespace
