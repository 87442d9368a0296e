/*
 * Runs frmPageNum against a fixture that loads its strings, offers two fonts, passes an A4 page in
 * twips and records every settings object given to the apply callback. The callback's return,
 * applyResult_, decides whether OK closes the dialog. Errors reach messages_ by key. The odd and
 * even columns each have their own preset lists and x and y boxes.
 */
#include "editor/insert_dialogs_ui/frm_page_num.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

class FrmPageNumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These items give the starting template and the preset names; index 0 of each preset list is
    // Top or Left and index 2 is Bottom or Right.
    lang_.LoadItems({"SysFont=Liberation Sans", "Msg_PageNumTxt=- %page% -", "Cap_OrdinateType=Top|Middle|Bottom",
                     "Cap_AbscissaType=Left|Centre|Right"});
  }
  std::unique_ptr<frmPageNum> make() {
    // 11906 x 16838 twips is the A4 page used for the presets in page_numbers_test.
    auto d = std::make_unique<frmPageNum>(lang_, QStringList{"DejaVu Sans", "Liberation Sans"},
                                          QStringLiteral("Liberation Sans"), 11906, 16838,
                                          [this](const PageNumberSettings& s) {
                                            applied_.push_back(s);
                                            return applyResult_;
                                          });
    d->setMessage([this](const QString& key) { messages_ << key; });
    d->show();
    return d;
  }
  lang::LanguageService lang_;
  std::vector<PageNumberSettings> applied_;
  // Set this before make() to make the apply callback fail.
  bool applyResult_ = true;
  QStringList messages_;
};

TEST_F(FrmPageNumTest, StartsAtBottomCentreInBothColumns) {
  auto d = make();
  EXPECT_EQ(d->cbowtype->currentText(), "Liberation Sans");
  EXPECT_EQ(d->txtFontSize->text(), "11");
  EXPECT_EQ(d->txtStartPage->text(), "1");
  EXPECT_EQ(d->txtGeShi1->text(), "- %page% -");
  for (int c = 0; c < 2; ++c) {
    // Both columns start at Bottom and Centre, so their boxes hold 1066 and 397, the presets for
    // this page.
    EXPECT_EQ(d->cboY[c]->currentText(), "Bottom");
    EXPECT_EQ(d->cboX[c]->currentText(), "Centre");
    EXPECT_EQ(d->txtY[c]->text(), "1066");
    EXPECT_EQ(d->txtX[c]->text(), "397");
  }
}

TEST_F(FrmPageNumTest, ChoosingAPresetFillsOnlyItsColumn) {
  auto d = make();
  // Right and Top give 714 and 56 in the odd column only; the even x stays 397 until its own list
  // changes it to Left (79).
  d->cboX[kOddColumn]->setCurrentIndex(2);
  d->cboY[kOddColumn]->setCurrentIndex(0);
  EXPECT_EQ(d->txtX[kOddColumn]->text(), "714");
  EXPECT_EQ(d->txtY[kOddColumn]->text(), "56");
  EXPECT_EQ(d->txtX[kEvenColumn]->text(), "397");
  d->cboX[kEvenColumn]->setCurrentIndex(0);
  EXPECT_EQ(d->txtX[kEvenColumn]->text(), "79");
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  ASSERT_EQ(applied_.size(), 1u);
  EXPECT_EQ(applied_[0].xPixels[kOddColumn], 714);
  EXPECT_EQ(applied_[0].xPixels[kEvenColumn], 79);
  EXPECT_EQ(applied_[0].yPixels[kOddColumn], 56);
  EXPECT_EQ(applied_[0].fontName, "Liberation Sans");
  // When the apply callback returns true, the dialog is accepted.
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FrmPageNumTest, BadInputIsReportedAndTheDialogStays) {
  auto d = make();
  d->txtFontSize->setText("x");
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_EQ(messages_, QStringList{"Err_InputInvalid"});
  EXPECT_TRUE(applied_.empty());
  EXPECT_TRUE(d->isVisible());
  d->txtFontSize->setText("12");
  // A start page of -1 is refused, so a second error is reported and still nothing is applied.
  d->txtStartPage->setText("-1");
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_EQ(messages_.size(), 2);
  EXPECT_TRUE(applied_.empty());
}

TEST_F(FrmPageNumTest, AFailedApplyKeepsTheDialogOpen) {
  applyResult_ = false;
  auto d = make();
  // Apply is called once but returns false: the dialog stays open and adds no message of its own.
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_EQ(applied_.size(), 1u);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace cantivo::editor
