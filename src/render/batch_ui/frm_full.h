#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include "render/draw/figure_list.h"

class QLabel;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::render::batch_ui {

// The page picture of the full-screen view, drawn from the page's figures at a scale and scribbled on.
class FullPagePicture : public QWidget {
  Q_OBJECT
 public:
  explicit FullPagePicture(QWidget* parent);
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QPoint last_;
  QPoint grab_;
};

// `frmfull`: the exported page enlarged or reduced on black; any key or "Exit" closes it.
class frmfull : public QDialog {
  Q_OBJECT
 public:
  static constexpr double kZoomStep = 4.0 / 3.0;
  static constexpr int kMaxPictureSide = 16384;

  // The figures of page ExportPage as SaveEMF records them and the page size in twips.
  frmfull(draw::FigureList figures, QSizeF pageTwips, const lang::LanguageService& lang, QWidget* owner = nullptr);

  double scale() const { return scale_; }
  void ZoomIn();
  void ZoomOut();
  FullPagePicture* picfull = nullptr;
  QPushButton* cmdExit = nullptr;
  QPushButton* cmdZoomIn = nullptr;
  QPushButton* cmdZoomOut = nullptr;

 protected:
  void keyPressEvent(QKeyEvent*) override { close(); }
  void resizeEvent(QResizeEvent*) override { centre(); }

 private:
  void redraw();
  void centre();

  draw::FigureList figures_;
  QSizeF page_;
  double scale_ = 1;
};

}  // namespace cantivo::render::batch_ui
