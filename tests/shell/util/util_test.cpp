/*
 * Tests three small shell helpers. One splits a 32-bit message parameter into signed 16-bit x and
 * y values. One takes the file name after the last slash or backslash. PictureCache keeps images
 * under their paths in a fixed number of slots filled in order.
 */
#include "shell/util/file_name.h"
#include "shell/util/message_param.h"
#include "shell/util/picture_cache.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cantivo::util {
namespace {

struct ParamCase {
  std::int32_t param;
  int x;
  int y;
};

TEST(MessageParam, SplitsSignedWords) {
  // The low 16 bits give x and the high 16 bits give y, each read as signed. 0x0000FFFF gives x =
  // -1, 0x00008000 gives x = -32768, and 0xFFFEFFF6 gives x = -10 (0xFFF6) and y = -2 (0xFFFE).
  const ParamCase cases[] = {
      {0, 0, 0},
      {0x0000FFFF, -1, 0},
      {65536 * 3, 0, 3},
      {MakeLParam(120, 45), 120, 45},
      {0x00007FFF, 32767, 0},
      {0x00008000, -32768, 0},
      {static_cast<std::int32_t>(0xFFFF0000u), 0, -1},
      {static_cast<std::int32_t>(0xFFFEFFF6u), -10, -2},
      {MakeLParam(-300, -7), -300, -7},
  };
  for (const ParamCase& c : cases) {
    EXPECT_EQ(GetXFromLParam(c.param), c.x) << std::hex << c.param;
    EXPECT_EQ(GetYFromLParam(c.param), c.y) << std::hex << c.param;
  }
}

TEST(FileNameFromPath, TakesTextAfterLastSeparator) {
  // Either separator counts, whichever comes last. A trailing separator gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\scores\\song.cvd", "song.cvd"},
      {"/home/u/scores/song.cvd", "song.cvd"},
      {"song.cvd", "song.cvd"},
      {"C:\\scores\\", ""},
      {"/home/u/", ""},
      {"", ""},
      {"doc\\sub/mixed.cvd", "mixed.cvd"},
      {"a/b\\c.cvd", "c.cvd"},
  };
  for (const auto& [path, name] : cases) {
    EXPECT_EQ(FileNameFromPath(QString::fromUtf8(path)).toStdString(), name) << path;
  }
}

// A one-pixel-high red image whose width tells stored pictures apart in the checks.
QImage Picture(int width) {
  QImage image(width, 1, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

// Lookup needs the exact path, so a different letter case is not found. After two stores, next()
// is 2.
TEST(PictureCache, FindsStoredPathsExactly) {
  PictureCache cache;
  EXPECT_EQ(cache.find("/p/a.gif"), nullptr);
  ASSERT_TRUE(cache.store("/p/a.gif", Picture(3)));
  ASSERT_TRUE(cache.store("/p/b.gif", Picture(5)));
  ASSERT_NE(cache.find("/p/b.gif"), nullptr);
  EXPECT_EQ(cache.find("/p/b.gif")->width(), 5);
  EXPECT_EQ(cache.find("/p/a.gif")->width(), 3);
  EXPECT_EQ(cache.find("/p/A.gif"), nullptr);
  EXPECT_EQ(cache.next(), 2);
}

// Once kSlotCount slots are filled, store returns false and nothing is replaced. "/p/11.gif" still
// has its width of 12.
TEST(PictureCache, FullCacheKeepsWhatItHas) {
  PictureCache cache;
  for (int i = 0; i < PictureCache::kSlotCount; ++i) {
    ASSERT_TRUE(cache.store(QString("/p/%1.gif").arg(i), Picture(i + 1)));
  }
  EXPECT_FALSE(cache.store("/p/extra.gif", Picture(99)));
  EXPECT_EQ(cache.find("/p/extra.gif"), nullptr);
  EXPECT_EQ(cache.find("/p/11.gif")->width(), 12);
}

// ImgSpPicInit sets next() back to 0 and drops the stored paths. The next store fills slot 0, and
// b.gif, which was in slot 1, is not found either.
TEST(PictureCache, ImgSpPicInitStartsAgainAtSlotZero) {
  PictureCache cache;
  cache.store("/p/a.gif", Picture(3));
  cache.store("/p/b.gif", Picture(4));
  cache.ImgSpPicInit();
  EXPECT_EQ(cache.next(), 0);
  EXPECT_EQ(cache.find("/p/a.gif"), nullptr);
  ASSERT_TRUE(cache.store("/p/c.gif", Picture(7)));
  EXPECT_EQ(cache.find("/p/b.gif"), nullptr);
  EXPECT_EQ(cache.find("/p/c.gif")->width(), 7);
}

}  // namespace
}  // namespace cantivo::util
