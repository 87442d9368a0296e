#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "skin/packages/skin_packages.h"

class QPainter;
class QWidget;

namespace cantivo::skin {

// The main window's skinnable panels, by `PanelName`.
class PanelSkinHost {
 public:
  virtual ~PanelSkinHost() = default;
  virtual QWidget* panelWidget(const QString& panelName) = 0;
};

// Panel skins: each panel keeps the pictures painted on it, read from the skin folder, and
// draws them behind its children whenever it paints.
class PanelSkins : public QObject {
 public:
  explicit PanelSkins(PanelSkinHost& host) : host_(host) {}

  // A file without ":" or "/" at its start is taken from the skin folder; a missing or unreadable
  // file leaves the panel as it is.
  void PaintPanelSkin(const QString& panel, const QString& x, const QString& y, const QString& w,
                      const QString& h, const QString& file, const QString& mode);
  // The desktop, the toolbar and the tool-window panels; then the control skin repaints.
  void ApplyPanelSkins();
  // Pictures a package check has just decoded, taken as read from their files while the files
  // stay as they are.
  void KeepCheckedPictures(std::vector<CheckedPicture> pictures);
  // (-1, -1) clears the tab strip; else the current tab is marked 30 pixels left of x.
  void PaintTabSkin(double x, double y);
  // The background of a ruler: "rulerh.gif" (horizontal) or "rulerv.gif", tiled.
  static void PaintRulerSkin(QPainter& painter, QSize size, bool horizontal);

  // The panel's background as it paints it; a null image for a panel never painted.
  QImage background(const QString& panel) const;

 protected:
  // Paints a panel's background picture before the panel paints itself.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* target(const QString& panel);
  struct Layer {
    QString x, y, w, h, mode;
    QImage picture;
  };
  // The pictures painted on a panel of this size, in order, over the panel's colour. A panel
  // of another size starts afresh.
  struct Background {
    QPointer<QWidget> widget;
    QSize size;
    std::vector<Layer> layers;
  };
  static void paintBackground(QPainter& painter, const Background& background);
  QHash<QString, Background> backgrounds_;
  // Pictures read once and again only when their file changes.
  struct Cached {
    QDateTime modified;
    qint64 size = -1;
    QImage picture;
  };
  QImage picture(const QString& file);
  QHash<QString, Cached> pictures_;
  PanelSkinHost& host_;
};

// A downloaded skin or desktop package: checked, stored and loaded (InstallUiPackage); then the
// glyph strips are read anew and the panels repainted. A refused package changes nothing.
PackageResult InstallSkinPackage(UiPackageKind kind, const QByteArray& text, PanelSkins& panels);

// Reads a skin picture by content; a null image when it is missing or unreadable.
QImage LoadSkinPicture(const QString& file);

}  // namespace cantivo::skin
