#include "render/fonts/font_drawability.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "render/fonts/notation_fonts.h"

namespace cantivo::render {
namespace {

TEST(FontDrawability, InstalledFontsPassAndUnknownOrSubstitutedNamesFail) {
  EXPECT_TRUE(isZhiCHiXiaoJuChi(kScoreFontFamily));
  EXPECT_TRUE(isZhiCHiXiaoJuChi("Liberation Sans"));
  EXPECT_FALSE(isZhiCHiXiaoJuChi("No Such Font 7f3a"));
  EXPECT_FALSE(isZhiCHiXiaoJuChi(""));
  // Qt draws "Times New Roman" with a substitute: that is not the font itself.
  EXPECT_FALSE(isZhiCHiXiaoJuChi(kTupletNumberFamily));
}

TEST(FontDrawability, TheListHoldsOnlyDrawableFamilies) {
  const QStringList families = drawableFamilies();
  EXPECT_TRUE(families.contains(kScoreFontFamily));
  EXPECT_FALSE(families.contains("No Such Font 7f3a"));
  for (const QString& f : families) EXPECT_TRUE(isZhiCHiXiaoJuChi(f)) << f.toStdString();
}

TEST(FontDrawability, AFamilyIsListedExactlyWhenTheListHoldsIt) {
  const QStringList families = drawableFamilies();
  for (const QString& f : QFontDatabase::families())
    EXPECT_EQ(isListedDrawable(f), families.contains(f)) << f.toStdString();
  // The list spells names as the font database does.
  EXPECT_FALSE(isListedDrawable(QString::fromLatin1(kScoreFontFamily).toUpper()));
  EXPECT_FALSE(isListedDrawable("No Such Font 7f3a"));
  EXPECT_FALSE(isListedDrawable(""));
}

}  // namespace
}  // namespace cantivo::render
