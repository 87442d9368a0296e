/*
 * Runs frmJianJU, the dialog over a SpacingBracesModel, with typed text and button clicks, and
 * reads what OK hands back. The list shows one item per gap, captioned from Msg_SpacingTxt with
 * its [V1] and [V2] filled in. Each keystroke in the gap field is judged at once. A refused value
 * is reported through the message notifier and resets the field and the selected gaps to 0. The +
 * and - buttons step the field's text and go through the same check. OK stores the gaps as exp and
 * the type chosen in the combo box as bak.
 */
#include "editor/spacing_braces_ui/frm_jian_ju.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

class FrmJianJuTest : public ::testing::Test {
 protected:
  void SetUp() override { lang_.LoadItems({"Msg_SpacingTxt=Between line [V1] and line [V2]"}); }
  // Types over the whole field, as a user does who selects it first.
  static void retype(QLineEdit* f, const QString& text) {
    f->selectAll();
    // keyClicks types one character at a time, so each prefix such as "1", "10" and "100" is
    // judged before the last character is typed.
    QTest::keyClicks(f, text);
  }
  lang::LanguageService lang_;
};

TEST_F(FrmJianJuTest, BothGapsTypedAndNotShownAreStored) {
  frmJianJU d(SpacingBracesModel("1\r\n2\r\n3", true, "0,", "JKtail"), lang_);
  d.show();
  ASSERT_EQ(d.lstShengBu->count(), 2);
  // Item 1 is the gap between the second and third lines, filled into the [V1] and [V2] of the
  // loaded text.
  EXPECT_EQ(d.lstShengBu->item(1)->text(), "Between line 2 and line 3");
  d.lstShengBu->selectAll();
  retype(d.txtzpjj, "300");
  d.cbozp->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, which Qt fires only on a user's choice, so the test
  // emits it for the dialog to take the type.
  emit d.cbozp->activated(2);
  QTest::mouseClick(d.cmdok, Qt::LeftButton);
  ASSERT_TRUE(d.result().has_value());
  EXPECT_EQ(d.result()->exp, "0,,1,,,300|300|,,");
  EXPECT_EQ(d.result()->bak, "JLtail");
}

TEST_F(FrmJianJuTest, AValueOutOfRangeIsReportedAndResetsTheFieldAndTheChosenGapsToZero) {
  frmJianJU d(SpacingBracesModel("1\r\n2\r\n3", true, "0,0,,,,5|6|,", ""), lang_);
  QStringList notices;
  d.setMessageNotifier([&](QWidget*, const QString& t) { notices.append(t); });
  d.show();
  d.lstShengBu->selectAll();
  retype(d.txtzpjj, "1001");
  // Only "1001" is refused; the shorter prefixes are within range.
  EXPECT_EQ(notices, QStringList{"Err_InputInvalid"});
  EXPECT_EQ(d.txtzpjj->text(), "0");
  retype(d.txtzpjj, "-");
  EXPECT_EQ(notices.size(), 1);  // "-" alone is typing
  QTest::mouseClick(d.cmdok, Qt::LeftButton);
  ASSERT_TRUE(d.result().has_value());
  // The typed "-" left both gaps at the 0 the refusal set.
  EXPECT_EQ(d.result()->exp, "0,0,1,,,0|0|,,");
}

TEST_F(FrmJianJuTest, PlusPastTheBoundIsRefusedLikeATypedValue) {
  frmJianJU d(SpacingBracesModel("1\r\n2", true, "0,0,,,,999|,", ""), lang_);
  QStringList notices;
  d.setMessageNotifier([&](QWidget*, const QString& t) { notices.append(t); });
  d.show();
  QTest::mouseClick(d.cmdJia, Qt::LeftButton);
  // 999 plus one is 1000, the upper bound, and is accepted without a notice.
  EXPECT_EQ(d.txtzpjj->text(), "1000");
  EXPECT_TRUE(notices.isEmpty());
  QTest::mouseClick(d.cmdJia, Qt::LeftButton);
  EXPECT_EQ(notices, QStringList{"Err_InputInvalid"});
  EXPECT_EQ(d.txtzpjj->text(), "0");
  QTest::mouseClick(d.cmdJian, Qt::LeftButton);
  // The minus button steps from the reset 0 to -1.
  EXPECT_EQ(d.txtzpjj->text(), "-1");
  QTest::mouseClick(d.cmdok, Qt::LeftButton);
  ASSERT_TRUE(d.result().has_value());
  EXPECT_EQ(d.result()->exp, "0,0,1,,,-1|,,");
}

}  // namespace
}  // namespace cantivo::editor
