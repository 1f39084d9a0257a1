// The Win32 window as it appears and as it starts and ends: every control found by its name,
// of its kind, at its place, with its caption; the registration, the hooks and the close.

#include <gtest/gtest.h>

#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "win32_fixture.h"

namespace {

std::string ClassOf(HWND control) {
  char name[64] = {};
  GetClassNameA(control, name, sizeof name);
  return name;
}

TEST_F(Win32WindowTest, IsAFixedWindowWithoutMaximizeButton) {
  Start();
  const LONG_PTR style = GetWindowLongPtrA(window->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT client;
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.right, 602);  // 9030 x 3135 twips at 96 dots per inch
  EXPECT_EQ(client.bottom, 209);
  EXPECT_NE(SendMessageA(window->Handle(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageA(window->Handle(), WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(Find("Window"), window->Handle());
}

// Design places in twips, divided by 15 at 96 dots per inch: frames in the window, the rest
// in their frame.
TEST_F(Win32WindowTest, ControlsStandAtTheirPlacesAsTheirKind) {
  Start();
  const struct {
    const char* name;
    const char* frame;
    const char* kind;
    RECT place;
  } cases[] = {
      {"fPulse", nullptr, "Button", {8, 8, 305, 201}},
      {"Frame1", nullptr, "Button", {312, 8, 593, 201}},
      {"sPulse", "fPulse", TRACKBAR_CLASSA, {16, 24, 289, 65}},
      {"lRefresh0", "fPulse", "Static", {200, 80, 281, 97}},
      {"tPulse", "fPulse", "Edit", {24, 104, 161, 123}},
      {"cExtreme", "fPulse", "Button", {168, 104, 257, 121}},
      {"Label3", "fPulse", "Static", {24, 128, 281, 185}},
      {"lInterfaces", "Frame1", "ListBox", {8, 16, 273, 72}},
      {"lRefresh1", "Frame1", "Static", {184, 80, 265, 97}},
      {"cContens", "Frame1", "Button", {8, 128, 129, 145}},
      {"tContens", "Frame1", "Edit", {8, 144, 273, 185}},
  };
  for (const auto& c : cases) {
    HWND control = Find(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_STRCASEEQ(ClassOf(control).c_str(), c.kind) << c.name;
    RECT place = Place(control);
    if (c.frame != nullptr)
      OffsetRect(&place, -Place(Find(c.frame)).left, -Place(Find(c.frame)).top);
    EXPECT_EQ(place.left, c.place.left) << c.name;
    EXPECT_EQ(place.top, c.place.top) << c.name;
    EXPECT_EQ(place.right, c.place.right) << c.name;
    EXPECT_EQ(place.bottom, c.place.bottom) << c.name;
    if (c.name != std::string("sPulse")) {  // a trackbar shows no text
      EXPECT_NE(SendMessageA(control, WM_GETFONT, 0, 0), 0) << c.name;
    }
  }
  const struct {
    const char* name;
    const char* frame;
    LONG left, top;
  } sizedToText[] = {{"Label1", "fPulse", 16, 64}, {"Label2", "fPulse", 248, 64},
                     {"Label4", "Frame1", 16, 80}, {"lSize", "Frame1", 64, 80},
                     {"Label5", "Frame1", 16, 96}, {"lModified", "Frame1", 64, 96}};
  for (const auto& c : sizedToText) {
    ASSERT_NE(Find(c.name), nullptr) << c.name;
    EXPECT_EQ(Place(Find(c.name)).left - Place(Find(c.frame)).left, c.left) << c.name;
    EXPECT_EQ(Place(Find(c.name)).top - Place(Find(c.frame)).top, c.top) << c.name;
  }
}

TEST_F(Win32WindowTest, ControlsCarryTheirCaptionsAndLooks) {
  Start();
  EXPECT_EQ(Text("fPulse"), "ZAV Pulse control");
  EXPECT_EQ(Text("Frame1"), "Application interface spy");
  EXPECT_EQ(Text("Label1"), "Fast reaction");
  EXPECT_EQ(Text("Label2"), "Suspend");
  EXPECT_EQ(Text("Label3"), Wrenview::kExplanationText);
  EXPECT_EQ(Text("Label4"), "Size:");
  EXPECT_EQ(Text("Label5"), "Modified:");
  EXPECT_EQ(Text("lSize"), "0");
  EXPECT_EQ(Text("lModified"), "");
  EXPECT_EQ(Text("lRefresh0"), "Refresh");
  EXPECT_EQ(Text("lRefresh1"), "Refresh");
  EXPECT_EQ(Text("cExtreme"), "Extreme");
  EXPECT_EQ(Text("cContens"), "View contens");
  EXPECT_FALSE(Checked("cContens"));
  const LONG_PTR contents = GetWindowLongPtrA(Find("tContens"), GWL_STYLE);
  EXPECT_TRUE(contents & ES_MULTILINE);
  EXPECT_TRUE(contents & ES_READONLY);
  EXPECT_TRUE(contents & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongPtrA(Find("lRefresh0"), GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongPtrA(Find("Label2"), GWL_STYLE) & SS_RIGHT);
}

// Every text inside the room it has, in the font the window chose.
TEST_F(Win32WindowTest, EveryTextFitsItsRoom) {
  Start();
  const auto textEnd = [&](const char* name) {
    HWND label = Find(name);
    HDC dc = GetDC(label);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE size;
    const std::string text = Text(name);
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(label, dc);
    return Place(label).left + size.cx;
  };
  EXPECT_LT(textEnd("Label1"), Place(Find("Label2")).left);
  EXPECT_LE(textEnd("Label2"), Place(Find("fPulse")).right);
  EXPECT_LT(textEnd("Label4"), Place(Find("lSize")).left);
  EXPECT_LT(textEnd("Label5"), Place(Find("lModified")).left);
  HWND explanation = Find("Label3");
  HDC dc = GetDC(explanation);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(explanation, WM_GETFONT, 0, 0)));
  RECT room;
  GetClientRect(explanation, &room);
  RECT needed = {0, 0, room.right, 0};
  DrawTextA(dc, Wrenview::kExplanationText, -1, &needed, DT_CALCRECT | DT_WORDBREAK);
  ReleaseDC(explanation, dc);
  EXPECT_LE(needed.bottom, room.bottom);
}

TEST_F(Win32WindowTest, StartRegistersTheProgramWithItsInformation) {
  Start();
  char caption[64] = {};
  GetWindowTextA(window->Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Wrenview v100");
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_EQ(StatusValue("Wrenview running"), "Yes");
  EXPECT_EQ(StatusValue("Wrenview Author"), Wrenview::kAuthorCredit);
  EXPECT_EQ(StatusValue("Wrenview ID"), "Wrenview v100");
  EXPECT_EQ(ended, 0);
}

// Closing the window and the end of the Windows session both leave "No" and end the program.
TEST_F(Win32WindowTest, ClosingOrTheSessionsEndLeavesTheProgramNotRunning) {
  for (const UINT message : {WM_CLOSE, WM_ENDSESSION}) {
    Start();
    ended = 0;
    SendMessageA(window->Handle(), message, TRUE, 0);
    EXPECT_EQ(StatusValue("Wrenview running"), "No") << message;
    EXPECT_EQ(ended, 1) << message;
    window.reset();
  }
}

// A STATUS databank in a folder that is not there cannot be written: the window still comes
// up, says so on the error stream as the Linux window does, and makes no file elsewhere.
TEST_F(Win32WindowTest, AStatusDatabankThatCannotBeWrittenStillBringsTheWindowUp) {
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 1);  // waits pass quickly
  AddRootEntry("STATUS", "C:\\Missing\\STATUS");
  ::testing::internal::CaptureStderr();
  Start();
  const std::string said = ::testing::internal::GetCapturedStderr();
  char caption[64] = {};
  GetWindowTextA(window->Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Wrenview v100");
  EXPECT_NE(said.find("Could not register [Wrenview]"), std::string::npos) << said;
  EXPECT_FALSE(HostExists("C:\\Missing\\STATUS"));
}

// The message box is found and answered from inside its own modal loop.
void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = FindWindowA("#32770", "ZAV STATUS subsystem");
  if (box != nullptr) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Win32WindowTest, ModulesCanProcessEventsAndShowAMessage) {
  Start();
  ReplaceStatusValue("Pulse", "250");
  PostMessageA(window->Handle(), WM_TIMER, Wrenview::Win32Window::kTimerSpy, 0);
  Platform::ProcessPendingEvents();
  EXPECT_EQ(window->TimerInterval(), 250);  // the posted tick ran

  SetTimer(nullptr, 0, 200, AnswerMessageBox);
  const DWORD before = GetTickCount();
  Platform::ShowMessage("ZAV STATUS subsystem", "Too big.\r\n\r\nPress OK to begin.");
  EXPECT_LT(GetTickCount() - before, 10000u);  // answered, not timed out
}

}  // namespace
