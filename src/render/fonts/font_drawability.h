#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::render {

// `isZhiCHiXiaoJuChi`: the family is installed under that name (not only a substitute), is
// scalable, and its glyph data holds a blank at size 20, so text in it can be drawn. Opens the
// family's face.
bool isZhiCHiXiaoJuChi(const QString& family);

// Every installed family that passes the drawability test, in the font database's order. Told
// from what fontconfig records of each face (scalable, holds a blank), without opening any.
QStringList drawableFamilies();

// The family is one of drawableFamilies() (its name as the font database spells it), told
// without listing every other family.
bool isListedDrawable(const QString& family);

// The text occurs in the usable font list written as one string, each name followed by "|"
// (a substring search that respects case), told by testing only the families it can occur in.
bool drawableListHolds(const QString& text);

}  // namespace cantivo::render
