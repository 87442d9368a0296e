#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>
#include <vector>

namespace cantivo::widgets {

// Pictures made on a thread of their own while a window goes on being built. Each is queued
// with what paints it (on that thread: into an image, with no pixmap or widget) and what
// takes it in (on this thread, while its owner is still there). The queue is started once;
// collecting it takes every picture in. A picture queued after the start is made at once.
class PictureQueue {
 public:
  using Paint = std::function<QImage()>;
  using TakeIn = std::function<void(const QImage&)>;

  PictureQueue() = default;
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  void add(QObject* owner, Paint paint, TakeIn takeIn);
  void start();
  // Waits for the pictures and takes them in; at once when none wait. Collecting a queue that
  // holds none yet neither starts it nor ends the queueing.
  void collect();
  bool pending() const { return !waiting_.empty(); }

 private:
  struct Waiting {
    QPointer<QObject> owner;
    TakeIn takeIn;
  };
  struct Picture {
    Paint paint;
    QImage image;
  };
  std::vector<Waiting> waiting_;
  std::vector<Picture> pictures_;  // the thread's alone from start to collect
  std::thread painter_;
  bool started_ = false;
};

}  // namespace cantivo::widgets
