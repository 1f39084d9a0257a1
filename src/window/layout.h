#pragma once

// Where every control stands, in twips (1440 to the inch): the frames relative to the window's
// client area, everything else relative to its frame. A width or height of 0 means "sized to
// its text". At 96 dots per inch a pixel is 15 twips.

namespace Wrenview::Layout {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

inline constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

inline constexpr Box kWindow{0, 0, 9030, 3135};

// "ZAV Pulse control"
inline constexpr Box kPulseFrame{120, 120, 4455, 2895};
inline constexpr Box kSlider{240, 360, 4095, 615};
inline constexpr Box kFastLabel{240, 960, 0, 0};
inline constexpr Box kSuspendLabel{3720, 960, 0, 0};
inline constexpr Box kPulseRefresh{3000, 1200, 1215, 255};
inline constexpr Box kPulseText{360, 1560, 2055, 285};
inline constexpr Box kExtreme{2520, 1560, 1335, 255};
inline constexpr Box kExplanation{360, 1920, 3855, 855};

// "Application interface spy"
inline constexpr Box kSpyFrame{4680, 120, 4215, 2895};
inline constexpr Box kInterfaces{120, 240, 3975, 840};
inline constexpr Box kSizeLabel{240, 1200, 0, 0};
inline constexpr Box kSize{960, 1200, 0, 0};
inline constexpr Box kModifiedLabel{240, 1440, 0, 0};
inline constexpr Box kModified{960, 1440, 0, 0};
inline constexpr Box kSpyRefresh{2760, 1200, 1215, 255};
inline constexpr Box kViewContents{120, 1920, 1815, 255};
inline constexpr Box kContents{120, 2160, 3975, 615};

}  // namespace Wrenview::Layout
