#pragma once

#include <QImage>
#include <QWidget>

namespace cantivo::shell {

// The work area `Picture3`: parent of the page canvas and of every tool window.
class DeskTop : public QWidget {
  Q_OBJECT
 public:
  explicit DeskTop(QWidget* parent = nullptr);

 signals:
  void resized();
  // A press on the bare work area, outside the page and the tool windows.
  void clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A panel that shows one picture at its top left: the rulers `picRuler`.
class PicturePanel : public QWidget {
  Q_OBJECT
 public:
  explicit PicturePanel(QWidget* parent = nullptr) : QWidget(parent) {}
  void setPicture(const QImage& image);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace cantivo::shell
