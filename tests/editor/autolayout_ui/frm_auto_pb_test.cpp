/*
 * Tests the auto-layout dialog frmautoPB, which shows AutoLayoutSettings in hundreds of twips and
 * writes typed values back into the settings it was given when OK is clicked. It also reports a
 * FlowScope. Each test builds a dialog over the fixture's settings_, types into its fields with
 * real key events, clicks OK or Cancel, then reads scope() and settings_. The fields are read in
 * order: the width, then gaps 0 to 3. A bad field stops the reading and raises one notice.
 */
#include "editor/autolayout_ui/frm_auto_pb.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

class FrmAutoPbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only these two keys are loaded, so the check box caption comes from OnlyCurPage while the
    // invalid-input notice later arrives as the bare key Err_InputInvalid.
    lang_.LoadItems({QStringLiteral("OnlyCurPage=Current page only"), QStringLiteral("OK=OK")});
  }
  // Selecting all and deleting first makes the typed text replace the field's contents instead of
  // adding to them.
  static void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }
  lang::LanguageService lang_;
  // 9000 twips shows as "90" and a gap of 100 as "1", since the dialog shows hundreds.
  AutoLayoutSettings settings_{.autoWidthTwips = 9000, .gapTwips = {0, 100, 0, 0}};
};

TEST_F(FrmAutoPbTest, ShowsHundredsAndTakesTheTypedValues) {
  frmautoPB dialog(settings_, lang_);
  EXPECT_EQ(dialog.txtTW->text(), "90");
  EXPECT_EQ(dialog.txtautoPB[1]->text(), "1");
  EXPECT_TRUE(dialog.Check1->isChecked());
  EXPECT_EQ(dialog.Check1->text(), "Current page only");
  retype(dialog.txtTW, "100");
  retype(dialog.txtautoPB[0], "5");
  retype(dialog.txtautoPB[3], "7");
  // Space clears the check box, which turns the scope from the current page to all pages.
  QTest::keyClick(dialog.Check1, Qt::Key_Space);
  QTest::mouseClick(dialog.cmdok, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.scope(), FlowScope::kAllPages);
  EXPECT_EQ(settings_.autoWidthTwips, 10000);
  // Typed 5 and 7 become 500 and 700 twips; untouched gap 1 keeps 100 and gap 2 stays 0.
  EXPECT_EQ(settings_.gapTwips, (std::array<float, 4>{500, 100, 0, 700}));
}

TEST_F(FrmAutoPbTest, ABadFieldStopsTheReadingAndZeroesTheGapBeingRead) {
  // Each case spoils one field after valid values in the others; width and gaps are what settings_
  // must hold afterwards.
  const struct {
    int field;  // 0 the width, 1..4 the gaps
    const char* text;
    double width;
    std::array<float, 4> gaps;
  } cases[] = {
      {4, "x", 5000, {500, 600, 700, 0}},
      {2, "99999", 5000, {500, 0, 0, 0}},
      {1, "", 5000, {0, 100, 0, 0}},
      {0, "wide", 9000, {0, 100, 0, 0}},
  };
  // Traced with width 50 and gaps 5, 6, 7 typed: a bad gap 3 leaves 5000 with 500, 600, 700 and
  // gap 3 zeroed. "99999" in gap 1 zeroes gap 1 and stops before gap 2, so gap 2 keeps 0 rather
  // than 700. A bad width stores nothing at all.
  for (const auto& c : cases) {
    // Reset each time, because the previous iteration's dialog already wrote into settings_.
    settings_ = {.autoWidthTwips = 9000, .gapTwips = {0, 100, 0, 0}};
    frmautoPB dialog(settings_, lang_);
    QStringList notices;
    dialog.setMessageNotifier([&](QWidget*, const QString& text) { notices.append(text); });
    retype(dialog.txtTW, "50");
    retype(dialog.txtautoPB[0], "5");
    retype(dialog.txtautoPB[1], "6");
    retype(dialog.txtautoPB[2], "7");
    // Field 0 is the width box; fields 1 to 4 map to txtautoPB[0] to [3].
    retype(c.field == 0 ? dialog.txtTW : dialog.txtautoPB[size_t(c.field - 1)], c.text);
    QTest::mouseClick(dialog.cmdok, Qt::LeftButton);
    // The notifier replaces the message box, so the test can count notices; exactly one is raised
    // per bad read.
    EXPECT_EQ(notices, QStringList{"Err_InputInvalid"}) << c.text;
    EXPECT_EQ(dialog.scope(), FlowScope::kCancelled) << c.text;
    EXPECT_EQ(settings_.autoWidthTwips, c.width) << c.text;
    EXPECT_EQ(settings_.gapTwips, c.gaps) << c.text;
  }
}

TEST_F(FrmAutoPbTest, AnyWholeWidthIsTaken) {
  for (const char* width : {"0", "-5"}) {
    frmautoPB dialog(settings_, lang_);
    retype(dialog.txtTW, width);
    QTest::mouseClick(dialog.cmdok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << width;
    // Whole numbers of any sign pass: "-5" is stored as -500 twips and "0" as 0.
    EXPECT_EQ(settings_.autoWidthTwips, QString(width).toInt() * 100) << width;
  }
}

TEST_F(FrmAutoPbTest, CancelKeepsTheValues) {
  frmautoPB dialog(settings_, lang_);
  retype(dialog.txtTW, "50");
  QTest::mouseClick(dialog.cmdcancel, Qt::LeftButton);
  // Cancel reports kCancelled and leaves the typed 50 unwritten.
  EXPECT_EQ(dialog.scope(), FlowScope::kCancelled);
  EXPECT_EQ(settings_.autoWidthTwips, 9000);
}

}  // namespace
}  // namespace cantivo::editor
