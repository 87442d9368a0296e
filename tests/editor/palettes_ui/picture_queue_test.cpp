#include "editor/palettes_ui/picture_queue.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include <memory>

#include "editor/palettes_ui/palette_pictures.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::editor::palettes_ui {
namespace {

// Glyph pictures of the score and dynamics fonts: none needs a picture folder.
constexpr int kIndexes[] = {65, 66, 39, 73};
const QSize kSize(26, 26);

QImage shown(const QToolButton& b) { return b.icon().pixmap(kSize).toImage(); }
QImage expected(int index) { return paintButtonPicture(index, kSize, QString()).toImage(); }

class PictureQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok()); }
  void SetUp() override {
    for (int i = 0; i < 4; ++i) buttons_[i] = new QToolButton(&window_);
  }
  QWidget window_;
  QToolButton* buttons_[4] = {};
};

// Each button gets its own picture, and only when the queue is collected; a button gone by
// then is passed over.
TEST_F(PictureQueueTest, CollectingGivesEachButtonStillThereItsPicture) {
  PictureQueue queue;
  for (int i = 0; i < 4; ++i) queue.add(buttons_[i], kIndexes[i], kSize, QString());
  queue.start();
  delete buttons_[2];
  for (int i : {0, 1, 3}) EXPECT_TRUE(buttons_[i]->icon().isNull()) << i;
  EXPECT_TRUE(queue.pending());
  queue.collect();
  EXPECT_FALSE(queue.pending());
  for (int i : {0, 1, 3}) EXPECT_EQ(shown(*buttons_[i]), expected(kIndexes[i])) << i;
  // Collected once: a second collect sets nothing again.
  buttons_[0]->setIcon(QIcon());
  queue.collect();
  EXPECT_TRUE(buttons_[0]->icon().isNull());
}

// Collected without a start, the pictures are still made; added after the start, a picture is
// painted at once.
TEST_F(PictureQueueTest, PicturesComeWhetherOrNotTheQueueWasStarted) {
  {
    PictureQueue queue;
    queue.add(buttons_[0], kIndexes[0], kSize, QString());
    queue.collect();
    EXPECT_EQ(shown(*buttons_[0]), expected(kIndexes[0]));
    queue.add(buttons_[1], kIndexes[1], kSize, QString());
    EXPECT_EQ(shown(*buttons_[1]), expected(kIndexes[1]));
  }
  // Dropped while it paints, the queue waits for its thread and sets nothing.
  auto queue = std::make_unique<PictureQueue>();
  queue->add(buttons_[2], kIndexes[2], kSize, QString());
  queue->start();
  queue.reset();
  EXPECT_TRUE(buttons_[2]->icon().isNull());
}

// An image made on any thread is the pixmap the button would have painted on this one.
TEST_F(PictureQueueTest, ImagesAreThePicturesPixmaps) {
  for (int index : kIndexes) {
    EXPECT_EQ(paintButtonImage(index, kSize, QString()), expected(index)) << index;
  }
}

}  // namespace
}  // namespace cantivo::editor::palettes_ui
