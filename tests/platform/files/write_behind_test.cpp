#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/write_behind.h"

namespace cantivo::platform {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Jobs on one file end in the order they were posted, however long each takes.
TEST(WriteBehind, JobsEndInTheOrderPosted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list.ini");
  std::vector<int> order;
  WriteBehind writes;
  for (int i = 0; i < 20; ++i) {
    writes.post([&order, path, i] {
      if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const QByteArray before = readAll(path);
      ASSERT_TRUE(writeFileAtomically(path, before + QByteArray::number(i) + ","));
      order.push_back(i);
    });
  }
  writes.wait();
  std::vector<int> expected;
  QByteArray text;
  for (int i = 0; i < 20; ++i) {
    expected.push_back(i);
    text += QByteArray::number(i) + ",";
  }
  EXPECT_EQ(order, expected);
  EXPECT_EQ(readAll(path), text);
  // Waiting with nothing behind returns at once, and posting goes on after a wait.
  writes.wait();
  writes.post([&order] { order.push_back(20); });
  writes.wait();
  EXPECT_EQ(order.back(), 20);
}

TEST(WriteBehind, EndingWaitsForTheLastJob) {
  auto done = std::make_shared<bool>(false);
  {
    WriteBehind writes;
    writes.post([done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      *done = true;
    });
  }
  EXPECT_TRUE(*done);
}

}  // namespace
}  // namespace cantivo::platform
