#pragma once

// A folder of its own for a test that runs the build's tools as processes: a program folder
// ("home"), a runtime folder, and a runner that waits under the shared hang guard. The test program defines
// CANTIVO_TOOLS_DIR, where the tools are.
#include <gtest/gtest.h>

#include <QImage>

#include <utility>
#include <vector>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "render/print/pdf_support.h"
#include "support/hang_guard.h"
#include "support/page_ink.h"

namespace cantivo::test_support {

class ToolRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
  }

  // Runs a tool; true when it ended with exit code 0.
  bool run(const QString& tool, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CANTIVO_SHARE", CANTIVO_SHARE_DIR);
    env.insert("CANTIVO_HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CANTIVO_TOOLS_DIR "/") + tool, args);
    const bool finished = process.waitForFinished(kHangGuardMs);
    if (!finished) {
      process.kill();
      process.waitForFinished();
    }
    EXPECT_TRUE(finished) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  // Page 0 of a document as cantivo_render_page writes it to PNG and to EMF, and as cantivo_print
  // prints it, each with its name; none when a tool fails.
  std::vector<std::pair<const char*, QImage>> pagesOfTheTools(const QString& doc) {
    const QString png = dir.filePath("page.png");
    const QString emf = dir.filePath("page.emf");
    const QString pdf = dir.filePath("song.pdf");
    if (!run("cantivo_render_page", {doc, "0", "1", png}) || !run("cantivo_render_page", {doc, "0", "1", emf}) ||
        !run("cantivo_print", {doc, pdf}))
      return {};
    return {
        {"page picture", QImage(png).convertToFormat(QImage::Format_RGB32)},
        {"page metafile", metafilePage(emf)},
        {"print", render::print::testing::pdfPage(pdf, 1, dir.filePath("print")).convertToFormat(QImage::Format_RGB32)},
    };
  }

  QTemporaryDir dir;
  QTemporaryDir runtime;
};

}  // namespace cantivo::test_support
