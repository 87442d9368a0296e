#pragma once

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "platform/emf/emf_test_reader.h"

namespace cantivo::testing {

// Fonts and images need a GUI application; one for the whole test program.
inline void ensureGuiApp() {
  if (QGuiApplication::instance()) return;
  static int argc = 1;
  static char name[] = "meta_test";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

inline std::vector<std::uint8_t> fileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.readAll();
  return {data.begin(), data.end()};
}

inline EmfContents readEmfFile(const QString& path) { return readEmf(fileBytes(path)); }

class MetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureGuiApp();
    ASSERT_TRUE(dir_.isValid());
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  int entries() const { return int(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size()); }

  QTemporaryDir dir_;
};

}  // namespace cantivo::testing
