/*
 * Answers whether fonts can draw text: one family by opening its face, every installed family by
 * what the font matcher records of its faces, and whether a text occurs in the joined list of
 * drawable names.
 */
#include "render/fonts/font_drawability.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include "core/lang/main_texts.h"
#include "platform/fontmatch/scalable_faces.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::render {

bool isZhiCHiXiaoJuChi(const QString& family) {
  if (family.trimmed().isEmpty() || !isFontFamilyPresent(family)) return false;
  // A family the database does not list under that name, or one that cannot scale, fails before
  // any face is opened.
  if (!QFontDatabase::isSmoothlyScalable(family)) return false;
  QFont font(family);
  font.setPointSizeF(20);
  font.setStyleStrategy(QFont::NoFontMerging);
  const QRawFont raw = QRawFont::fromFont(font);
  // NoFontMerging keeps the raw font to a single face, and comparing its family name rejects a
  // face matched in place of the one asked for.
  return raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
         raw.supportsCharacter(QChar(' '));
}

QStringList drawableFamilies() {
  const QSet<QString> drawable = platform::fontmatch::scalableFamiliesWithBlank();
  QStringList out;
  for (const QString& family : QFontDatabase::families()) {
    if (drawable.contains(family)) out.append(family);
  }
  return out;
}

bool isListedDrawable(const QString& family) {
  return QFontDatabase::families().contains(family) &&
         platform::fontmatch::scalableFamiliesWithBlank().contains(family);
}

bool drawableListHolds(const QString& text) {
  // An empty text occurs in any list.
  if (text.isEmpty()) return true;
  // A text with a separator can span names: only the whole list answers.
  if (text.contains(QLatin1Char('|'))) return lang::FontListText(drawableFamilies()).contains(text);
  for (const QString& family : QFontDatabase::families()) {
    // A text without a separator can only lie inside one name, so only families containing it are
    // tested, each by opening its face.
    if (family.contains(text) && isZhiCHiXiaoJuChi(family)) return true;
  }
  return false;
}

}  // namespace cantivo::render
