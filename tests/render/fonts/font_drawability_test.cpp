#include "render/fonts/font_drawability.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>

#include "core/lang/main_texts.h"
#include "render/fonts/notation_fonts.h"
#include "support/font_bytes.h"
#include "widgets/dialogs/qstring_printer.h"

namespace cantivo::render {
namespace {

// A bitmap font of two characters, the blank among them: a face without outlines.
constexpr char kBitmapFont[] = R"(STARTFONT 2.1
FONT -cantivo-Cantivo Bitmap Face-medium-r-normal--16-160-75-75-c-80-iso10646-1
SIZE 16 75 75
FONTBOUNDINGBOX 8 16 0 -4
STARTPROPERTIES 6
FAMILY_NAME "Cantivo Bitmap Face"
FOUNDRY "cantivo"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
FONT_ASCENT 12
FONT_DESCENT 4
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 500 0
DWIDTH 8 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR one
ENCODING 49
SWIDTH 500 0
DWIDTH 8 0
BBX 2 2 0 0
BITMAP
C0
C0
ENDCHAR
ENDFONT
)";

QByteArray scoreFontData() {
  QFile file(notationFontDir() + QStringLiteral("/rododudarodo.ttf"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Installs the faces of the table once for the whole run.
void installTableFaces() {
  static const bool installed = [] {
    const QByteArray score = scoreFontData();
    QFontDatabase::addApplicationFontFromData(testing::renamedFont(score, QStringLiteral("Cantivo Copy Face")));
    QFontDatabase::addApplicationFontFromData(
        testing::renamedFontWithOnly(score, QStringLiteral("Cantivo Blankless Face"), u'1'));
    QFontDatabase::addApplicationFontFromData(QByteArray(kBitmapFont));
    return true;
  }();
  (void)installed;
}

// The list as it was made by drawing in every installed family in turn.
QStringList familiesThatDrawABlank() {
  QStringList out;
  for (const QString& family : QFontDatabase::families()) {
    if (isZhiCHiXiaoJuChi(family)) out.append(family);
  }
  return out;
}

TEST(FontDrawability, TheListHoldsTheFamiliesThatDrawABlankForFacesThatDoAndDoNot) {
  installTableFaces();
  struct Case {
    const char* family;
    bool installed;  // the font database lists the name itself
    bool drawable;
  };
  const Case cases[] = {
      {kScoreFontFamily, true, true},
      {"Liberation Sans", true, true},
      {"Noto Sans CJK SC", true, true},
      {"Cantivo Copy Face", true, true},
      {"Cantivo Blankless Face", true, false},  // no blank in its character map
      {"Cantivo Bitmap Face", true, false},     // no outlines
      // Names fontconfig only aliases to an installed face, and Qt only substitutes.
      {"Times New Roman", false, false},
      {"Arial", false, false},
      {"Helvetica", false, false},
      {"sans-serif", false, false},
      {"No Such Font 7f3a", false, false},
  };
  const QStringList installed = QFontDatabase::families();
  const QStringList listed = drawableFamilies();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(installed.contains(QString::fromLatin1(c.family)), c.installed);
    EXPECT_EQ(isZhiCHiXiaoJuChi(c.family), c.drawable);
    EXPECT_EQ(listed.contains(QString::fromLatin1(c.family)), c.drawable);
    EXPECT_EQ(isListedDrawable(c.family), c.drawable);
  }
  // Every installed family, in the font database's order, as drawing in each one finds it.
  EXPECT_EQ(listed, familiesThatDrawABlank());
}

TEST(FontDrawability, SingleNamesAndTheirSpellings) {
  EXPECT_FALSE(isZhiCHiXiaoJuChi(""));
  // The test takes a name without case; the list spells names as the font database does.
  EXPECT_TRUE(isZhiCHiXiaoJuChi(QString::fromLatin1(kScoreFontFamily).toUpper()));
  EXPECT_FALSE(isListedDrawable(QString::fromLatin1(kScoreFontFamily).toUpper()));
  EXPECT_FALSE(isListedDrawable(""));
}

TEST(FontDrawability, ANameIsFoundInTheListTextAsASubstringSearchFindsIt) {
  installTableFaces();
  const QStringList listed = drawableFamilies();
  ASSERT_GE(listed.size(), 2);
  const QString text = lang::FontListText(listed);
  const QString across = listed[0].right(2) + u'|' + listed[1].left(2);
  for (const QString& name :
       {QStringLiteral("Liberation Sans"), QStringLiteral("iberation Se"), QStringLiteral("liberation sans"),
        QStringLiteral("Cantivo Copy"), QStringLiteral("Cantivo Blankless Face"), QStringLiteral("Bitmap Face"),
        QStringLiteral("Times New Roman"), QStringLiteral("Sans|"), across, QStringLiteral("||")}) {
    EXPECT_EQ(drawableListHolds(name), text.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(drawableListHolds(across));
}

}  // namespace
}  // namespace cantivo::render
