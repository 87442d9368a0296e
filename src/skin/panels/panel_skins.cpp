/*
 * Reads skin pictures with checks on header size and decode budget, and caches them by absolute
 * path until the file's time or size changes. It also keeps a stack of picture layers for each
 * panel widget. PaintPanelSkin finds the widget through the host, adds a layer and installs this
 * object as the widget's event filter. On each Paint event the filter draws the panel colour and
 * the layers, and the widget then paints over them. InstallSkinPackage installs a package, reloads
 * the glyph strips, seeds the cache with the pictures its check decoded, then reapplies every
 * panel through ApplyPanelSkins.
 */
#include "skin/panels/panel_skins.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include <utility>

#include "platform/files/program_folder.h"
#include "platform/pictures/decode_budget.h"
#include "platform/pictures/picture_format.h"
#include "skin/engine/skinner.h"
#include "skin/packages/skin_packages.h"
#include "skin/panels/panel_painting.h"

namespace cantivo::skin {
namespace {

// One entry of the fixed table: the panel name, the picture file in the skin folder and the layout
// mode.
struct PanelImage {
  const char* panel;
  const char* file;
  const char* mode;
};

// ApplyPanelSkins' table order; the desktop comes first.
constexpr PanelImage kPanelImages[] = {
    {"ToolBar", "toolbarbg.gif", "Repeat"},        {"ToolBox", "toolbox.gif", "Stretch"},
    {"LeftBox", "leftbox.gif", "Stretch"},         {"BottomBox", "bottombox.gif", "Stretch"},
    {"MouseBox", "mousebox.gif", "Stretch"},       {"ResourcesBox", "resourcesbox.gif", "Stretch"},
    {"PropertiesBox", "propertiesbox.gif", "Stretch"}, {"BeatBox", "beatbox.gif", "Stretch"},
    {"PitchBox", "pitchbox.gif", "Stretch"},       {"TinyOprBox", "tinyoprbox.gif", "Stretch"},
    {"MouseToolBox", "mousetoolbox.gif", "Stretch"}, {"OpringBox", "opringbox.gif", "Stretch"},
};

QString skinFile(const QString& file) {
  // A name containing ":" anywhere, or starting with "/", is used as it stands. Any other name is
  // appended directly to the skin folder path.
  if (file.contains(QLatin1Char(':')) || file.startsWith(QLatin1Char('/'))) return file;
  return platform::programPath(QLatin1String(kSkinFolderName)) + file;
}

}  // namespace

QImage LoadSkinPicture(const QString& file) {
  const QString path = skinFile(file);
  if (!QFileInfo(path).isFile()) return {};
  // The size comes from the header before any decoding, so a picture with an invalid size, a side
  // over kMaxPictureSide or a size over the decode budget is refused without being read.
  QImageReader reader(path);
  platform::pictures::readByContent(reader);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
  if (!platform::pictures::withinDecodeBudget(reader)) return {};
  return platform::pictures::paintReady(reader.read());
}

QWidget* PanelSkins::target(const QString& panel) { return host_.panelWidget(panel); }

QImage PanelSkins::picture(const QString& file) {
  const QFileInfo info(skinFile(file));
  if (!info.isFile()) return {};
  const QString key = info.absoluteFilePath();
  const auto it = pictures_.constFind(key);
  // The cache hits only when both the modification time and the byte size still match.
  if (it != pictures_.constEnd() && it->modified == info.lastModified() && it->size == info.size())
    return it->picture;
  const QImage read = LoadSkinPicture(file);
  // A failed read is cached too, as a null image, so a broken file is not read again until it
  // changes.
  pictures_.insert(key, {info.lastModified(), info.size(), read});
  return read;
}

// The images are stored under the files' current time and size, so picture() returns them later
// without decoding again. Pictures whose file is gone, or whose image is null, are dropped.
void PanelSkins::KeepCheckedPictures(std::vector<CheckedPicture> pictures) {
  for (CheckedPicture& p : pictures) {
    const QFileInfo info(p.path);
    if (!info.isFile() || p.image.isNull()) continue;
    pictures_.insert(info.absoluteFilePath(), {info.lastModified(), info.size(), std::move(p.image)});
  }
}

namespace {

// Layers this many deep are painted into one picture, which takes their place.
constexpr std::size_t kMaxLayers = 8;

// True when an opaque picture painted so hides the whole panel.
bool coversPanel(QSize panel, const QString& x, const QString& y, const QString& w, const QString& h,
                 const QImage& picture, const QString& mode) {
  // Only pictures without an alpha channel can hide what lies beneath. Pad always fills the whole
  // panel.
  if (picture.hasAlphaChannel()) return false;
  if (mode == QLatin1String("Pad")) return true;
  if (mode != QLatin1String("Stretch") && mode != QLatin1String("Repeat")) return false;
  const int X = PanelPosition(x, panel.width()), Y = PanelPosition(y, panel.height());
  const int W = PanelPosition(w, panel.width()), H = PanelPosition(h, panel.height());
  // Stretch fills W by H from X, Y; Repeat tiles from X, Y up to W, H.
  const int right = mode == QLatin1String("Stretch") ? X + W : W;
  const int bottom = mode == QLatin1String("Stretch") ? Y + H : H;
  return X <= 0 && Y <= 0 && right >= panel.width() && bottom >= panel.height();
}

}  // namespace

void PanelSkins::paintBackground(QPainter& painter, const Background& b) {
  painter.save();
  // IntersectClip keeps any clip the painter already has, such as the paint event's region, and
  // also limits drawing to the recorded size.
  painter.setClipRect(QRect(QPoint(0, 0), b.size), Qt::IntersectClip);
  painter.fillRect(QRect(QPoint(0, 0), b.size), b.widget->palette().color(QPalette::Window));
  // Layers are drawn in the order they were added, so later pictures lie on top.
  for (const Layer& l : b.layers) PaintPanelPicture(painter, b.size, l.x, l.y, l.w, l.h, l.picture, l.mode);
  painter.restore();
}

QImage PanelSkins::background(const QString& panel) const {
  const auto it = backgrounds_.constFind(panel);
  // The QPointer turns null once the widget is destroyed. Such a panel, or one never painted,
  // gives a null image.
  if (it == backgrounds_.constEnd() || !it->widget) return {};
  // RGB32 is opaque, so the flattened picture includes the panel colour.
  QImage image(it->size, QImage::Format_RGB32);
  QPainter p(&image);
  paintBackground(p, *it);
  return image;
}

void PanelSkins::PaintPanelSkin(const QString& panel, const QString& x, const QString& y,
                                const QString& w, const QString& h, const QString& file,
                                const QString& mode) {
  QWidget* widget = target(panel);
  if (!widget || widget->width() <= 0 || widget->height() <= 0) return;
  const QImage picture = this->picture(file);
  if (picture.isNull()) return;
  Background& b = backgrounds_[panel];
  if (b.widget != widget) widget->installEventFilter(this);
  b.widget = widget;
  // A new size makes the old layers meaningless. A covering picture would hide them all, so they
  // are dropped.
  if (b.size != widget->size() || coversPanel(widget->size(), x, y, w, h, picture, mode)) {
    b.size = widget->size();
    b.layers.clear();
  }
  // When the stack reaches kMaxLayers, the current layers are rendered into one full-panel Stretch
  // layer before the new one is added. After that step the stack holds two layers, so it never
  // exceeds kMaxLayers.
  if (b.layers.size() >= kMaxLayers) {
    const QImage flat = background(panel);
    b.layers.clear();
    b.layers.push_back({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("W"), QStringLiteral("H"),
                        QStringLiteral("Stretch"), flat});
  }
  b.layers.push_back({x, y, w, h, mode, picture});
  widget->update();
}

void PanelSkins::ApplyPanelSkins() {
  // The desktop picture is laid out with Pad first, and only when its file exists.
  const QString desktop = platform::programPath(QLatin1String(kDesktopPicture));
  if (QFileInfo::exists(desktop))
    PaintPanelSkin(QStringLiteral("DeskTop"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("W"), QStringLiteral("H"), desktop, QStringLiteral("Pad"));
  for (const PanelImage& p : kPanelImages) {
    PaintPanelSkin(QLatin1String(p.panel), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("W"), QStringLiteral("H"), QLatin1String(p.file),
                   QLatin1String(p.mode));
  }
  // The controls repaint over the new backgrounds; nothing is detached per layout pass.
  if (QWidget* any = target(QStringLiteral("ToolBar"))) SkinEngine::instance().refresh(any->window());
}

bool PanelSkins::eventFilter(QObject* watched, QEvent* event) {
  // The filter always returns false, so the widget still receives every event and paints itself
  // after the background.
  if (event->type() != QEvent::Paint) return false;
  for (const Background& b : std::as_const(backgrounds_)) {
    if (b.widget != watched) continue;
    QPainter p(b.widget.data());
    paintBackground(p, b);
    break;
  }
  return false;
}

void PanelSkins::PaintTabSkin(double x, double y) {
  // An opaque tab strip tiled over the whole panel covers it, which also drops the previous tab
  // marker.
  PaintPanelSkin(QStringLiteral("DocTab"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("W"), QStringLiteral("H"), QStringLiteral("tabbg.gif"),
                 QStringLiteral("Repeat"));
  if (y < 0) return;
  // For example, x=200 and y=0 give a tab.gif layer at X=170, 165 wide, down to the panel's
  // height. A fractional x such as 170.5 is read as 170.
  PaintPanelSkin(QStringLiteral("DocTab"), QString::number(x - 30), QString::number(y),
                 QStringLiteral("165"), QStringLiteral("H"), QStringLiteral("tab.gif"),
                 QStringLiteral("Stretch"));
}

PackageResult InstallSkinPackage(UiPackageKind kind, const QByteArray& text, PanelSkins& panels) {
  PackageResult result = InstallUiPackage(kind, text);
  if (!result.ok) return result;
  // The order matters: the cache is seeded before ApplyPanelSkins, so the panels use the already
  // checked pictures. std::exchange leaves the returned result without pictures.
  SkinEngine::instance().reloadSkin();
  panels.KeepCheckedPictures(std::exchange(result.pictures, {}));
  panels.ApplyPanelSkins();
  return result;
}

// This reads the file on each call, outside the cache. A missing file gives a null picture, which
// draws nothing.
void PanelSkins::PaintRulerSkin(QPainter& painter, QSize size, bool horizontal) {
  const QImage picture = LoadSkinPicture(horizontal ? QStringLiteral("rulerh.gif")
                                                    : QStringLiteral("rulerv.gif"));
  PaintPanelPicture(painter, size, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("W"),
                    QStringLiteral("H"), picture, QStringLiteral("Repeat"));
}

}  // namespace cantivo::skin
