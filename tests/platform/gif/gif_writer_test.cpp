/*
 * Checks writeGif from the outside: each test writes a picture into a QTemporaryDir, reads the
 * file back with QImage and compares the two. A busy picture must come back with no more than
 * kMaxColours colours and a small average error. A picture of two colours must come back exactly.
 * An unwritable path or a null image must fail without leaving a file.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/gif/gif_writer.h"

namespace cantivo::platform::gif {
namespace {

// Collects the distinct colours of a picture with the alpha byte forced to opaque, so two pixels
// that differ only in transparency count once.
QSet<QRgb> coloursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xff000000);
  return colours;
}

// An anti-aliased drawing over a colour ramp: far more than 256 colours before reduction.
QImage busyPicture() {
  QImage image(320, 200, QImage::Format_ARGB32);
  // Red runs from 0 to 255 over the 320 columns (x * 255 / 319) and green from 0 to 255 over the
  // 200 rows, so nearly every pixel differs even before the black ellipse adds its anti-aliased
  // edge shades.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 199, 128));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3));
  painter.drawEllipse(QRectF(40, 30, 200, 140));
  return image;
}

TEST(GifWriter, ReducesAManyColouredPictureTo256ColoursThatStayClose) {
  QTemporaryDir dir;
  const QImage source = busyPicture();
  // Without more than 256 colours in the source, the test would not exercise colour reduction at
  // all.
  ASSERT_GT(coloursOf(source).size(), 256);
  const QString path = dir.filePath("busy.gif");
  QString error;
  ASSERT_TRUE(writeGif(source, path, &error)) << error.toStdString();

  const QImage back(path);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), source.size());
  EXPECT_LE(coloursOf(back).size(), kMaxColours);
  double difference = 0;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const QColor a(source.pixel(x, y)), b(back.pixel(x, y));
      difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }
  // The sum covers three channels of every pixel, so this is the mean error per channel on the 0
  // to 255 scale, and it must stay under 8.
  EXPECT_LT(difference / (3.0 * source.width() * source.height()), 8.0);
}

TEST(GifWriter, KeepsAFewColoursExactly) {
  QTemporaryDir dir;
  QImage source(40, 30, QImage::Format_RGB32);
  source.fill(Qt::white);
  // The temporary QPainter ends with the statement, so the square is painted before writeGif reads
  // the picture.
  QPainter(&source).fillRect(QRect(5, 5, 10, 10), QColor(200, 10, 10));
  const QString path = dir.filePath("few.gif");
  ASSERT_TRUE(writeGif(source, path));
  const QImage back(path);
  ASSERT_EQ(back.size(), source.size());
  // (0,0) lies outside the red square, which covers 5 to 14 in both directions, and (7,7) lies
  // inside it.
  EXPECT_EQ(QColor(back.pixel(0, 0)), QColor(Qt::white));
  EXPECT_EQ(QColor(back.pixel(7, 7)), QColor(200, 10, 10));
}

TEST(GifWriter, ReportsAFolderThatCannotBeWrittenAndLeavesNoFile) {
  QTemporaryDir dir;
  // None of the folders in this path exist, so the write must fail rather than create them.
  const QString path = dir.filePath("missing/folder/page.gif");
  QString error;
  EXPECT_FALSE(writeGif(busyPicture(), path, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
  // A null image fails as well, and no file is left behind.
  EXPECT_FALSE(writeGif(QImage(), dir.filePath("null.gif"), &error));
  EXPECT_FALSE(QFile::exists(dir.filePath("null.gif")));
}

}  // namespace
}  // namespace cantivo::platform::gif
