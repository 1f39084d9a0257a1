// Building the window: controls at their places (the twips of layout.h turned into pixels at
// the screen's resolution), named as the handlers know them, in the system's dialog font, and
// the hooks that let the modules show a message box and process pending events.

#include "window/win32/win32_window.h"

#include "zav/host.h"
#include "window/layout.h"
#include "window/win32/control_names.h"
#include "window/win32/dialog_font.h"
#include "window/win32/icon.h"
#include "window/win32/wide_text.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

constexpr wchar_t kWindowClass[] = L"Wrenview";

// The process must be DPI aware before this runs, as main arranges; otherwise Windows reports 96
// whatever the screen's real resolution.
int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

void RegisterWindowClass() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;  // until the window knows its object
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

// Without a sizing border or a maximize box the user cannot resize the window, which suits
// controls placed once at fixed positions.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// SS_NOTIFY lets the label receive the mouse; a static control without it passes hits through to
// the window beneath.
constexpr DWORD kRefreshStyle = SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY | WS_BORDER;

}  // namespace

Win32Window::Win32Window(std::function<void()> endProgram)
    : endProgram_(std::move(endProgram)), dpi_(ScreenDpi()), font_(MakeDialogFont(dpi_)) {
  RegisterWindowClass();
  RECT client = {0, 0, MulDiv(Layout::kWindow.width, dpi_, 1440),
                 MulDiv(Layout::kWindow.height, dpi_, 1440)};
  AdjustWindowRectEx(&client, kWindowStyle, FALSE, 0);
  window_ =
      CreateWindowExW(0, kWindowClass, Wide(kLoadingCaption).c_str(), kWindowStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, client.right - client.left, client.bottom - client.top,
                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  NameControl(window_, "Window");
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
  icons_[0] = MakeWindowIcon(GetSystemMetrics(SM_CXICON));
  icons_[1] = MakeWindowIcon(GetSystemMetrics(SM_CXSMICON));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_[0]));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_[1]));
  BuildPulseFrame();
  BuildSpyFrame();
  InstallHooks();
  SetTimer(window_, kTimerSpy, static_cast<UINT>(timerInterval_), nullptr);  // ticks from now on
}

Win32Window::~Win32Window() {
  // The hooks go first: the message box hook holds this object's pointer and must not outlive it.
  Platform::SetPendingEventsHook({});
  Platform::SetMessageBoxHook({});
  // The window may already have been destroyed; then its timer and controls are gone too, and only
  // the icons and the font remain to be released.
  if (IsWindow(window_)) {
    KillTimer(window_, kTimerSpy);
    // DestroyWindow still sends messages to the window procedure; clearing the pointer first keeps
    // them from reaching an object that is being torn down.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // Icons and font are released only after the window and the controls that use them are gone.
  for (HICON icon : icons_) DestroyIcon(icon);
  DeleteObject(font_);
}

// A control at its place inside its frame (frame and control in twips), in the dialog font.
// A width of 0 leaves the size to FitToText.
HWND Win32Window::Make(const char* className, const char* name, const char* text, DWORD style,
                       int frameLeft, int frameTop, int left, int top, int width, int height,
                       DWORD extendedStyle) {
  const auto px = [this](int twips) { return MulDiv(twips, dpi_, 1440); };
  HWND control =
      CreateWindowExW(extendedStyle, Wide(className).c_str(), Wide(text).c_str(), kChild | style,
                      px(frameLeft + left), px(frameTop + top), px(width), px(height), window_,
                      nullptr, GetModuleHandleA(nullptr), nullptr);
  NameControl(control, name);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (width == 0) FitToText(control, text);
  return control;
}

void Win32Window::BuildPulseFrame() {
  const Layout::Box& f = Layout::kPulseFrame;
  const auto make = [&](const char* cls, const char* name, const char* text, DWORD style,
                        const Layout::Box& b, DWORD ex = 0) {
    return Make(cls, name, text, style, f.left, f.top, b.left, b.top, b.width, b.height, ex);
  };
  // The group box spans the whole frame, hence the box at 0, 0 in the frame's own coordinates.
  make("BUTTON", "fPulse", "ZAV Pulse control", BS_GROUPBOX, {0, 0, f.width, f.height});
  sPulse_ = make(TRACKBAR_CLASSA, "sPulse", "", TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP,
                 Layout::kSlider);
  // SetSliderRange works on sPulse_, so the slider must exist by now. Range and start position are
  // set before SliderProc is attached, which therefore sees neither message.
  SetSliderRange(RangeFor(false));
  SendMessageA(sPulse_, TBM_SETPOS, TRUE, 1);
  SetWindowSubclass(sPulse_, SliderProc, 0, reinterpret_cast<DWORD_PTR>(this));
  make("STATIC", "Label1", "Fast reaction", SS_LEFT, Layout::kFastLabel);
  make("STATIC", "Label2", "Suspend", SS_RIGHT, Layout::kSuspendLabel);
  lRefresh_[0] = make("STATIC", "lRefresh0", "Refresh", kRefreshStyle, Layout::kPulseRefresh);
  tPulse_ =
      make("EDIT", "tPulse", "", ES_AUTOHSCROLL | WS_TABSTOP, Layout::kPulseText, WS_EX_CLIENTEDGE);
  cExtreme_ = make("BUTTON", "cExtreme", "Extreme", BS_AUTOCHECKBOX | WS_TABSTOP, Layout::kExtreme);
  make("STATIC", "Label3", kExplanationText, SS_LEFT, Layout::kExplanation);
}

void Win32Window::BuildSpyFrame() {
  const Layout::Box& f = Layout::kSpyFrame;
  const auto make = [&](const char* cls, const char* name, const char* text, DWORD style,
                        const Layout::Box& b, DWORD ex = 0) {
    return Make(cls, name, text, style, f.left, f.top, b.left, b.top, b.width, b.height, ex);
  };
  make("BUTTON", "Frame1", "Application interface spy", BS_GROUPBOX, {0, 0, f.width, f.height});
  // LBS_NOTIFY makes the list report selections to its parent; LBS_NOINTEGRALHEIGHT keeps the
  // layout's height instead of shrinking the list to whole rows.
  lInterfaces_ = make("LISTBOX", "lInterfaces", "",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                      Layout::kInterfaces, WS_EX_CLIENTEDGE);
  make("STATIC", "Label4", "Size:", SS_LEFT, Layout::kSizeLabel);
  // SS_NOPREFIX shows an ampersand as it stands instead of underlining the next letter.
  lSize_ = make("STATIC", "lSize", "0", SS_LEFT | SS_NOPREFIX, Layout::kSize);
  make("STATIC", "Label5", "Modified:", SS_LEFT, Layout::kModifiedLabel);
  lModified_ = make("STATIC", "lModified", "", SS_LEFT | SS_NOPREFIX, Layout::kModified);
  lRefresh_[1] = make("STATIC", "lRefresh1", "Refresh", kRefreshStyle, Layout::kSpyRefresh);
  cContens_ = make("BUTTON", "cContens", "View contens", BS_AUTOCHECKBOX | WS_TABSTOP,
                   Layout::kViewContents);
  tContens_ = make("EDIT", "tContens", "",
                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                   Layout::kContents, WS_EX_CLIENTEDGE);
  // Both Refresh labels are hooked here, so BuildPulseFrame must have made the first one already.
  // The index serves as subclass id, by which RefreshProc can tell the two apart.
  for (int index = 0; index < 2; ++index) {
    SetWindowSubclass(lRefresh_[index], RefreshProc, static_cast<UINT_PTR>(index),
                      reinterpret_cast<DWORD_PTR>(this));
  }
}

// A label sized to its text: as wide and as high as the text is in the dialog font.
void Win32Window::FitToText(HWND label, const std::string& text) {
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size = {};
  const std::wstring shown = Wide(text);
  GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::InstallHooks() {
  // What is pending now: a message stamped later than the call (a timer that comes due while
  // the handlers run) ends the round, so that a quick pulse cannot keep it going for ever.
  Platform::SetPendingEventsHook([] {
    const DWORD start = GetTickCount();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {  // for the main loop, which ends on it
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
      if (static_cast<LONG>(message.time - start) > 0) break;
    }
  });
  Platform::SetMessageBoxHook([this](const std::string& title, const std::string& text) {
    MessageBoxW(window_, Wide(text).c_str(), Wide(title).c_str(), MB_OK | MB_ICONEXCLAMATION);
  });
}

}  // namespace Wrenview
