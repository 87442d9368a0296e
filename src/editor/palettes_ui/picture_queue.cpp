/*
 * Gathers buttons with their picture requests, paints all of them on one worker thread once
 * started, and gives the images to the buttons on collect. The buttons are held through QPointer,
 * so a button deleted before collect is skipped.
 */
#include "editor/palettes_ui/picture_queue.h"

#include <QIcon>
#include <QPixmap>

#include "editor/palettes_ui/palette_pictures.h"

namespace cantivo::editor::palettes_ui {

PictureQueue::~PictureQueue() {
  if (painter_.joinable()) painter_.join();
}

void PictureQueue::add(QAbstractButton* button, int index, QSize size, const QString& pictureFolder) {
  if (started_) {
    button->setIcon(QIcon(paintButtonPicture(index, size, pictureFolder)));
    return;
  }
  buttons_.emplace_back(button);
  pictures_.push_back({index, size, pictureFolder, {}});
}

void PictureQueue::start() {
  if (started_) return;
  started_ = true;
  if (pictures_.empty()) return;
  painter_ = std::thread([this] {
    for (Picture& p : pictures_) p.image = paintButtonImage(p.index, p.size, p.folder);
  });
}

void PictureQueue::collect() {
  start();
  // The join must come before the loop, because until then the thread may still be writing
  // pictures_.
  if (painter_.joinable()) painter_.join();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]) buttons_[i]->setIcon(QIcon(QPixmap::fromImage(pictures_[i].image)));
  }
  buttons_.clear();
  pictures_.clear();
}

}  // namespace cantivo::editor::palettes_ui
