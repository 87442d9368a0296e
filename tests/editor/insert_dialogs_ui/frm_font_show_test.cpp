/*
 * Drives the frmFontShow symbol picker with the bundled notation fonts. Each test registers the
 * fonts, opens the dialog over a list of families and reads back cell pixmaps, tooltips and the
 * picked text. Cells hold the codes from kFirstSymbolCode upward in rows of fourteen. Releasing a
 * cell puts its character at the caret of Text1, and Command1 turns that text into picked().
 * Messages the dialog raises are collected by key, so a test can check for none or exactly one.
 */
#include "editor/insert_dialogs_ui/frm_font_show.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTest>

#include "core/lang/language_service.h"
#include "render/draw/primitives.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::editor {
namespace {

// Any pixel that is not pure white counts as ink, so a faint anti-aliased edge is enough.
bool hasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
  return false;
}

// Cells are indexed from kFirstSymbolCode, so "!" lands in cell 0, as its tooltip shows.
int cellOf(char c) { return c - kFirstSymbolCode; }

class FrmFontShowTest : public ::testing::Test {
 protected:
  // Runs before every test, and a failed registration aborts that test.
  void SetUp() override { ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok()); }
  std::unique_ptr<frmFontShow> make() {
    // The third family is not installed, which lets a test reach the message for a font that
    // cannot be drawn.
    auto d = std::make_unique<frmFontShow>(lang_, QStringList{"rododudarodo", "ZUvo2", "NoSuchFontAtAll"});
    d->setMessage([this](const QString& key) { messages_ << key; });
    d->show();
    return d;
  }
  QImage cellImage(frmFontShow& d, int cell) { return d.imgfontshow[cell]->pixmap().toImage(); }
  // A cell is pressed only between press and release; the test names releasing as what sends the
  // character to the caret.
  static void release(SymbolCell* cell) {
    QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(cell->pressed());
    QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(cell->pressed());
  }
  lang::LanguageService lang_;
  QStringList messages_;
};

TEST_F(FrmFontShowTest, CellsInRowsOfFourteenWithTheCharactersAsTips) {
  auto d = make();
  d->cbowtype->setCurrentIndex(0);
  ASSERT_TRUE(d->showFonts());
  // Cells are 41 by 49 pixels; cell 1 sits one cell to the right and cell 14 one row down, which
  // gives rows of fourteen.
  EXPECT_EQ(d->imgfontshow[0]->size(), QSize(41, 49));
  EXPECT_EQ(d->imgfontshow[14]->geometry().topLeft(), d->imgfontshow[0]->geometry().topLeft() + QPoint(0, 49));
  EXPECT_EQ(d->imgfontshow[1]->geometry().topLeft(), d->imgfontshow[0]->geometry().topLeft() + QPoint(41, 0));
  // Cell 93 holds code 126 ("~"); cells past it have no tooltip and no symbol.
  EXPECT_EQ(d->imgfontshow[0]->toolTip(), "!");
  EXPECT_EQ(d->imgfontshow[93]->toolTip(), "~");
  EXPECT_TRUE(d->imgfontshow[94]->toolTip().isEmpty());
  EXPECT_TRUE(d->imgfontshow[97]->symbol().isNull());
}

TEST_F(FrmFontShowTest, CharactersWithoutWidthUseTheRatioBefore) {
  // The fixture font's "!" and "K" have no advance; "K" has ink.
  ASSERT_EQ(render::draw::measureTextTwips("!", "rododudarodo", kSymbolDrawSize).width(), 0);
  ASSERT_EQ(render::draw::measureTextTwips("K", "rododudarodo", kSymbolDrawSize).width(), 0);
  // "!" is the first cell and has no ratio before it to keep, so it stays blank; "K" takes the
  // ratio of the cell before it and shows its ink.
  auto d = make();
  d->cbowtype->setCurrentIndex(0);
  ASSERT_TRUE(d->showFonts());
  EXPECT_FALSE(hasInk(cellImage(*d, cellOf('!'))));
  EXPECT_TRUE(hasInk(cellImage(*d, cellOf('K'))));
  EXPECT_TRUE(hasInk(cellImage(*d, cellOf('1'))));
  EXPECT_TRUE(messages_.isEmpty());
}

// The shipped notation fonts lack most of the characters 33 to 126: their cells stay empty and
// hold nothing to pick, while the cells of the characters they have show them.
TEST_F(FrmFontShowTest, CharactersTheFontLacksLeaveTheirCellsEmpty) {
  // One dialog is opened over every bundled notation family and switched between them.
  QStringList families;
  for (const render::NotationFontFace& face : render::kNotationFontFaces) families << QString::fromLatin1(face.family);
  frmFontShow d(lang_, families);
  d.setMessage([this](const QString& key) { messages_ << key; });
  d.show();
  for (const render::NotationFontFace& face : render::kNotationFontFaces) {
    const QString family = QString::fromLatin1(face.family);
    SCOPED_TRACE(qPrintable(family));
    // The font file is read directly at size 26 to learn which characters it really holds, apart
    // from the dialog.
    const QRawFont raw(render::notationFontDir() + "/" + QString::fromLatin1(face.fileName), 26);
    ASSERT_TRUE(raw.isValid());
    d.cbowtype->setCurrentIndex(int(families.indexOf(family)));
    ASSERT_TRUE(d.showFonts());
    int lacking = 0;
    int inked = 0;
    // Each code in the range is checked: a character the font lacks must leave a blank cell with a
    // null symbol, and each held character that draws is counted.
    for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
      const bool held = raw.supportsCharacter(QChar(char16_t(code)));
      const QImage cell = cellImage(d, code - kFirstSymbolCode);
      if (!held) {
        ++lacking;
        EXPECT_FALSE(hasInk(cell)) << "the missing-glyph shape in the cell of " << char(code);
        EXPECT_TRUE(d.imgfontshow[code - kFirstSymbolCode]->symbol().isNull()) << char(code);
      } else if (hasInk(cell)) {
        ++inked;
      }
    }
    EXPECT_GT(inked, 0);
    // rododudarodo is exempt from the lacking check; each of the other families must lack at least
    // one character.
    if (family != "rododudarodo") {
      EXPECT_GT(lacking, 0);
    }
  }
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FrmFontShowTest, APreferenceChoosesItsFontAndAnUndrawableFontIsReported) {
  auto d = make();
  // Choosing the first preference sets cbowtype to ZUvo2 and draws its cells.
  d->Combo1->setCurrentIndex(0);
  EXPECT_EQ(d->cbowtype->currentText(), "ZUvo2");
  EXPECT_TRUE(hasInk(cellImage(*d, cellOf('1'))));
  EXPECT_TRUE(messages_.isEmpty());
  // Index 2 is NoSuchFontAtAll: showFonts fails and reports Err_NotTTFFont once.
  d->cbowtype->setCurrentIndex(2);
  EXPECT_FALSE(d->showFonts());
  EXPECT_EQ(messages_, QStringList{"Err_NotTTFFont"});
}

TEST_F(FrmFontShowTest, ReleasedCellsGoToTheCaretAndIntoDocJoinsThem) {
  // Runs the case twice: first on one line, then with Option2[1] clicked for one character per
  // line.
  for (bool vertical : {false, true}) {
    auto d = make();
    d->Combo1->setCurrentIndex(0);
    release(d->imgfontshow[cellOf('a')]);
    release(d->imgfontshow[cellOf('c')]);
    // The caret is moved to 1 before "b" is released, which shows that characters go in at the
    // caret and not at the end.
    d->Text1->setCursorPosition(1);
    release(d->imgfontshow[cellOf('b')]);
    EXPECT_EQ(d->Text1->text(), "abc");
    EXPECT_EQ(d->Text1->font().family(), "ZUvo2");
    // Text1 takes the chosen family at 12 points.
    EXPECT_EQ(d->Text1->font().pointSizeF(), 12);
    if (vertical) QTest::mouseClick(d->Option2[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    ASSERT_TRUE(d->picked().has_value());
    // The vertical layout joins characters with CR LF, as symbolText does.
    EXPECT_EQ(d->picked()->text, vertical ? "a\r\nb\r\nc" : "abc");
    EXPECT_EQ(d->picked()->fontName, "ZUvo2");
  }
}

TEST_F(FrmFontShowTest, IntoDocWithNothingPickedKeepsNothing) {
  auto d = make();
  d->Combo1->setCurrentIndex(0);
  // With Text1 empty, Command1 stores no pick.
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  EXPECT_FALSE(d->picked().has_value());
}

}  // namespace
}  // namespace cantivo::editor
