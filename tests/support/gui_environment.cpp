#include "render/draw/text_font.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace {

// Fonts need a GUI application; one lives for the whole test run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "cantivo_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override
    {
        // Fonts go before the application that owns the font database.
        cantivo::render::draw::TextFont::releaseCachedFonts();
        app_.reset();
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
