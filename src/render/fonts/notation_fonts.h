#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>

namespace cantivo::render {

// Family names of the fonts Cantivo ships. Qt matches family names without case, so "ZUVO2"
// and "ZAzi_A" find the same fonts.
inline constexpr char kScoreFontFamily[] = "rododudarodo";
inline constexpr char kLineSignFontFamily[] = "ZAzi";
inline constexpr char kBracketFontFamily[] = "ZUvo2";
inline constexpr char kTieFontFamily[] = "Zazi_A";
// Tuplet numbers are set in this family; Liberation Serif stands in for it.
inline constexpr char kTupletNumberFamily[] = "Times New Roman";

struct NotationFontFace {
  const char* family;
  const char* fileName;
};
inline constexpr std::array<NotationFontFace, 4> kNotationFontFaces{{
    {kScoreFontFamily, "rododudarodo.ttf"},
    {kBracketFontFamily, "ZUvo2.ttf"},
    {kLineSignFontFamily, "ZAzi.ttf"},
    {kTieFontFamily, "Zazi_A.ttf"},
}};

struct FontRegistration {
  QStringList families;  // families now available, in the order of kNotationFontFaces
  QStringList missing;   // families that could not be registered
  QString error;         // why, one line per missing family
  bool ok() const { return missing.isEmpty(); }
};

// The installed "fonts" folder when it holds the score font, else the one of the program folder.
QString notationFontDir();

// Registers the four fonts of fontDir with the application's font database and sets the
// substitutions for "Times New Roman" and common CJK family names. A font file that is missing,
// unreadable or names another family is reported in the result; nothing is substituted for it.
// Registering the same folder again does not add the fonts twice.
FontRegistration registerNotationFonts(const QString& fontDir);
// Adds the four font files of fontDir to the font database, on any thread, ahead of
// registerNotationFonts, which then finds them added (a file that did not add is tried again).
void addNotationFontFiles(const QString& fontDir);

// True when the font database holds the family under that name (without case), not merely a
// substitute for it.
bool isFontFamilyPresent(const QString& family);

// The family Qt actually draws with for a requested family name.
QString resolvedFontFamily(const QString& family);

// A font for the glyphs of a notation font: the exact family, no merging of glyphs from other
// fonts and no hinting, so that widths measured in twips do not depend on the screen.
QFont glyphFont(const QString& family, double pointSize);

}  // namespace cantivo::render
