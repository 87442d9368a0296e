#include "render/fonts/font_drawability.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include "render/fonts/notation_fonts.h"

namespace cantivo::render {

bool isZhiCHiXiaoJuChi(const QString& family) {
  if (family.trimmed().isEmpty() || !isFontFamilyPresent(family)) return false;
  QFont font(family);
  font.setPointSizeF(20);
  font.setStyleStrategy(QFont::NoFontMerging);
  const QRawFont raw = QRawFont::fromFont(font);
  return raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
         raw.supportsCharacter(QChar(' '));
}

QStringList drawableFamilies() {
  QStringList out;
  for (const QString& family : QFontDatabase::families()) {
    if (isZhiCHiXiaoJuChi(family)) out.append(family);
  }
  return out;
}

bool isListedDrawable(const QString& family) {
  return QFontDatabase::families().contains(family) && isZhiCHiXiaoJuChi(family);
}

}  // namespace cantivo::render
