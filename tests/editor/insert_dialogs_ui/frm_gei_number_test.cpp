/*
 * Exercises frmGeiNumber through its widgets. Text1 holds the value and Text2 the font size.
 * Command1 either stores both in values() and closes the dialog, or reports Err_InputInvalid
 * through the callback and stays open.
 */
#include "editor/insert_dialogs_ui/frm_gei_number.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

TEST(FrmGeiNumber, OkWithTheDefaultsGivesThreeAndTwenty) {
  lang::LanguageService lang;
  // An empty callback is passed where no error is expected.
  frmGeiNumber d(lang, {});
  d.show();
  EXPECT_EQ(d.Text1->text(), "3");
  EXPECT_EQ(d.Text2->text(), "20");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.values().has_value());
  EXPECT_EQ(d.values()->value, 3);
  EXPECT_EQ(d.values()->fontSize, 20);
}

TEST(FrmGeiNumber, AnInvalidSizeReportsAndStaysOpen) {
  lang::LanguageService lang;
  QStringList errors;
  frmGeiNumber d(lang, [&](const QString& key) { errors << key; });
  d.show();
  // A size of 90 is refused: one error key is reported, nothing is stored, and valid boxes then
  // succeed on a second click.
  d.Text2->setText("90");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(errors, QStringList{"Err_InputInvalid"});
  EXPECT_FALSE(d.values().has_value());
  EXPECT_TRUE(d.isVisible());
  d.Text1->setText("5");
  d.Text2->setText("12");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  ASSERT_TRUE(d.values().has_value());
  EXPECT_EQ(d.values()->value, 5);
  EXPECT_FALSE(d.isVisible());
}

TEST(FrmGeiNumber, ClosingKeepsNothing) {
  lang::LanguageService lang;
  frmGeiNumber d(lang, {});
  d.show();
  // reject() closes the dialog without storing values.
  d.reject();
  EXPECT_FALSE(d.values().has_value());
}

}  // namespace
}  // namespace cantivo::editor
