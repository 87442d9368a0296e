#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace {

// Fonts and images need a GUI application; one lives for the whole test run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "record_marks_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
        // The wavy lines draw glyphs of a notation font.
        cantivo::render::registerNotationFonts(CANTIVO_SHARE_DIR "/fonts");
    }
    void TearDown() override
    {
        cantivo::render::draw::TextFont::releaseCachedFonts();
        app_.reset();
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
