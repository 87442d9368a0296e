/*
 * Queued pictures are painted in order on one thread begun by start, and collect joins that
 * thread, hands each image to its taker and empties the queue. Because started_ stays true
 * afterwards, any later add paints and takes in at once on the caller's thread.
 */
#include "widgets/picture_queue/picture_queue.h"

namespace cantivo::widgets {

PictureQueue::~PictureQueue() {
  if (painter_.joinable()) painter_.join();
}

void PictureQueue::add(QObject* owner, Paint paint, TakeIn takeIn) {
  if (started_) {
    takeIn(paint());
    return;
  }
  waiting_.push_back({owner, std::move(takeIn)});
  pictures_.push_back({std::move(paint), {}});
}

void PictureQueue::start() {
  if (started_) return;
  started_ = true;
  if (pictures_.empty()) return;
  painter_ = std::thread([this] {
    for (Picture& p : pictures_) p.image = p.paint();
  });
}

void PictureQueue::collect() {
  // Nothing queued yet: pictures queued later still wait for their thread.
  if (!started_ && pictures_.empty()) return;
  start();
  if (painter_.joinable()) painter_.join();
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    // waiting_ and pictures_ are pushed together, so index i pairs each taker with its image; an
    // owner destroyed meanwhile has a null QPointer, and its image is dropped.
    if (waiting_[i].owner) waiting_[i].takeIn(pictures_[i].image);
  }
  waiting_.clear();
  pictures_.clear();
}

}  // namespace cantivo::widgets
