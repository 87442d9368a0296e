#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::render {

// `isZhiCHiXiaoJuChi`: the family is installed under that name (not only a substitute) and
// its glyph data holds a blank at size 20, so text in it can be drawn.
bool isZhiCHiXiaoJuChi(const QString& family);

// Every installed family that passes the drawability test, in the font database's order.
QStringList drawableFamilies();

// The family is one of drawableFamilies() (its name as the font database spells it), told
// without testing every other family.
bool isListedDrawable(const QString& family);

}  // namespace cantivo::render
