#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "core/lang/language_service.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "three_page_document.h"

namespace cantivo::shell::testing {

// A private program folder with the notation fonts registered, for a window the test starts in
// it; the window is closed before the fonts are let go.
class ProgramFolderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.filePath("home");
    seedProgramFolder(home_);
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  }
  void TearDown() override {
    window_.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // Starts the window in the folder's language and shows it; its messages go to sink, or, with
  // none, to the real message boxes.
  frmmain& showWindow(std::function<void(const QString&, const QString&)> sink = {}) {
    lang_.LoadLanguageFile(home_ + "/language.ini");
    window_ = std::make_unique<frmmain>(lang_);
    if (sink) window_->setMessageSink(std::move(sink));
    window_->show();
    return *window_;
  }

  QTemporaryDir dir_;
  QString home_;
  lang::LanguageService lang_;
  std::unique_ptr<frmmain> window_;
  QStringList messages_;
};

// A shown main window in the folder's language; the messages it would show are collected.
class ShownWindowTest : public ProgramFolderWindowTest {
 protected:
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    showWindow([this](const QString&, const QString& text) { messages_ << text; });
  }
};

// The shown window holding the three-page fixture document.
class ThreePageWindowTest : public ShownWindowTest {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    if (HasFatalFailure()) return;
    const QString path = dir_.filePath("song.cvd");
    render::output::testing::makeThreePageDocument(path, home_);
    ASSERT_TRUE(window_->openDocumentPath(path));
  }
};

}  // namespace cantivo::shell::testing
