// The interface spy driven by the messages a user's mouse makes and by the timer, on real
// interface files.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "win32_fixture.h"

namespace {

constexpr char kFile[] = "C:\\ZAV\\Wrenview.interface.POF";

class Win32SpyTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    AddRootEntry("Wrenview interface", kFile);
    WriteBytes(kFile, "");
    Start();
    list = Find("lInterfaces");
  }
  void ClickItem(int row) {
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    Click(list, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  }
  int Count() const { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
  std::string Item(int row) const {
    char text[256] = {};
    SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Runs the window's messages for up to `milliseconds` or until `done` says so.
  template <typename Done>
  static bool PumpUntil(Done done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > milliseconds) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      Platform::ProcessPendingEvents();
    }
    return true;
  }

  HWND list = nullptr;
};

TEST_F(Win32SpyTest, AClickedEmptyFileShowsSizeTimeAndEmpty) {
  ASSERT_EQ(Count(), 1);
  Click(Find("cContens"));
  ClickItem(0);
  EXPECT_EQ(Text("lSize"), "0");
  EXPECT_EQ(Text("lModified"), Platform::GeneralDateTime(Platform::Stat(kFile).modified));
  EXPECT_EQ(Text("tContens"), "[Empty]");
}

TEST_F(Win32SpyTest, ClickingTheSelectedItemAgainShowsTheFileAnew) {
  const std::string entry = "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\nHello\r\n";
  Click(Find("cContens"));
  ClickItem(0);
  WriteBytes(kFile, entry);
  ClickItem(0);
  EXPECT_EQ(Text("lSize"), std::to_string(entry.size()));
  EXPECT_EQ(Text("tContens"), "Hello\r\n");
  EXPECT_EQ(ReadBytes(kFile), entry);  // the spy only reads
}

TEST_F(Win32SpyTest, RefreshListsTheInterfaceFilesNowNamed) {
  AddRootEntry("Mendra Interface", "C:\\ZAV\\Mendra.interface.POF");
  AddRootEntry("ZAVC PO Input", "C:\\ZAV\\PO.POF");
  MoveStampOn(kRoot);
  Click(Find("lRefresh1"));
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Item(0), "Wrenview interface");
  EXPECT_EQ(Item(1), "Mendra Interface");
}

// The list and the contents show the characters that every ZAV program shows for the bytes, the
// five that Windows-1252 leaves undefined included, whatever the machine's ANSI code page; the
// item asks for the file with the key's own bytes.
TEST_F(Win32SpyTest, TheFilesCharactersAreShownAsEveryProgramShowsThem) {
  AddRootEntry("Z\xFCrich \x80\x81\x9D interface", "C:\\ZAV\\Zurich.POF");
  WriteBytes("C:\\ZAV\\Zurich.POF",
             "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\nGr\xFC\xDF"
             "e \x8D\x9F\r\n");
  MoveStampOn(kRoot);
  Click(Find("lRefresh1"));
  ASSERT_EQ(Count(), 2);
  wchar_t item[64] = {};
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::wstring(item), L"Z\u00FCrich \u20AC\x0081\x009D interface")
      << "ANSI code page " << GetACP();
  Click(Find("cContens"));
  ClickItem(1);
  wchar_t contents[64] = {};
  GetWindowTextW(Find("tContens"), contents, 64);
  EXPECT_EQ(std::wstring(contents), L"Gr\u00FC\u00DFe \x008D\u0178\r\n");
}

// A key that names a folder or a file that is not there shows nothing and changes nothing.
TEST_F(Win32SpyTest, AKeyNamingAFolderOrAMissingFileLeavesTheDisplay) {
  MakeFolder("C:\\ZAV\\Folder.POF");
  AddRootEntry("Folder interface", "C:\\ZAV\\Folder.POF");
  AddRootEntry("Missing interface", "C:\\ZAV\\Missing.POF");
  MoveStampOn(kRoot);
  Click(Find("lRefresh1"));
  Click(Find("cContens"));
  for (const int row : {1, 2}) {
    ClickItem(row);
    EXPECT_EQ(Text("lSize"), "0") << Item(row);
    EXPECT_EQ(Text("lModified"), "") << Item(row);
    EXPECT_EQ(Text("tContens"), "") << Item(row);
  }
  EXPECT_FALSE(HostExists("C:\\ZAV\\Missing.POF"));
}

// The real timer: it ticks at the pulse from its first tick on, and keeps its interval when
// the pulse is none a timer can take.
TEST_F(Win32SpyTest, TheTimerTicksAtThePulse) {
  EXPECT_EQ(window->TimerInterval(), 1000);
  ReplaceStatusValue("Pulse", "20");
  ASSERT_TRUE(PumpUntil([&] { return window->TimerInterval() == 20; }, 3000));
  ClickItem(0);
  WriteBytes(kFile, "0123456789");
  EXPECT_TRUE(PumpUntil([&] { return Text("lSize") == "10"; }, 1000));
  ReplaceStatusValue("Pulse", "-5");
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(window->TimerInterval(), 20);
}

}  // namespace
