#pragma once

#include <QPoint>
#include <QRect>
#include <QToolButton>

#include <span>
#include <vector>

namespace cantivo::widgets {
class PictureQueue;
}

namespace cantivo::editor::palettes_ui {

// One button of a palette (`imgss` n or `imgQss` n): it looks pressed while any mouse button
// holds it and reports the release with the button (1 left, 2 right, 4 middle), the shift
// state and the pointer on the screen.
class PaletteButton : public QToolButton {
  Q_OBJECT
 public:
  PaletteButton(const QString& control, int index, QWidget* parent);
  int index() const { return index_; }

 signals:
  void pressed(int index, int button, QPoint global);
  void released(int index, int button, int shift, QPoint global);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int index_;
  int held_ = 0;
};

// The buttons of a palette window laid out in rows of `columns` inside area, with their
// pictures from pictureFolder: painted at once, or queued on `pictures` when one is given.
std::vector<PaletteButton*> addPaletteButtons(QWidget* window, std::span<const int> buttons, int columns,
                                              QRect area, const QString& pictureFolder,
                                              widgets::PictureQueue* pictures = nullptr);
// The picture of palette button index for button: painted at once, or queued on `pictures`
// when one is given.
void setButtonPicture(QAbstractButton* button, int index, QSize size, const QString& pictureFolder,
                      widgets::PictureQueue* pictures);

}  // namespace cantivo::editor::palettes_ui
