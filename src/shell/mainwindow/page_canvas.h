#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include "document/options/document_settings.h"
#include "editor/options/option_commands.h"
#include "render/selection/selection_drawing.h"

namespace cantivo::db {
class Database;
}

namespace cantivo::shell {

// What a page is engraved with: the document's running settings and the window's view options.
struct PageOptions {
  document::DocumentSettings settings;
  editor::options::ViewOptions view;
};

// Draws one page of the loaded document into the hidden page image.
class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  virtual QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) = 0;
  // The page zoom of the passes that follow; pagePixels is the page's size at that zoom.
  virtual void setZoom(double zoom) = 0;
  // Width for a new record's editor box and the page size of the last page drawn, in twips.
  virtual double NewRecordWidth() const = 0;
  virtual QSizeF pageSizeTwips() const = 0;
  // Called by every pass that draws records: the inline editor is hidden.
  virtual void setHideTxtTemp(std::function<void()> hide) = 0;
  // A document is being loaded into the working copy: whatever was kept of the last one goes.
  virtual void documentLoaded() = 0;
  // New options: every record is engraved again at the next page.
  virtual void setOptions(const PageOptions& options) = 0;
  // The language's system font, for records without a font of their own.
  virtual void setSysFont(const std::string& font) = 0;
  // The page image of the last pass without the selection marks; null when none is kept.
  virtual QImage pageImage() const = 0;
  // The marks drawn over that page image in the picture the last pass returned; none when the
  // picture is not that page image with the selection over it.
  virtual std::optional<editor::SelectionMarks> pictureMarks() const = 0;
  // Puts an area of the page (twips at the current zoom) on the clipboard as a picture.
  virtual bool copyArea(db::Database* workingCopy, int page, const QRectF& areaTwips) = 0;
};

// A4 at the drawing layer's 15 twips per pixel.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr QSize kDefaultPageTwips{11907, 16840};

// A white page: what the canvas shows until a page compositor is attached. It draws no record,
// so it keeps nothing, hides no editor, takes no options and copies nothing.
class BlankPageRenderer : public PageRenderer {
 public:
  QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) override;
  void setZoom(double) override {}
  double NewRecordWidth() const override { return 0; }
  QSizeF pageSizeTwips() const override { return QSizeF(kDefaultPageTwips); }
  void setHideTxtTemp(std::function<void()>) override {}
  void documentLoaded() override {}
  void setOptions(const PageOptions&) override {}
  void setSysFont(const std::string&) override {}
  QImage pageImage() const override { return {}; }
  std::optional<editor::SelectionMarks> pictureMarks() const override { return std::nullopt; }
  bool copyArea(db::Database*, int, const QRectF&) override { return false; }
};

// The canvas `pic`: shows the page image `Piczoom` at its size.
class PageCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PageCanvas(QWidget* parent = nullptr);
  void setPageImage(const QImage& image);
  const QImage& Piczoom() const { return image_; }
  QSize sizeHint() const override { return image_.size(); }

 signals:
  // A double click on the page, in pixels of the page image.
  void pageDoubleClicked(QPoint pixel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace cantivo::shell
