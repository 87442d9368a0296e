#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

#include "render/fonts/notation_fonts.h"

namespace {

// The font database needs a GUI application; one lives for the whole run, with the built fonts
// registered once.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "fonts_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    const auto registration = cantivo::render::registerNotationFonts(CANTIVO_SHARE_DIR "/fonts");
    ASSERT_TRUE(registration.ok()) << registration.error.toStdString();
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
