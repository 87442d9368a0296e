#include "widgets/standard_pictures/standard_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace cantivo::widgets {
namespace {

// A picture as Qt's common style builds it when no icon theme has it: images named
// "<name>-<width>.png" for each size, for a folder the open one as its On state, and for a
// picture that points along the line, another for right-to-left layouts.
struct BuiltInPicture {
  QStyle::StandardPixmap sp;
  const char* name;
  std::array<QSize, 3> sizes;  // an empty size ends a shorter list
  const char* onName = nullptr;
  const char* rightToLeftName = nullptr;
};

constexpr std::array<QSize, 3> kDialogSizes{QSize(16, 16), QSize(32, 32), QSize(128, 128)};
constexpr std::array<QSize, 3> squares(int a, int b = 0) { return {QSize(a, a), QSize(b, b), QSize()}; }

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
    {QStyle::SP_DirOpenIcon, "diropen", squares(16)},
    {QStyle::SP_TrashIcon, "trash", kDialogSizes},
    {QStyle::SP_BrowserReload, "refresh", squares(24, 32)},
    {QStyle::SP_MediaPlay, "media-play", squares(16, 32)},
    {QStyle::SP_MediaStop, "media-stop", squares(16, 32)},
    // Every menu bar makes its extension button's picture as it is made.
    {QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", {QSize(8, 5), QSize(16, 10), QSize(32, 20)},
     nullptr, "toolbar-ext-h-rtl"},
    {QStyle::SP_ToolBarVerticalExtensionButton, "toolbar-ext-v", {QSize(5, 8), QSize(10, 16), QSize(20, 32)}},
};

// One image of a picture, in Qt's resources.
struct BuiltInImage {
  QString path;
  QSize size;
  QIcon::State state;
};

// One of Qt's images, read as the PNG it is: a reader left to find the format asks every
// installed image plugin, each loaded for it.
QImage readImage(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// Of a picture's images, the one Qt's own icon would use for a size: of the images in the
// state asked for (or else the other state), the smallest at least as large, or else the largest.
int imageOf(const std::vector<BuiltInImage>& images, const QSize& size, QIcon::State state) {
  const bool held = std::any_of(images.begin(), images.end(), [state](const BuiltInImage& i) { return i.state == state; });
  const QIcon::State wanted = held ? state : (state == QIcon::On ? QIcon::Off : QIcon::On);
  const qint64 asked = qint64(size.width()) * size.height();
  int best = -1;
  for (size_t i = 0; i < images.size(); ++i) {
    if (images[i].state != wanted) continue;
    if (best < 0) {
      best = int(i);
      continue;
    }
    const QSize& a = images[i].size;
    const QSize& b = images[size_t(best)].size;
    const qint64 areaA = qint64(a.width()) * a.height();
    const qint64 areaB = qint64(b.width()) * b.height();
    qint64 chosen = std::max(areaA, areaB);
    if (chosen >= asked && std::min(areaA, areaB) >= asked) chosen = std::min(areaA, areaB);
    if (chosen == areaA) best = int(i);
  }
  return best;
}

// An image's size fitted into the size asked for, as an icon scales its image down.
QSize fitted(QSize image, const QSize& asked) {
  if (image.width() > asked.width() || image.height() > asked.height()) image.scale(asked, Qt::KeepAspectRatio);
  return image;
}

// A picture's images, each read only when a size that needs it is first asked for: Qt reads
// every image of an icon as it is added, the 128 px ones no window paints among them.
class BuiltInPictureEngine : public QIconEngine {
 public:
  explicit BuiltInPictureEngine(std::vector<BuiltInImage> images)
      : images_(std::move(images)), read_(images_.size()) {}

  QIconEngine* clone() const override { return new BuiltInPictureEngine(*this); }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
    const int i = imageOf(images_, size, state);
    if (i < 0) return {};
    return fitted(images_[size_t(i)].size, size);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int i = imageOf(images_, size, state);
    return i < 0 ? QPixmap() : read(i).pixmap(size, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode != QIcon::Normal) return sizes;
    for (const BuiltInImage& image : images_) {
      if (image.state == state) sizes << image.size;
    }
    return sizes;
  }

 private:
  // The icon of the one image, read now if it was not yet.
  const QIcon& read(int i) {
    std::optional<QIcon>& icon = read_[size_t(i)];
    if (!icon) {
      const BuiltInImage& image = images_[size_t(i)];
      icon.emplace();
      icon->addPixmap(QPixmap::fromImage(readImage(image.path)), QIcon::Normal, image.state);
    }
    return *icon;
  }

  std::vector<BuiltInImage> images_;
  std::vector<std::optional<QIcon>> read_;
};

QString imagePath(const char* name, QSize size) {
  return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
      .arg(QLatin1String(name))
      .arg(size.width());
}

// Back and forward point the way the layout reads, as in the common style.
QStyle::StandardPixmap drawnPicture(QStyle::StandardPixmap sp) {
  const bool rtl = QGuiApplication::isRightToLeft();
  if (sp == QStyle::SP_ArrowBack) return rtl ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft;
  if (sp == QStyle::SP_ArrowForward) return rtl ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight;
  return sp;
}

// The images of the built-in picture sp; none when it is not built in or an image Qt should
// have is missing (the picture is the style's then).
std::vector<BuiltInImage> builtInImages(QStyle::StandardPixmap sp) {
  const QStyle::StandardPixmap drawn = drawnPicture(sp);
  std::vector<BuiltInImage> images;
  for (const BuiltInPicture& picture : kPictures) {
    if (picture.sp != drawn) continue;
    const bool mirrored = picture.rightToLeftName && QGuiApplication::isRightToLeft();
    const char* name = mirrored ? picture.rightToLeftName : picture.name;
    for (const QSize size : picture.sizes) {
      if (size.isEmpty()) break;
      images.push_back({imagePath(name, size), size, QIcon::Off});
      if (picture.onName) images.push_back({imagePath(picture.onName, size), size, QIcon::On});
    }
    break;
  }
  const bool complete = std::all_of(images.begin(), images.end(),
                                    [](const BuiltInImage& i) { return QFile::exists(i.path); });
  if (!complete) images.clear();
  return images;
}

}  // namespace

QIcon standardPicture(QStyle::StandardPixmap sp, const QStyle& style) {
  std::vector<BuiltInImage> images = builtInImages(sp);
  return images.empty() ? style.standardIcon(sp) : QIcon(new BuiltInPictureEngine(std::move(images)));
}

QIcon StandardPicturesStyle::standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const {
  std::vector<BuiltInImage> images = builtInImages(sp);
  if (images.empty()) return QProxyStyle::standardIcon(sp, option, widget);
  return QIcon(new BuiltInPictureEngine(std::move(images)));
}

QImage standardPictureImage(QStyle::StandardPixmap sp, int side) {
  const std::vector<BuiltInImage> images = builtInImages(sp);
  const QSize box(side, side);
  const int i = imageOf(images, box, QIcon::Off);
  if (i < 0) return {};
  QImage image = readImage(images[size_t(i)].path);
  // An image smaller than its size ("apply" is 15 by 16) is stretched as the icon paints it.
  if (image.size() != images[size_t(i)].size) return {};
  // As a pixmap holds it, and scaled down as the icon scales its pixmap.
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const QSize actual = fitted(image.size(), box);
  if (actual != image.size()) image = image.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace cantivo::widgets
