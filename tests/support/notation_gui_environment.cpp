/*
 * Gives the whole test run one GUI application with the notation fonts registered, set up before
 * the first test and torn down after the last.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"

namespace {

// Glyphs need a GUI application and the notation fonts; both live for the whole run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, because the application keeps argc and argv and needs them valid while it lives.
        static int argc = 1;
        static char name[] = "cantivo_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
        const auto fonts = cantivo::render::registerNotationFonts(QStringLiteral(CANTIVO_SHARE_DIR "/fonts"));
        ASSERT_TRUE(fonts.ok()) << fonts.error.toStdString();
    }
    void TearDown() override {
        // Cached fonts go before the application that owns their font database.
        cantivo::render::draw::TextFont::releaseCachedFonts();
        app_.reset();
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
