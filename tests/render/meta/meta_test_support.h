/*
 * Shared helpers for the metafile tests: reading a file's bytes, parsing them as EMF, and a
 * fixture that gives each test its own temporary folder.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "platform/emf/emf_test_reader.h"

namespace cantivo::testing {

inline std::vector<std::uint8_t> fileBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened yields no bytes, and readEmf then sees empty input.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return {data.begin(), data.end()};
}

inline EmfContents readEmfFile(const QString& path) { return readEmf(fileBytes(path)); }

class MetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Counts files, hidden ones included, but not folders.
  int entries() const { return int(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size()); }

  QTemporaryDir dir_;
};

}  // namespace cantivo::testing
