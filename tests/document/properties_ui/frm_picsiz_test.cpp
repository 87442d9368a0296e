/*
 * Tests the page-size and document-properties dialog `frmpicsiz`. Each test builds the dialog from
 * properties made by `page()`, so the paper list, the orientation radios and the size boxes can be
 * checked against the page size. The fixture's commit callback records every `PropertiesEdit` and
 * returns `answer`: a non-empty answer goes to the notifier and the dialog stays open, while an
 * empty one lets OK accept. The dialog must be shown before simulated clicks.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/properties_ui/frm_picsiz.h"

namespace cantivo::document {
namespace {

DocumentProperties page(int widthMm, int heightMm) {
  DocumentProperties p;
  p.title = "Song";
  p.copyright = "Words";
  p.pageWidthTwips = widthMm * kTwipsPerMm;
  p.pageHeightTwips = heightMm * kTwipsPerMm;
  return p;
}

// A click on the mark.
void clickRadio(widgets::owOptionButton* b) {
  // Six pixels in from the left edge, halfway down, whatever height the button has.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

class FrmPicsizTest : public ::testing::Test {
 protected:
  // Captures `this`, so the fixture must outlive each dialog. Every OK press is appended to
  // `commits` before the answer decides whether the dialog closes.
  std::unique_ptr<frmpicsiz> open(const DocumentProperties& p) {
    auto d = std::make_unique<frmpicsiz>(p, true, 0, lang, [this](const PropertiesEdit& e) {
      commits.push_back(e);
      return answer;
    });
    // Message keys are recorded in `shown` instead of being displayed, so the tests need no
    // message box.
    d->setNotifier([this](QWidget*, const QString& key) { shown.append(key); });
    return d;
  }
  lang::LanguageService lang;
  std::vector<PropertiesEdit> commits;
  std::string answer;
  QStringList shown;
};

// 297x210 selects the same paper index as 210x297, only in landscape, so paper matching ignores
// orientation. 250x353 matches no listed paper and falls to kCustomPaper; the boxes still show the
// millimetre sizes.
TEST_F(FrmPicsizTest, PaperAndOrientationFollowThePage) {
  struct Case {
    int w, h;
    int paper;
    bool landscape;
    const char* width;
    const char* height;
  } cases[] = {
      {210, 297, 1, false, "210", "297"}, {297, 210, 1, true, "297", "210"},
      {250, 384, 3, false, "250", "384"}, {250, 353, kCustomPaper, false, "250", "353"},
  };
  for (const Case& c : cases) {
    auto d = open(page(c.w, c.h));
    // Streaming the size names the failing case, since the loop runs all four cases.
    EXPECT_EQ(d->cmbpaper->currentIndex(), c.paper) << c.w << "x" << c.h;
    EXPECT_EQ(d->Option1[0]->isChecked(), c.landscape);
    EXPECT_EQ(d->Option1[1]->isChecked(), !c.landscape);
    EXPECT_EQ(d->txtwidth->text(), c.width);
    EXPECT_EQ(d->txtheight->text(), c.height);
  }
}

TEST_F(FrmPicsizTest, SwitchingTheOrientationTwiceGivesTheSizesBack) {
  auto d = open(page(210, 297));
  // Mouse clicks reach only a shown widget.
  d->show();
  clickRadio(d->Option1[0]);
  EXPECT_EQ(d->txtwidth->text(), "297");
  EXPECT_EQ(d->txtheight->text(), "210");
  clickRadio(d->Option1[1]);
  EXPECT_EQ(d->txtwidth->text(), "210");
  EXPECT_EQ(d->txtheight->text(), "297");
  // A paper chosen in landscape comes long side first.
  clickRadio(d->Option1[0]);
  EXPECT_TRUE(d->Option1[0]->isChecked());
  EXPECT_EQ(d->txtwidth->text(), "297");
  // `setCurrentIndex` does not emit `activated`, so the signal is sent by hand to run the paper
  // handler. In landscape, index 0 fills 420 wide by 297 high.
  d->cmbpaper->setCurrentIndex(0);
  emit d->cmbpaper->activated(0);
  EXPECT_EQ(d->txtwidth->text(), "420");
  EXPECT_EQ(d->txtheight->text(), "297");
}

TEST_F(FrmPicsizTest, OkHandsOverTheBoxesAndStaysOpenOnAFault) {
  DocumentProperties p = page(210, 297);
  p.tempoGlyphIndex = 2;  // "k "
  auto d = open(p);
  d->show();
  // Both boxes start checked from the constructor's arguments; clearing them shows the edit
  // carries their state.
  d->chkapply->setChecked(false);
  d->chkZPDKH->setChecked(false);
  // A non-empty answer is treated as a failure key.
  answer = "Err_InputInvalid";
  QTest::mouseClick(d->cmdok, Qt::LeftButton);
  // One click gives one commit and one message, and the window stays up so the user can correct
  // the boxes.
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_EQ(commits[0].values.tempoGlyphIndex, 2);
  EXPECT_FALSE(commits[0].applyToTitle);
  EXPECT_FALSE(commits[0].autoBraces);
  EXPECT_EQ(commits[0].widthMm, "210");
  // Same dialog, empty answer: the second OK accepts.
  answer.clear();
  QTest::mouseClick(d->cmdok, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FrmPicsizTest, TheTempoGlyphListKeepsItsBlanks) {
  auto d = open(page(210, 297));
  // Trailing blanks in the glyph entries must survive, since the tempo glyph is stored by index.
  EXPECT_EQ(d->Combo1->itemText(2), "k ");
  EXPECT_EQ(d->Combo1->itemText(3), "l ");
  EXPECT_EQ(d->cmbpaper->itemText(kCustomPaper), "Msg_Customize");
}

}  // namespace
}  // namespace cantivo::document
