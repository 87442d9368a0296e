/*
 * Checks withinDecodeBudget and countJpegScans on pictures held in memory. judge runs a
 * QImageReader over the bytes, asks for a verdict and decodes the picture only when it is within
 * budget. Progressive JPEGs from progressiveJpegBytes carry one scan more than the AC scans asked
 * for (50 give 51), so the cases sit exactly at each limit and one past it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/pictures/decode_budget.h"
#include "support/picture_bytes.h"

namespace cantivo::platform::pictures {
namespace {

using test_support::progressiveJpegBytes;

struct Verdict {
  bool within = false;
  QString reason;
  QImage image;  // read when within
};

Verdict judge(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  Verdict v;
  // The reason is filled only on refusal; the tests expect it to be empty exactly when the picture
  // is within budget.
  v.within = withinDecodeBudget(reader, &v.reason);
  if (v.within) v.image = reader.read();
  return v;
}

// The budget is judged from the stream before any decoding: a picture within it still decodes
// whole, one past it is refused with a reason.
TEST(DecodeBudget, JpegScansAreBoundByCountAndByScansTimesPixels) {
  // At 2048 × 2048 = 4,194,304 pixels, byPixels is how many scans the scans-times-pixels product
  // allows. The assertion keeps the large cases testing that product and not the plain count.
  const int bigSide = 2048;  // 4.2 megapixels: the product allows fewer scans than the count
  const int byPixels = int(kMaxJpegScanPixels / (qint64(bigSide) * bigSide));
  ASSERT_LT(byPixels, kMaxJpegScans);
  const struct {
    const char* what;
    int side;
    int acScans;
    bool within;
  } cases[] = {
      {"a few scans", 16, 9, true},
      {"as many scans as allowed", 16, kMaxJpegScans - 1, true},
      {"one scan too many", 16, kMaxJpegScans, false},
      {"a large picture at its scan budget", bigSide, byPixels - 1, true},
      {"a large picture one scan past it", bigSide, byPixels, false},
  };
  // Each file has acScans + 1 scans, so byPixels - 1 AC scans give byPixels scans, which is within
  // the product, and byPixels AC scans go one past it.
  for (const auto& c : cases) {
    const Verdict v = judge(progressiveJpegBytes(c.side, c.side, c.acScans));
    EXPECT_EQ(v.within, c.within) << c.what;
    EXPECT_EQ(v.reason.isEmpty(), c.within) << c.what;
    if (c.within && c.side == 16) {
      EXPECT_EQ(v.image.size(), QSize(c.side, c.side)) << c.what;
    }
  }
}

TEST(DecodeBudget, OtherFormatsAndBaselineJpegsPass) {
  for (const char* format : {"PNG", "BMP", "JPEG"}) {
    const Verdict v = judge(test_support::pictureBytes(qRgb(1, 2, 3), format, {40, 30}));
    EXPECT_TRUE(v.within) << format;
    EXPECT_EQ(v.image.size(), QSize(40, 30)) << format;
  }
}

// Counting leaves the device where it was, here at byte 7. With a limit of 3 it stops somewhere
// past the limit, but never later than the full 51.
TEST(DecodeBudget, CountingStopsEarlyAndKeepsThePosition) {
  QByteArray bytes = progressiveJpegBytes(16, 16, 50);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(7);
  EXPECT_EQ(countJpegScans(buffer, 1000), 51);
  EXPECT_EQ(buffer.pos(), 7);
  EXPECT_LE(countJpegScans(buffer, 3), 51);
  EXPECT_GT(countJpegScans(buffer, 3), 3);
}

}  // namespace
}  // namespace cantivo::platform::pictures
