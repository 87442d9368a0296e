#include "shell/mainwindow/page_pointers.h"

#include <QPixmap>

#include "platform/files/program_folder.h"

namespace cantivo::shell {

QPoint pointerHotSpot(const QString& iconName, QSize size) {
  // The lens centre of the zoom pointers (drawn by scripts/draw_pointer_icons.py).
  if (iconName == QLatin1String("zoomin.ico") || iconName == QLatin1String("zoomout.ico")) {
    return {size.width() * 12 / 32, size.height() * 12 / 32};
  }
  return {size.width() / 2, size.height() / 2};
}

QCursor canvasCursor(editor::PointerKind kind, const QString& iconName) {
  using editor::PointerKind;
  switch (kind) {
    case PointerKind::kDefault: return Qt::ArrowCursor;
    case PointerKind::kCross: return Qt::CrossCursor;
    case PointerKind::kIBeam: return Qt::IBeamCursor;
    case PointerKind::kSizeNESW: return Qt::SizeBDiagCursor;
    case PointerKind::kSizeNS: return Qt::SizeVerCursor;
    case PointerKind::kSizeNWSE: return Qt::SizeFDiagCursor;
    case PointerKind::kSizeWE: return Qt::SizeHorCursor;
    case PointerKind::kCustom: break;
  }
  // Icon names come from the program itself; a name with a path part is no icon of the folder.
  if (iconName.isEmpty() || iconName.contains(QLatin1Char('/')) || iconName.contains(QLatin1Char('\\'))) {
    return Qt::ArrowCursor;
  }
  const QPixmap picture(platform::programPath(QStringLiteral("DORU/") + iconName));
  if (picture.isNull()) return Qt::ArrowCursor;
  const QPoint hot = pointerHotSpot(iconName, picture.size());
  return QCursor(picture, hot.x(), hot.y());
}

}  // namespace cantivo::shell
