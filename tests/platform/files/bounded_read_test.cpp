/*
 * Checks that readAtMost returns the first bytes of an open file up to a limit, and that the
 * buffer it returns is sized to what was read rather than to the limit.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/files/bounded_read.h"

namespace cantivo::platform {
namespace {

// Cycles through 23 letters from 'a', so a shifted or short read differs from the expected prefix;
// byte 23 is 'a' again.
QByteArray pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + i % 23);
  return bytes;
}

TEST(ReadAtMost, TheWholeFileOrTheLimitAndNoMoreRoomThanTheFileNeeds) {
  QTemporaryDir dir;
  struct Case {
    qsizetype fileSize;
    qint64 limit;
    qsizetype read;
  } cases[] = {
      {0, 100, 0},
      {10, 100, 10},
      {10, 4, 4},
      {10, 10, 10},
      {40'000, 8 * 1024 * 1024 + 1, 40'000},
      {200'000, 150'001, 150'001},  // beyond one piece
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::number(c.fileSize));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pattern(c.fileSize));
    out.close();
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = readAtMost(in, c.limit);
    EXPECT_EQ(bytes, pattern(c.fileSize).left(c.read)) << c.fileSize << " / " << c.limit;
    // The 128 KiB slack allows for growth in pieces. With an 8 MiB + 1 limit and a 40,000-byte
    // file, capacity must stay under 171,072, so reserving the limit up front would fail.
    EXPECT_LT(bytes.capacity(), c.read + 128 * 1024) << "room for the limit, not the file";
  }
}

}  // namespace
}  // namespace cantivo::platform
