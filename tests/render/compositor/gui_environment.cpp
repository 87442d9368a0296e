#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "render/draw/text_font.h"

namespace {

// Fonts and images need a GUI application; one lives for the whole test run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "compositor_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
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
