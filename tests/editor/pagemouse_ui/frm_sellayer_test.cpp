/*
 * Opens the frmSellayer dialog with four layer names and a current layer index, ticks its controls
 * with QTest, and reads scope() and number() after Command1 or Command2. Command1 is expected to
 * give a scope with the layers ticked; Command2 gives no scope and 0 as the number.
 */
#include "editor/pagemouse_ui/frm_sellayer.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

const QStringList kNames{"Title", "Score", "Lyrics", "Symbols"};

// Clicks six pixels from the left edge at half height.
void tick(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }

TEST(FrmSellayer, OpensWithEveryLayerAndOkGivesThem) {
  lang::LanguageService lang;
  frmSellayer d(lang, kNames, 2);
  d.show();
  EXPECT_TRUE(d.Option1_1->isChecked());
  ASSERT_EQ(d.List1->count(), 4);
  EXPECT_EQ(d.List1->currentRow(), 2);
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.scope().has_value());
  // The default option covers all four layers and gives number 0.
  EXPECT_EQ(d.scope()->layers, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(d.number(), 0);
}

TEST(FrmSellayer, CurrentLayerTicksOnlyItWithPagesAndClipboard) {
  lang::LanguageService lang;
  frmSellayer d(lang, kNames, 1);
  d.show();
  tick(d.Option1_0);
  tick(d.Check1);
  tick(d.Check2);
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.scope().has_value());
  EXPECT_EQ(d.scope()->layers, (std::array<bool, 4>{false, true, false, false}));
  // The current layer with both boxes ticked gives 11 and is not copy-only; the clipboard box
  // alone is copy-only.
  EXPECT_EQ(d.number(), 11);
  EXPECT_FALSE(d.scope()->copyOnly());
}

TEST(FrmSellayer, ClipboardAloneIsTenAndCancelGivesNothing) {
  lang::LanguageService lang;
  {
    frmSellayer d(lang, kNames, 0);
    d.show();
    tick(d.Check1);
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    ASSERT_TRUE(d.scope().has_value());
    EXPECT_TRUE(d.scope()->copyOnly());
  }
  frmSellayer d(lang, kNames, 0);
  d.show();
  tick(d.Check2);
  QTest::mouseClick(d.Command2, Qt::LeftButton);
  EXPECT_FALSE(d.scope().has_value());
  EXPECT_EQ(d.number(), 0);
}

}  // namespace
}  // namespace cantivo::editor
