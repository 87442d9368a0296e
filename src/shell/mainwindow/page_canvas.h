#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

namespace cantivo::db {
class Database;
}

namespace cantivo::shell {

// Draws one page of the loaded document into the hidden page image.
class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  virtual QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) = 0;
  // The page zoom of the passes that follow; pagePixels is the page's size at that zoom.
  virtual void setZoom(double zoom) {}
};

// A white page: what the canvas shows until a page compositor is attached.
class BlankPageRenderer : public PageRenderer {
 public:
  QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) override;
};

// A4 at the drawing layer's 15 twips per pixel.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr QSize kDefaultPageTwips{11907, 16840};

// The canvas `pic`: shows the page image `Piczoom` at its size.
class PageCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PageCanvas(QWidget* parent = nullptr);
  void setPageImage(const QImage& image);
  const QImage& Piczoom() const { return image_; }
  QSize sizeHint() const override { return image_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace cantivo::shell
