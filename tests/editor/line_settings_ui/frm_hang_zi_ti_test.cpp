/*
 * Drives frmhangZiTi, the dialog for line sizes and titles, with mouse and key events over a
 * LineSettingsModel. Rows of ListView1 are chosen by clicking, and Ctrl adds a row. Combo1 sets
 * the size, Combo2 and Combo3 the title font and size, Check1 shown, Check2 bold and Text1 the
 * title text. Command1 yields newExp() and Command2 leaves it empty.
 */
#include "editor/line_settings_ui/frm_hang_zi_ti.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/lang/language_service.h"
#include "document/options/record_exp.h"

namespace cantivo::editor {
namespace {

class FrmHangZiTiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cap_RowMsg names the three list columns; the other items are the words CheckInfo shows in
    // column 2.
    lang_.LoadItems({"Msg_Default=Default", "Cap_RowMsg=Line|Size|Title", "SysFont=Liberation Sans",
                     "TTShow=shown", "TTHide=hidden", "Bold=Bold", "Italic=Italic"});
  }
  // Clicks the centre of the row's rectangle in the viewport, so selection goes through the view's
  // own mouse handling.
  static void clickRow(frmhangZiTi& d, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTreeWidgetItem* item = d.ListView1->topLevelItem(row);
    const QRect r = d.ListView1->visualItemRect(item);
    QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, mods, r.center());
  }
  static void choose(QComboBox* c, const QString& text) {
    const int at = c->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    c->setCurrentIndex(at);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here to act like one.
    emit c->activated(at);
  }
  lang::LanguageService lang_;
  const QStringList fonts_{"Liberation Sans", "Liberation Serif"};
};

TEST_F(FrmHangZiTiTest, TwoChosenRowsTakeSizeTitleAndBoldOnOk) {
  frmhangZiTi d(LineSettingsModel("1 2\r\n3 4\r\n5 6", true, "0,"), fonts_, lang_);
  d.show();
  ASSERT_EQ(d.ListView1->topLevelItemCount(), 3);
  // Row 1 has no title, so its summary shows the defaults.
  EXPECT_EQ(d.ListView1->topLevelItem(1)->text(2), "..\\Liberation Sans\\10\\hidden");
  clickRow(d, 0);
  clickRow(d, 2, Qt::ControlModifier);
  choose(d.Combo1, "12");
  QTest::keyClick(d.Check1, Qt::Key_Space);
  QTest::keyClick(d.Check2, Qt::Key_Space);
  d.Text1->setFocus();
  // The text is stored as typed, with empty font and size fields, since none was chosen.
  QTest::keyClicks(d.Text1, "Vln.%RN%?B");
  EXPECT_EQ(d.ListView1->topLevelItem(2)->text(1), "12");
  // Row 1 was not chosen and keeps its default size.
  EXPECT_EQ(d.ListView1->topLevelItem(1)->text(1), "Default");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.newExp().has_value());
  const auto exp = document::RecordExp::parse(*d.newExp());
  EXPECT_EQ(exp.field(4), "12||12|");
  EXPECT_EQ(exp.voiceEntries(6), (std::vector<std::string>{"Vln.%RN%?B\\\\\\TTShow\\1\\", "",
                                                           "Vln.%RN%?B\\\\\\TTShow\\1\\"}));
}

TEST_F(FrmHangZiTiTest, StoredValuesOutsideTheListsShowAsTheirOwnEntriesAndSurvive) {
  // Size 40, "Missing Font" and title size 99 are not in the lists; they still show as entries,
  // and OK writes the exp back unchanged.
  frmhangZiTi d(LineSettingsModel("1", true, "0,0,,,40|,,T\\Missing Font\\99\\TTShow\\0\\0|,"), fonts_, lang_);
  d.show();
  clickRow(d, 0);
  EXPECT_EQ(d.Combo1->currentText(), "40");
  EXPECT_EQ(d.Combo2->currentText(), "Missing Font");
  EXPECT_EQ(d.Combo3->currentText(), "99");
  EXPECT_TRUE(d.Check1->isChecked());
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(*d.newExp(), "0,0,,,40|,,T\\Missing Font\\99\\TTShow\\0\\0|,");
}

TEST_F(FrmHangZiTiTest, CancelKeepsNothing) {
  frmhangZiTi d(LineSettingsModel("1\r\n2", true, "0,"), fonts_, lang_);
  d.show();
  clickRow(d, 1);
  choose(d.Combo1, "20");
  QTest::mouseClick(d.Command2, Qt::LeftButton);
  EXPECT_FALSE(d.newExp().has_value());
}

}  // namespace
}  // namespace cantivo::editor
