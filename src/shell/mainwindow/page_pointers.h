#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>

#include "editor/pagemouse/page_mouse.h"

namespace cantivo::shell {

// Hot spot of a pointer icon of "DORU"; the middle of the picture for icons not in the table.
QPoint pointerHotSpot(const QString& iconName, QSize pictureSize);

// The cursor of a canvas pointer; kCustom loads "DORU/" + iconName from the program folder and
// falls back to the arrow when the file cannot be read.
QCursor canvasCursor(editor::PointerKind kind, const QString& iconName);

}  // namespace cantivo::shell
