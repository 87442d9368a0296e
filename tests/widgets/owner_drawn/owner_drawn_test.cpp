/*
 * Tests for the owner-drawn check box and option button. Each control renders itself into an image
 * read through picture(), and the tests compare that image pixel by pixel with frames of the mark
 * strips and with where the caption's ink falls. They also drive the controls with real clicks,
 * key presses and focus changes, and check the value, the Change, Click and KeyDown signals, and
 * exclusive option groups that span several frames. Every control is placed at 120 by 20 in one
 * fixed font, so positions can be computed from the font metrics.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "widgets/owner_drawn/mark_strips.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::widgets {
namespace {

// 10 points: 8 whole pixels a character at 96 dpi, so a caption's ink is as wide wherever it is
// placed.
QFont fixedFont() { return QFont(QStringLiteral("Liberation Mono"), 10); }

// Creates a control of any owner-drawn or Qt widget type inside parent, using the fixed font and a
// 120 by 20 box at height y. The parent owns the control.
template <typename Control>
Control* placed(QWidget* parent, int y = 0) {
  auto* c = new Control(parent);
  c->setFont(fixedFont());
  c->setGeometry(0, y, 120, 20);
  return c;
}

// The mark sits at the left edge, starting 4 pixels down in the 20-pixel box.
QImage markOf(const OwnerDrawnMark& c) { return c.picture().copy(0, 4, kMarkSize, kMarkSize); }

// The strip holds its frames side by side, each kMarkSize wide, so frame n starts at n *
// kMarkSize. The frame is drawn over back, so transparent pixels compare as the white behind the
// mark.
QImage stripFrame(const QImage& strip, int frame, QRgb back) {
  QImage out(kMarkSize, kMarkSize, QImage::Format_ARGB32);
  out.fill(back);
  QPainter p(&out);
  p.drawImage(0, 0, strip, frame * kMarkSize, 0, kMarkSize, kMarkSize);
  return out;
}

TEST(OwnerDrawnMark, FrameByEnabledAndValueForBothControls) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  auto* option = placed<owOptionButton>(&form, 30);
  struct Case {
    bool enabled;
    int value;
    int frame;
  };
  // Frames for each case: enabled with value 0, 1 or 2 gives frames 0, 3 and 5. Disabled with
  // value 0 gives frame 2. A disabled control with value 1 or 2 gives frame 5, the same frame as
  // an enabled grayed box.
  const Case cases[] = {{true, 0, 0}, {true, 1, 3}, {true, 2, 5},
                        {false, 0, 2}, {false, 1, 5}, {false, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " value " << c.value);
    check->setEnabledValue(c.enabled);
    check->setValue(c.value);
    EXPECT_EQ(markOf(*check), stripFrame(CheckMarkStrip(), c.frame, qRgb(255, 255, 255)));
    if (c.value == 2) continue;  // option buttons hold 0 or 1
    option->setEnabledValue(c.enabled);
    option->setValue(c.value);
    EXPECT_EQ(markOf(*option), stripFrame(OptionMarkStrip(), c.frame, qRgb(255, 255, 255)));
  }
}

// Columns holding caption ink (darker than the background).
std::pair<int, int> inkColumns(const QImage& image) {
  // Scans the columns to the right of the mark. A column counts as soon as one of its pixels has
  // red below 128, and the scan of that column then stops. If no column has ink, the result is -1,
  // -1.
  int first = -1, last = -1;
  for (int x = kMarkSize; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qRed(image.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST(OwnerDrawnMark, CaptionBoxForTheThreeAlignments) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  check->setCaption(QStringLiteral("Abc"));
  const auto [leftFirst, leftLast] = inkColumns(check->picture());
  // Left alignment starts the ink within two pixels of kCaptionLeft, which leaves room for the
  // glyph's side bearing.
  EXPECT_GE(leftFirst, OwnerDrawnMark::kCaptionLeft);
  EXPECT_LE(leftFirst, OwnerDrawnMark::kCaptionLeft + 2);
  check->setAlignment(1);
  const auto [rightFirst, rightLast] = inkColumns(check->picture());
  // Alignment 1 is right: the ink ends at column 117 or later of the 120, and it is exactly as
  // wide as the left-aligned ink.
  EXPECT_GE(rightLast, 117);
  EXPECT_EQ(rightLast - rightFirst, leftLast - leftFirst);
  check->setAlignment(2);
  const auto [midFirst, midLast] = inkColumns(check->picture());
  // Alignment 2 centres the ink between column 20 and the last column, 119, to within two pixels.
  EXPECT_NEAR((midFirst + midLast) / 2.0, (20 + 119) / 2.0, 2.0);
  // The grey caption of a disabled control.
  check->setEnabledValue(false);
  bool grey = false;
  for (int x = midFirst; x <= midLast; ++x)
    for (int y = 0; y < 20; ++y) grey |= check->picture().pixel(x, y) == qRgb(0xAC, 0xA8, 0x99);
  EXPECT_TRUE(grey);
}

TEST(OwnerDrawnMark, FocusRectangleAroundTheCaption) {
  // Both the opaque style (1) and the transparent style (0) must draw the rectangle with opaque
  // dots.
  for (int backStyle : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "BackStyle " << backStyle);
    QWidget form;
    auto* check = placed<owCheck>(&form);
    auto* other = placed<QLineEdit>(&form, 40);
    form.show();
    other->setFocus();
    check->setCaption(QStringLiteral("Abc"));
    check->setBackStyle(backStyle);
    const QImage before = check->picture();
    check->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(check->hasFocus());
    const QImage after = check->picture();
    const int hA = QFontMetrics(fixedFont()).height();
    // The caption box is centred vertically, and r is its rounded top gap. For a font height of
    // 17, (20 - 17) / 2 is 1.5, which rounds to 2, so the top line of the rectangle is row 1.
    const int r = int(std::nearbyint((20 - hA) / 2.0));
    const int top = r - 1;
    const int x = (17 + top) % 2 ? 18 : 17;  // a dotted pixel of the top line
    EXPECT_NE(after.pixel(x, top), before.pixel(x, top));
    EXPECT_EQ(qAlpha(after.pixel(x, top)), 255) << "the dots show on a transparent control too";
    // The pixel at 100, 10 lies outside the rectangle and must not change.
    EXPECT_EQ(after.pixel(100, 10), before.pixel(100, 10));
    check->Refresh();
    EXPECT_EQ(check->picture(), after) << "a redraw while focused draws the same rectangle";
    other->setFocus();
    QApplication::processEvents();
    // Losing focus must restore exactly the picture from before.
    EXPECT_EQ(check->picture(), before);
  }
}

TEST(OwnerDrawnMark, FocusRectangleEndsAfterTheCaptionAsShown) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  auto* other = placed<QLineEdit>(&form, 40);
  form.show();
  other->setFocus();
  check->setCaption(QStringLiteral("W&&W"));  // shows "W&W"
  const QImage before = check->picture();
  check->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(check->hasFocus());
  const QFontMetrics metrics(fixedFont());
  // The right edge is the advance of the shown text plus 23, rounded, minus 1. At 8 pixels a
  // character, "W&W" gives 24 + 23 - 1 = 46. Measuring the four characters of the raw caption
  // would put the edge further right.
  const int right = int(std::nearbyint(metrics.horizontalAdvance(QStringLiteral("W&W")) + 23)) - 1;
  const int r = int(std::nearbyint((20 - metrics.height()) / 2.0));
  bool edge = false, beyond = false;
  for (int y = r; y < r + metrics.height(); ++y) {
    edge |= check->picture().pixel(right, y) != before.pixel(right, y);
    beyond |= check->picture().pixel(right + 2, y) != before.pixel(right + 2, y);
  }
  EXPECT_TRUE(edge);
  // Two columns past the edge nothing changes, so the rectangle does not span the raw caption.
  EXPECT_FALSE(beyond);
}

TEST(OwnerDrawnMark, TransparentBackStyleShowsTheContainer) {
  QWidget form;
  form.setAutoFillBackground(true);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, Qt::red);
  form.setPalette(palette);
  form.resize(200, 40);
  auto* check = placed<owCheck>(&form);
  check->setValue(1);
  // Value 1 selects frame 3, whose top-left pixel is expected unchanged at 0, 4 even though the
  // container is red.
  check->setBackStyle(0);
  const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(100, 2), qRgb(255, 0, 0)) << "BackColor pixels show the container";
  EXPECT_EQ(shot.pixel(0, 4), CheckMarkStrip().pixel(3 * kMarkSize, 0)) << "the mark does not";
}

TEST(OwnerDrawnMark, UnRefreshControlKeepsTheOldPicture) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  check->setCaption(QStringLiteral("Old"));
  const QImage old = check->picture();
  // While this is set, caption changes are stored but not drawn. Clearing it redraws the control.
  check->setUnRefreshControl(true);
  check->setCaption(QStringLiteral("New caption"));
  EXPECT_EQ(check->picture(), old);
  EXPECT_EQ(check->Caption(), QStringLiteral("New caption"));
  check->setUnRefreshControl(false);
  EXPECT_NE(check->picture(), old);

  // Kept before the picture was ever painted or asked for, it is still the one of "Old".
  auto* unasked = placed<owCheck>(&form);
  unasked->setCaption(QStringLiteral("Old"));
  unasked->setUnRefreshControl(true);
  unasked->setCaption(QStringLiteral("New caption"));
  EXPECT_EQ(unasked->picture(), old);
}

TEST(OwnerDrawnMark, SystemColourReadsBackAsRgb) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  // 0x8000000F is passed as a system colour. BackColor reads it back as the palette's button
  // colour in plain RGB, with red in the low byte.
  check->setBackColor(0x8000000F);  // button face
  const QRgb face = check->palette().color(QPalette::Button).rgb();
  EXPECT_EQ(check->BackColor(), OleColor(qRed(face)) | OleColor(qGreen(face)) << 8 |
                                    OleColor(qBlue(face)) << 16);
  // A plain colour is kept as given. 0xFF is red in that byte order.
  check->setForeColor(0x000000FF);
  EXPECT_EQ(check->ForeColor(), 0x0000FFu);
}

TEST(owCheckClicks, GrayedStaysGrayedAndStillReports) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  check->setValue(2);
  QSignalSpy change(check, &owCheck::Change), click(check, &owCheck::Click);
  // The click lands at x 60, on the caption. The grayed box stays at 2 but still raises Change
  // with 2 and raises Click once.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_EQ(check->Value(), 2);
  ASSERT_EQ(change.count(), 1);
  EXPECT_EQ(change.at(0).at(0).toInt(), 2);
  EXPECT_EQ(click.count(), 1);
  check->setValue(1);
  // A click on the mark of a checked box clears it to 0, and that is the second Change.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(check->Value(), 0);
  EXPECT_EQ(change.at(1).at(0).toInt(), 0);
}

TEST(owCheckClicks, DisabledClickDoesNothing) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  auto* option = placed<owOptionButton>(&form, 30);
  check->setEnabledValue(false);
  option->setEnabledValue(false);
  QSignalSpy change(check, &owCheck::Change), click(check, &owCheck::Click),
      optionClick(option, &owOptionButton::Click);
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(check->Value(), 0);
  EXPECT_EQ(option->Value(), 0);
  // A disabled control changes no value and raises none of the three signals.
  EXPECT_EQ(change.count() + click.count() + optionClick.count(), 0);
}

TEST(owOptionGroups, SameGroupInTwoFramesIsExclusiveAndOthersAreNot) {
  QWidget form;
  auto* frameA = new QGroupBox(&form);
  auto* frameB = new QGroupBox(&form);
  frameB->move(0, 100);
  auto* a = placed<owOptionButton>(frameA);
  auto* b = placed<owOptionButton>(frameB);
  auto* c = placed<owOptionButton>(frameA, 30);
  // a and b share group 3 even though they sit in different frames. c, in group 4, sits beside a
  // in frame A.
  a->setGroup(3);
  b->setGroup(3);
  c->setGroup(4);
  c->setValue(1);
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(a->Value(), 1);
  QSignalSpy aClick(a, &owOptionButton::Click), bClick(b, &owOptionButton::Click);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(b->Value(), 1);
  EXPECT_EQ(a->Value(), 0);
  EXPECT_EQ(c->Value(), 1) << "group 4 is not touched";
  EXPECT_EQ(aClick.count(), 0) << "cleared silently";
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(bClick.count(), 2) << "selecting a selected button clicks again";
  EXPECT_EQ(b->Value(), 1);
  // Setting the value to 1 from code also clears the other button in the group.
  a->setValue(1);
  EXPECT_EQ(b->Value(), 0);
  EXPECT_EQ(aClick.count(), 0) << "Value = 1 from code raises nothing";
}

TEST(owOptionGroups, NewButtonTakesItsContainersGroupOrTheLowestFree) {
  QWidget form;
  auto* frameA = new QGroupBox(&form);
  auto* frameB = new QGroupBox(&form);
  auto* first = new owOptionButton(frameA);
  // The first option button in an empty frame starts in group 0.
  EXPECT_EQ(first->Group(), 0);
  first->setGroup(5);
  auto* sibling = new owOptionButton(frameA);
  // A button created later in the same frame takes that frame's group, 5.
  EXPECT_EQ(sibling->Group(), 5);
  auto* elsewhere = new owOptionButton(frameB);
  EXPECT_EQ(elsewhere->Group(), 0);
  // This button is created without a parent and then moved onto the form, which holds no option
  // button of its own. Groups 0 and 5 are in use, so it takes 1.
  auto* third = new owOptionButton;
  third->setParent(&form);
  EXPECT_EQ(third->Group(), 1);
}

TEST(OwnerDrawnKeys, SpaceActsAndArrowsMoveTheFocusAfterKeyDown) {
  QWidget form;
  auto* check = placed<owCheck>(&form);
  auto* next = placed<QLineEdit>(&form, 40);
  form.show();
  check->setFocus();
  QApplication::processEvents();
  QSignalSpy keyDown(check, &owCheck::KeyDown), change(check, &owCheck::Change),
      click(check, &owCheck::Click), clicked(check, &QAbstractButton::clicked);
  // Space turns 0 into 1 and raises Change, Click and QAbstractButton's clicked once each.
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_EQ(check->Value(), 1);
  EXPECT_EQ(change.count(), 1);
  EXPECT_EQ(click.count(), 1);
  EXPECT_EQ(clicked.count(), 1) << "forms listening to clicked hear the space bar";
  // The right arrow is the second KeyDown after the space, with code 39, and it moves the focus on
  // to the next control.
  QTest::keyClick(check, Qt::Key_Right);
  ASSERT_EQ(keyDown.count(), 2);
  EXPECT_EQ(keyDown.at(1).at(0).toInt(), 39);
  EXPECT_TRUE(next->hasFocus());
}

}  // namespace
}  // namespace cantivo::widgets
