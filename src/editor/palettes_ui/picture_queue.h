#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <thread>
#include <vector>

namespace cantivo::editor::palettes_ui {

// Palette pictures made on a thread of their own while the window goes on being built. The
// pictures are queued, the queue is started once, and collecting it gives each button still
// there its picture. Nothing else may set a queued button's icon before it is collected.
class PictureQueue {
 public:
  PictureQueue() = default;
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  // Before `start` only; later the picture is painted at once.
  void add(QAbstractButton* button, int index, QSize size, const QString& pictureFolder);
  void start();
  // Waits for the pictures and sets them; at once when none wait.
  void collect();
  bool pending() const { return !buttons_.empty(); }

 private:
  struct Picture {
    int index;
    QSize size;
    QString folder;
    QImage image;
  };
  std::vector<QPointer<QAbstractButton>> buttons_;
  std::vector<Picture> pictures_;  // the thread's alone from start to collect
  std::thread painter_;
  bool started_ = false;
};

}  // namespace cantivo::editor::palettes_ui
