#include "widgets/standard_pictures/standard_pictures.h"

#include <QGuiApplication>

#include <array>

namespace cantivo::widgets {
namespace {

// A picture as Qt's common style builds it when no icon theme has it: images named
// "<name>-<size>.png" for each size, and for a folder the open one as its On state.
struct BuiltInPicture {
  QStyle::StandardPixmap sp;
  const char* name;
  std::array<int, 3> sizes;  // 0 ends a shorter list
  const char* onName = nullptr;
};

constexpr std::array<int, 3> kDialogSizes{16, 32, 128};

// The pictures the program shows, with the common style's images, sizes and states.
constexpr BuiltInPicture kPictures[] = {
    {QStyle::SP_FileIcon, "file", kDialogSizes},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", kDialogSizes},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", kDialogSizes},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply", kDialogSizes},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", kDialogSizes},
    {QStyle::SP_ArrowLeft, "left", kDialogSizes},
    {QStyle::SP_ArrowRight, "right", kDialogSizes},
    {QStyle::SP_ArrowUp, "up", kDialogSizes},
    {QStyle::SP_ArrowDown, "down", kDialogSizes},
    {QStyle::SP_DirIcon, "dirclosed", kDialogSizes, "diropen"},
    {QStyle::SP_DirHomeIcon, "dirclosed", kDialogSizes, "diropen"},
    {QStyle::SP_DirOpenIcon, "diropen", {16, 0, 0}},
    {QStyle::SP_TrashIcon, "trash", kDialogSizes},
    {QStyle::SP_BrowserReload, "refresh", {24, 32, 0}},
    {QStyle::SP_MediaPlay, "media-play", {16, 32, 0}},
    {QStyle::SP_MediaStop, "media-stop", {16, 32, 0}},
};

QString imagePath(const char* name, int size) {
  return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
      .arg(QLatin1String(name))
      .arg(size);
}

// Back and forward point the way the layout reads, as in the common style.
QStyle::StandardPixmap drawnPicture(QStyle::StandardPixmap sp) {
  const bool rtl = QGuiApplication::isRightToLeft();
  if (sp == QStyle::SP_ArrowBack) return rtl ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft;
  if (sp == QStyle::SP_ArrowForward) return rtl ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight;
  return sp;
}

}  // namespace

QIcon standardPicture(QStyle::StandardPixmap sp, const QStyle& style) {
  const QStyle::StandardPixmap drawn = drawnPicture(sp);
  for (const BuiltInPicture& picture : kPictures) {
    if (picture.sp != drawn) continue;
    QIcon icon;
    qsizetype sizes = 0;
    for (const int size : picture.sizes) {
      if (size == 0) break;
      ++sizes;
      icon.addFile(imagePath(picture.name, size), QSize(size, size), QIcon::Normal, QIcon::Off);
      if (picture.onName) icon.addFile(imagePath(picture.onName, size), QSize(size, size), QIcon::Normal, QIcon::On);
    }
    // An image Qt does not have is left out of the icon.
    const bool complete = icon.availableSizes(QIcon::Normal, QIcon::Off).size() == sizes &&
                          (!picture.onName || icon.availableSizes(QIcon::Normal, QIcon::On).size() == sizes);
    return complete ? icon : style.standardIcon(sp);
  }
  return style.standardIcon(sp);
}

}  // namespace cantivo::widgets
