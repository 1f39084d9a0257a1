/*
 * Picks the largest dialog font in which the window's texts still fit their layout boxes.
 * MakeDialogFont selects one candidate after another into a memory DC, and Measure reads text
 * sizes through that same DC, so TextsFit judges whichever font is selected at the moment. No
 * control has to exist yet.
 */
#include "window/win32/dialog_font.h"

#include <algorithm>
#include <string>

#include "zav/host.h"
#include "window/layout.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

// Room a text box, a check box or a bordered label needs beside its text, in pixels at 96
// dots per inch.
constexpr int kTextBoxMargins = 8;
constexpr int kCheckBoxGlyph = 18;
constexpr int kBorder = 4;
// A late moment of the year with two-digit fields everywhere: the widest modification time.
constexpr int64_t kWidestMoment = 1798498738;

HFONT MakeFont(int pixels) {
  // A negative height asks for the height of the characters; a positive one would include the
  // internal leading and give smaller letters.
  return CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "MS Shell Dlg");
}

class Measure {
 public:
  Measure(HDC dc, int dpi) : dc_(dc), dpi_(dpi) {}
  // A twip is 1/1440 inch, so 15 twips make one pixel at 96 dots per inch.
  int Px(int twips) const { return MulDiv(twips, dpi_, 1440); }
  int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  int Width(const std::string& text) const {
    SIZE size = {};
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int WrappedHeight(const char* text, int width) const {
    RECT box = {0, 0, width, 0};
    // DT_CALCRECT draws nothing; it sets the bottom of the box to the height of the wrapped text.
    DrawTextA(dc_, text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return box.bottom;
  }
  // A label sized to its text ends before the control to its right.
  bool EndsBefore(const char* text, const Layout::Box& own, const Layout::Box& next) const {
    return Width(text) <= Px(next.left - own.left) - 2;
  }
  bool FitsBox(const char* text, const Layout::Box& box, int besides) const {
    return Width(text) + Scaled(besides) <= Px(box.width);
  }

 private:
  HDC dc_;
  int dpi_;
};

int WidestPulseText(const Measure& m) {
  int widest = 0;
  for (const int32_t value : {1, 2, 9, 10, 99, 100, 999, 1000, 1001, 1999, 9999, 10000}) {
    // The dereference holds because 0 is not among the values. 1000 and 1001 stand on either side
    // of the change from Hz to mHz.
    widest = std::max(widest, m.Width(*PulseText(value)));
  }
  return std::max(widest, m.Width(kPulseOutOfRange));
}

// The literals here repeat the texts that BuildPulseFrame and BuildSpyFrame give the controls; a
// text changed there must be changed here too, or the wrong width is measured.
bool TextsFit(const Measure& m) {
  using namespace Layout;
  const bool labels = m.EndsBefore("Fast reaction", kFastLabel, kSuspendLabel) &&
                      m.EndsBefore("Size:", kSizeLabel, kSize) &&
                      m.EndsBefore("Modified:", kModifiedLabel, kModified) &&
                      m.Px(kSuspendLabel.left) + m.Width("Suspend") <= m.Px(kPulseFrame.width) - 2;
  const bool boxes = m.FitsBox("Extreme", kExtreme, kCheckBoxGlyph) &&
                     m.FitsBox("View contens", kViewContents, kCheckBoxGlyph) &&
                     m.FitsBox("Refresh", kPulseRefresh, kBorder);
  const bool texts =
      WidestPulseText(m) + m.Scaled(kTextBoxMargins) <= m.Px(kPulseText.width) &&
      m.WrappedHeight(kExplanationText, m.Px(kExplanation.width)) <= m.Px(kExplanation.height) &&
      m.Px(kModified.left) + m.Width(Platform::GeneralDateTime(kWidestMoment)) <=
          m.Px(kSpyFrame.width) - 2;
  return labels && boxes && texts;
}

}  // namespace

HFONT MakeDialogFont(int dpi) {
  HDC dc = CreateCompatibleDC(nullptr);
  const Measure measure(dc, dpi);
  HFONT font = nullptr;
  // At 144 dots per inch the sizes run from 17 down to 11 pixels. When none fits, the smallest one
  // stays in use.
  for (int pixels = measure.Scaled(11); pixels >= measure.Scaled(7); --pixels) {
    if (font != nullptr) DeleteObject(font);
    font = MakeFont(pixels);
    SelectObject(dc, font);
    if (TextsFit(measure)) break;
  }
  // Deleting the DC leaves the font alive; it belongs to the caller, who must delete it.
  DeleteDC(dc);
  return font;
}

}  // namespace Wrenview
