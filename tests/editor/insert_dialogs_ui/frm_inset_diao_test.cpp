/*
 * Drives frmInsetDiao, the key-signature dialog, and checks its choice through keySignText. Check1
 * turns on a key change, and Combo1 holds the front and back degrees. Check3 and Check2 hold the
 * front and back marks, each as two mutually exclusive pairs. Command1 stores the choice and
 * reject() keeps none.
 */
#include "editor/insert_dialogs_ui/frm_inset_diao.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

void tick(widgets::owCheck* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }

TEST(FrmInsetDiao, StartsOnTheFirstItemsAndOkGivesTheKey) {
  lang::LanguageService lang;
  frmInsetDiao d(lang);
  d.show();
  // The dialog lists 17 keys starting at C, and both degree boxes start at 1.
  EXPECT_EQ(d.cbodiao->count(), 17);
  EXPECT_EQ(d.cbodiao->currentText(), "C");
  EXPECT_EQ(d.Combo1[0]->currentText(), "1");
  EXPECT_EQ(d.Combo1[1]->currentText(), "1");
  d.cbodiao->setCurrentIndex(d.cbodiao->findText("bB"));
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.choice().has_value());
  EXPECT_EQ(keySignText(*d.choice()), "1=.B");
}

TEST(FrmInsetDiao, PairsExcludeEachOtherAndMayBothBeOff) {
  lang::LanguageService lang;
  frmInsetDiao d(lang);
  d.show();
  for (auto pairs : {d.Check3, d.Check2}) {
    // The pairs are indices 0-1 and 2-3: ticking the second clears the first, and ticking it again
    // leaves both off.
    for (int first = 0; first < 4; first += 2) {
      widgets::owCheck* a = pairs[first];
      widgets::owCheck* b = pairs[first + 1];
      tick(a);
      EXPECT_TRUE(a->isChecked());
      tick(b);
      EXPECT_TRUE(b->isChecked());
      EXPECT_FALSE(a->isChecked());
      tick(b);
      EXPECT_FALSE(a->isChecked());
      EXPECT_FALSE(b->isChecked());
    }
  }
  // The other side is not touched by a pair.
  tick(d.Check3[0]);
  tick(d.Check3[2]);
  EXPECT_TRUE(d.Check3[0]->isChecked());
  EXPECT_TRUE(d.Check3[2]->isChecked());
}

TEST(FrmInsetDiao, KeyChangeTakesBothSides) {
  lang::LanguageService lang;
  frmInsetDiao d(lang);
  d.show();
  d.cbodiao->setCurrentIndex(d.cbodiao->findText("D"));
  tick(d.Check1);
  // Index 4 is degree 5, since the list starts at 1.
  d.Combo1[0]->setCurrentIndex(4);
  tick(d.Check3[0]);  // front UpSign
  tick(d.Check2[2]);  // back OctHigher
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.choice().has_value());
  EXPECT_EQ(keySignText(*d.choice()), ";1=DK?-5=@81L");
}

TEST(FrmInsetDiao, ClosingKeepsNothing) {
  lang::LanguageService lang;
  frmInsetDiao d(lang);
  d.show();
  d.reject();
  EXPECT_FALSE(d.choice().has_value());
}

}  // namespace
}  // namespace cantivo::editor
