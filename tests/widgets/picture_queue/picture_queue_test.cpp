#include "widgets/picture_queue/picture_queue.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QThread>

#include <memory>
#include <vector>

namespace cantivo::widgets {
namespace {

QImage filled(QColor color) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  return image;
}

// What a picture's owner took in, and on which thread.
struct Owner : QObject {
  QImage picture;
  int takenIn = 0;
  QThread* thread = nullptr;
};

PictureQueue::TakeIn takeInto(Owner* owner) {
  return [owner](const QImage& image) {
    owner->picture = image;
    ++owner->takenIn;
    owner->thread = QThread::currentThread();
  };
}

const QColor kColors[] = {Qt::red, Qt::green, Qt::blue};

// Each owner still there takes its own picture in, on this thread and only when the queue is
// collected; the pictures were painted on another.
TEST(PictureQueue, CollectingGivesEachOwnerStillThereItsPicture) {
  std::vector<std::unique_ptr<Owner>> owners;
  PictureQueue queue;
  std::vector<QThread*> paintedOn(3);
  for (int i = 0; i < 3; ++i) {
    owners.push_back(std::make_unique<Owner>());
    queue.add(owners.back().get(), [i, &paintedOn] {
      paintedOn[std::size_t(i)] = QThread::currentThread();
      return filled(kColors[i]);
    }, takeInto(owners.back().get()));
  }
  queue.start();
  owners[1].reset();
  EXPECT_TRUE(queue.pending());
  EXPECT_EQ(owners[0]->takenIn, 0);
  queue.collect();
  EXPECT_FALSE(queue.pending());
  for (int i : {0, 2}) {
    EXPECT_EQ(owners[std::size_t(i)]->picture, filled(kColors[i])) << i;
    EXPECT_EQ(owners[std::size_t(i)]->thread, QThread::currentThread()) << i;
    EXPECT_NE(paintedOn[std::size_t(i)], QThread::currentThread()) << i;
  }
  // Collected once: a second collect takes nothing in again.
  queue.collect();
  EXPECT_EQ(owners[0]->takenIn, 1);
}

// Collected before anything is queued, the queue still waits for its pictures; collected
// without a start, they still come; queued after the start, a picture is made and taken in at
// once; dropped while it paints, the queue waits and takes nothing in.
TEST(PictureQueue, PicturesComeWhetherOrNotTheQueueWasStarted) {
  Owner early, late, dropped;
  {
    PictureQueue queue;
    queue.collect();
    EXPECT_FALSE(queue.pending());
    queue.add(&early, [] { return filled(Qt::red); }, takeInto(&early));
    EXPECT_EQ(early.takenIn, 0);
    queue.collect();
    EXPECT_EQ(early.picture, filled(Qt::red));
    queue.add(&late, [] { return filled(Qt::green); }, takeInto(&late));
    EXPECT_EQ(late.picture, filled(Qt::green));
  }
  auto queue = std::make_unique<PictureQueue>();
  bool painted = false;
  queue->add(&dropped, [&painted] {
    QThread::msleep(20);
    painted = true;
    return filled(Qt::blue);
  }, takeInto(&dropped));
  queue->start();
  queue.reset();
  EXPECT_TRUE(painted);
  EXPECT_EQ(dropped.takenIn, 0);
}

}  // namespace
}  // namespace cantivo::widgets
