#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace cantivo::skin {

// A position text of a panel skin: pixels read from the leading digits, or "W"/"H" for the whole
// width or height.
int PanelPosition(const QString& text, int whole);

// Paints picture onto a panel of the painter's size in mode "Stretch", "Repeat" or "Pad"; any
// other mode, an empty picture or an empty panel draws nothing.
void PaintPanelPicture(QPainter& painter, QSize panel, const QString& x, const QString& y,
                       const QString& w, const QString& h, const QImage& picture,
                       const QString& mode);

}  // namespace cantivo::skin
