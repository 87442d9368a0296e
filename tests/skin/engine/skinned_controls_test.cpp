/*
 * Grabs skinned controls and compares their pixels with the pictures that control_pictures builds
 * from the same skin bitmaps. It covers combo boxes, check boxes, option buttons, header items,
 * push-button fading, progress bars and line edits. Each test places children in the fixture
 * window and calls attach, which shows, skins and flushes events, before driving mouse and key
 * events. TearDown unskins the window and clears the folder, so the shared engine starts empty for
 * the next test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "skin/engine/skin_state.h"
#include "skin/engine/skinner.h"
#include "skin/painting/control_pictures.h"

namespace cantivo::skin {
namespace {

class SkinnedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    engine().setSkinFolder(QStringLiteral(CANTIVO_SHARE_DIR "/skins/default/pic/"));
    window.resize(400, 300);
  }
  void TearDown() override {
    engine().UnskinWindow(&window);
    engine().setSkinFolder(QString());
  }
  void attach() {
    window.show();
    engine().SkinAttach(&window);
    // Pending events are processed so the grabs below see the skinned look.
    QApplication::processEvents();
  }
  static SkinEngine& engine() { return SkinEngine::instance(); }
  // Converting to RGB32 makes comparisons independent of the grab's pixel format.
  static QImage grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  const SkinBitmaps& strips() const { return engine().bitmaps(); }
  QWidget window;
};

TEST_F(SkinnedControls, ComboBoxesFrameAndArrowCellByState) {
  auto* edit = new QComboBox(&window);
  edit->setEditable(true);
  edit->setGeometry(10, 10, 120, 21);
  auto* list = new QComboBox(&window);
  list->addItems({QStringLiteral("one"), QStringLiteral("two")});
  list->setGeometry(10, 50, 120, 21);
  attach();
  // Both combos are 120 x 21. The arrow cell is 18 x 19 at (101, 1), inside a one-pixel border
  // (120 - 1 - 18 = 101, 21 - 2 = 19), and (107, 9) is an arrow pixel in the enabled colour.
  for (QComboBox* box : {edit, list}) {
    SCOPED_TRACE(box->isEditable() ? "edit" : "list");
    QImage shot = grab(box);
    EXPECT_EQ(shot.pixel(0, 0), toQRgb(strips().SkinBorderColor));
    EXPECT_EQ(shot.pixel(107, 9), toQRgb(0x5F5519)) << "arrow";
    EXPECT_EQ(shot.copy(101, 1, 18, 19), ComboArrowCell(strips(), 21, kStateNormal, true));
    // Hover over the arrow cell lights it.
    QTest::mouseMove(box, QPoint(110, 10));
    EXPECT_EQ(SkinState::of(box)->OLDSTATE, kStateHot);
    EXPECT_EQ(grab(box).copy(101, 1, 18, 19), ComboArrowCell(strips(), 21, kStateHot, true));
  }
  // Over the edit field of an editable combo the cell stays normal.
  SkinState::of(edit)->OLDSTATE = kStateHot;
  QMouseEvent overEdit(QEvent::MouseMove, QPointF(40, 10), edit->mapToGlobal(QPointF(40, 10)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &overEdit);
  EXPECT_EQ(SkinState::of(edit)->OLDSTATE, kStateNormal);

  list->setEnabled(false);
  // Disabled, the border takes the disabled border colour and the arrow takes the disabled colour
  // from the combo strip.
  EXPECT_EQ(grab(list).pixel(0, 0), toQRgb(strips().SkinDisabledBorderColor));
  EXPECT_EQ(grab(list).pixel(107, 9), toQRgb(0xACA584));
  list->setEnabled(true);

  // An open list draws the cell pressed, whatever was asked.
  list->showPopup();
  // With the list open, a state forced to hot still draws the cell pressed.
  SkinState::of(list)->OLDSTATE = kStateHot;
  EXPECT_EQ(grab(list).copy(101, 1, 18, 19), ComboArrowCell(strips(), 21, kStatePressed, true));
  list->hidePopup();
}

TEST_F(SkinnedControls, CheckBoxMarkAtRoundedCentreAndSpacePressedUntilRelease) {
  auto* check = new QCheckBox(QStringLiteral("Check"), &window);
  check->setGeometry(10, 10, 120, 20);
  attach();
  // The mark is 13 pixels high in a 20-pixel box: (20 - 13) / 2 = 3.5, which rounds to even to
  // give 4. The third CheckBoxCell argument follows the check state: 0 unchecked, 1 checked, 2
  // partly checked.
  EXPECT_EQ(grab(check).copy(0, 4, 13, 13), CheckBoxCell(strips(), kStateNormal, 0, true))
      << "20 high, 13 high mark: y = 3.5 rounded to even";
  check->setFocus();
  // Space shows the pressed mark until release, and only the release checks the box and returns to
  // normal.
  QTest::keyPress(check, Qt::Key_Space);
  EXPECT_EQ(SkinState::of(check)->OLDSTATE, kStatePressed);
  EXPECT_EQ(grab(check).copy(0, 4, 13, 13), CheckBoxCell(strips(), kStatePressed, 0, true));
  QTest::keyRelease(check, Qt::Key_Space);
  EXPECT_EQ(SkinState::of(check)->OLDSTATE, kStateNormal);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(grab(check).copy(0, 4, 13, 13), CheckBoxCell(strips(), kStateNormal, 1, true));
  check->setTristate(true);
  check->setCheckState(Qt::PartiallyChecked);
  EXPECT_EQ(grab(check).copy(0, 4, 13, 13), CheckBoxCell(strips(), kStateNormal, 2, true));
}

TEST_F(SkinnedControls, TwoOptionButtonsRedrawAfterTheRelease) {
  auto* first = new QRadioButton(QStringLiteral("First"), &window);
  first->setGeometry(10, 10, 120, 20);
  auto* second = new QRadioButton(QStringLiteral("Second"), &window);
  second->setGeometry(10, 40, 120, 20);
  first->setChecked(true);
  attach();
  // first is forced to hot. Checking second unchecks first, which must return to normal and redraw
  // its empty mark.
  SkinState::of(first)->OLDSTATE = kStateHot;
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(SkinState::of(first)->OLDSTATE, kStateNormal);
  EXPECT_EQ(grab(first).copy(0, 4, 13, 13).pixel(6, 6),
            OptionMark(strips(), kStateNormal, false, true).pixel(6, 6))
      << "the first one shows empty";
  const QImage mark = OptionMark(strips(), kStateNormal, true, true);
  // Row 10 is the mark's centre: its top at y 4 plus 6.
  EXPECT_EQ(grab(second).pixel(6, 10), mark.pixel(6, 6));
}

TEST_F(SkinnedControls, HeaderItemsLightInTurnAndAHeldButtonDrawsNothingOnTheNext) {
  auto* table = new QTableView(&window);
  auto* model = new QStandardItemModel(2, 3, table);
  table->setModel(model);
  table->setGeometry(10, 10, 300, 120);
  table->horizontalHeader()->setDefaultSectionSize(60);
  attach();
  QHeaderView* header = table->horizontalHeader();
  SkinState* state = SkinState::of(header);
  ASSERT_NE(state, nullptr);
  QWidget* viewport = header->viewport();
  for (int i = 0; i < 3; ++i) {
    // Sections are 60 wide, so x = 60 * i + 30 is the middle of section i. Each move lights that
    // section and returns the one before it to normal.
    QTest::mouseMove(viewport, QPoint(60 * i + 30, 5));
    EXPECT_EQ(state->header.shownState(i), kStateHot) << i;
    if (i > 0) {
      EXPECT_EQ(state->header.shownState(i - 1), kStateNormal) << i;
    }
  }
  const QImage shot = grab(header);
  const int left = header->sectionViewportPosition(2);
  // Section 2 is still hot after the loop, so its left column is compared with the header strip.
  EXPECT_EQ(shot.pixel(left, 3), strips().HeaderFaceStrip.pixel(3, 3)) << "hot face";

  // Pressing records section 0 in HDINDEX. While the button is held, moving over section 1 does
  // not light it and section 0 stays pressed, and the release sets HDINDEX back to -1.
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(30, 5));
  EXPECT_EQ(state->header.HDINDEX, 0);
  QMouseEvent held(QEvent::MouseMove, QPointF(90, 5), viewport->mapToGlobal(QPointF(90, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &held);
  EXPECT_EQ(state->header.shownState(1), kStateNormal);
  EXPECT_EQ(state->header.shownState(0), kStatePressed);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(90, 5));
  EXPECT_EQ(state->header.HDINDEX, -1);
}

TEST_F(SkinnedControls, ButtonFadesInOnHoverAndShowsThePressedPictureAtOnce) {
  auto* button = new QPushButton(QStringLiteral("OK"), &window);
  button->setGeometry(10, 10, 75, 23);
  attach();
  SkinState* state = SkinState::of(button);
  QTest::mouseMove(button, QPoint(20, 10));
  // Hover sets the fade's target to hot at once and starts a 15 ms timer that steps shown away
  // from the normal picture. qWaitFor waits up to 3 seconds for that change.
  EXPECT_EQ(state->fade.OLDSTATE, kStateHot);
  EXPECT_TRUE(state->fadeTimer->isActive());
  EXPECT_EQ(state->fadeTimer->interval(), 15);
  EXPECT_TRUE(QTest::qWaitFor([&] { return state->shown != state->pictures[kStateNormal]; }, 3000))
      << "the hot look is coming in";
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
  // Pressing stops the fade and shows the pressed picture at once. The release fades back, ending
  // with the timer stopped and shown equal to the normal picture.
  EXPECT_FALSE(state->fadeTimer->isActive());
  EXPECT_EQ(state->shown, state->pictures[kStatePressed]);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_TRUE(state->fadeTimer->isActive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !state->fadeTimer->isActive(); }, 3000));
  EXPECT_EQ(state->shown, state->pictures[kStateNormal]);
  EXPECT_EQ(grab(button).pixel(37, 1), state->pictures[kStateNormal].pixel(37, 1));
}

TEST_F(SkinnedControls, ProgressBarAndLineEditFrames) {
  auto* bar = new QProgressBar(&window);
  bar->setRange(0, 30000);
  bar->setValue(15000);
  bar->setGeometry(10, 10, 100, 16);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(10, 40, 100, 22);
  attach();
  // 15000 of 30000 and 5 of 10 both give 0.5, and both must draw the same picture.
  EXPECT_EQ(grab(bar), ProgressBarPicture(strips(), 100, 16, 0.5, false));
  bar->setRange(0, 10);
  bar->setValue(5);
  EXPECT_EQ(grab(bar), ProgressBarPicture(strips(), 100, 16, 0.5, false));
  const QImage shot = grab(edit);
  // The 100 x 22 line edit has the border colour at both opposite corners, (0, 0) and (99, 21).
  EXPECT_EQ(shot.pixel(0, 0), toQRgb(strips().SkinBorderColor));
  EXPECT_EQ(shot.pixel(99, 21), toQRgb(strips().SkinBorderColor));
}

}  // namespace
}  // namespace cantivo::skin
