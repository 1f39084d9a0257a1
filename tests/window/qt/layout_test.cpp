// The window as it appears: every control under its name, of its kind, at its place, with its
// caption, and every text inside the room it has.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>

#include "qt_fixture.h"

namespace {

// Starts the real window and compares its flags, geometry, captions and timer with literal values,
// finding the controls by object name. Start() has to come first, because Find searches the
// children of a window that does not exist before it. A control's position counts from its
// parent's corner, not the window's. The last test depends on the fonts in use, since it measures
// the room the texts ask for.
TEST_F(QtWindowTest, IsAFixedWindowWithoutMaximizeButton) {
  Start();
  EXPECT_EQ(window->objectName(), "Window");
  // Equal minimum and maximum sizes are what stop the user resizing the window: 9030 / 15 = 602
  // and 3135 / 15 = 209.
  EXPECT_EQ(window->minimumSize(), QSize(602, 209));
  EXPECT_EQ(window->maximumSize(), QSize(602, 209));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window->windowIcon().isNull());
}

// Design places in twips, divided by 15: frames in the window, the rest in their frame.
TEST_F(QtWindowTest, ControlsStandAtTheirPlaces) {
  Start();
  // QRect takes x, y, width and height, not the far corner: fPulse starts at 8 and is 297 wide, so
  // it ends at 305, short of Frame1 at 312.
  const struct {
    const char* name;
    const char* parent;
    QRect place;
  } cases[] = {
      {"fPulse", "Window", {8, 8, 297, 193}},     {"Frame1", "Window", {312, 8, 281, 193}},
      {"sPulse", "fPulse", {16, 24, 273, 41}},    {"lRefresh0", "fPulse", {200, 80, 81, 17}},
      {"tPulse", "fPulse", {24, 104, 137, 19}},   {"cExtreme", "fPulse", {168, 104, 89, 17}},
      {"Label3", "fPulse", {24, 128, 257, 57}},   {"lInterfaces", "Frame1", {8, 16, 265, 56}},
      {"lRefresh1", "Frame1", {184, 80, 81, 17}}, {"cContens", "Frame1", {8, 128, 121, 17}},
      {"tContens", "Frame1", {8, 144, 265, 41}},
  };
  for (const auto& c : cases) {
    const QWidget* control = Find<QWidget>(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->parentWidget()->objectName(), c.parent) << c.name;
    EXPECT_EQ(control->geometry(), c.place) << c.name;
  }
  // These labels take their size from their text, and so from the font, which leaves only the top
  // left corner to compare.
  const struct {
    const char* name;
    QPoint place;
  } sizedToText[] = {{"Label1", {16, 64}}, {"Label2", {248, 64}}, {"Label4", {16, 80}},
                     {"lSize", {64, 80}},  {"Label5", {16, 96}},  {"lModified", {64, 96}}};
  for (const auto& c : sizedToText) {
    ASSERT_NE(Find<QLabel>(c.name), nullptr) << c.name;
    EXPECT_EQ(Find<QLabel>(c.name)->pos(), c.place) << c.name;
  }
}

TEST_F(QtWindowTest, ControlsAreOfTheirKindWithTheirCaptions) {
  Start();
  EXPECT_EQ(Find<QGroupBox>("fPulse")->title(), "ZAV Pulse control");
  EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), "Application interface spy");
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "Fast reaction");
  EXPECT_EQ(Find<QLabel>("Label2")->text(), "Suspend");
  EXPECT_TRUE(Find<QLabel>("Label2")->alignment() & Qt::AlignRight);
  EXPECT_EQ(Find<QLabel>("Label3")->text(),
            "ZAV has a system-wide refresh rate called ZAV pulse. A fast setting will take up "
            "more CPU durring idle-time, while a slower setting will make the system less "
            "prepared for a fast reaction to a request.");
  EXPECT_EQ(Find<QLabel>("Label4")->text(), "Size:");
  EXPECT_EQ(Find<QLabel>("Label5")->text(), "Modified:");
  EXPECT_EQ(Find<QLabel>("lSize")->text(), "0");
  EXPECT_EQ(Find<QLabel>("lModified")->text(), "");
  EXPECT_EQ(Find<QLabel>("lRefresh0")->text(), "Refresh");
  EXPECT_EQ(Find<QLabel>("lRefresh1")->text(), "Refresh");
  EXPECT_EQ(Find<QCheckBox>("cExtreme")->text(), "Extreme");
  EXPECT_EQ(Find<QCheckBox>("cContens")->text(), "View contens");
  EXPECT_FALSE(Find<QCheckBox>("cContens")->isChecked());
  EXPECT_NE(Find<QLineEdit>("tPulse"), nullptr);
  EXPECT_TRUE(Find<QTextEdit>("tContens")->isReadOnly());
  EXPECT_EQ(Find<QTextEdit>("tContens")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_NE(Find<QListWidget>("lInterfaces"), nullptr);
  ASSERT_NE(Find<QTimer>("timerSpy"), nullptr);
  EXPECT_TRUE(Find<QTimer>("timerSpy")->isActive());
}

TEST_F(QtWindowTest, EveryTextFitsItsRoom) {
  Start();
  // Gives the x where the text would end if it got all the width it asks for; width() would hide a
  // text that is cut short. The result counts from the label's parent, so compare it only with
  // siblings or with that parent's width.
  const auto endOf = [&](const char* name) {
    const QWidget* label = Find<QWidget>(name);
    return label->x() + label->sizeHint().width();
  };
  EXPECT_LT(endOf("Label1"), Find<QWidget>("Label2")->x());
  // Label2 starts at 248 in a frame 297 wide, so it may ask for at most 49 pixels.
  EXPECT_LE(endOf("Label2"), Find<QWidget>("fPulse")->width());
  EXPECT_LT(endOf("Label4"), Find<QWidget>("lSize")->x());
  EXPECT_LT(endOf("Label5"), Find<QWidget>("lModified")->x());
  const QLabel* explanation = Find<QLabel>("Label3");
  // Wrapped at the label's width of 257, the text may need no more than its 57 pixels of height.
  EXPECT_LE(explanation->heightForWidth(explanation->width()), explanation->height());
  for (const char* name : {"cExtreme", "cContens", "lRefresh0", "lRefresh1"}) {
    const QWidget* control = Find<QWidget>(name);
    EXPECT_LE(control->sizeHint().width(), control->width()) << name;
  }
  const QLineEdit* rate = Find<QLineEdit>("tPulse");
  // 999 and 1001 lie on either side of the text's switch from milliseconds to seconds. The result
  // of PulseText is dereferenced unchecked, so list only values that have a text. The field is 137
  // wide, so a text must stay under 133.
  for (const int32_t value : {1, 2, 999, 1001, 9999, 10000}) {
    EXPECT_LT(
        rate->fontMetrics().horizontalAdvance(QString::fromStdString(*Wrenview::PulseText(value))),
        rate->width() - 4)
        << value;
  }
}

}  // namespace
