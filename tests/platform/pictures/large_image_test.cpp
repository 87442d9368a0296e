#include <gtest/gtest.h>

#include <QPainter>

#include "platform/pictures/large_image.h"

namespace cantivo::platform::pictures {
namespace {

// An image of its own pixels works as one QImage makes: its lines, painting on it, copies that
// part from it on the first change, and any format's padding of odd widths.
TEST(LargeImageTest, BehavesAsAnImageOfTheSameSizeAndFormat) {
  struct Case {
    QSize size;
    QImage::Format format;
  };
  const Case cases[] = {
      {{794, 1123}, QImage::Format_ARGB32_Premultiplied},  // a page, pixels of its own
      {{1001, 700}, QImage::Format_RGB888},                // odd lines padded to 32 bits
      {{40, 30}, QImage::Format_ARGB32_Premultiplied},     // small: an ordinary image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.width());
    QImage image = largeImage(c.size, c.format);
    const QImage plain(c.size, c.format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    EXPECT_EQ(image.format(), c.format);
    EXPECT_EQ(image.bytesPerLine(), plain.bytesPerLine());
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.fillRect(QRect(QPoint(c.size.width() - 3, c.size.height() - 2), QSize(3, 2)), Qt::blue);
    }
    const QPoint corner(c.size.width() - 1, c.size.height() - 1);
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));

    QImage copy = image;
    copy.setPixelColor(0, 0, Qt::red);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(copy.pixelColor(corner), QColor(Qt::blue));
  }
}

}  // namespace
}  // namespace cantivo::platform::pictures
