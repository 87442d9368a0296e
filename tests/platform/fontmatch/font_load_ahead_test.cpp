#include "platform/fontmatch/font_load_ahead.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cantivo::platform::fontmatch {
namespace {

// Every order in which a start calls the load ends it: a start may stop before its application
// exists, wait more than once, or leave the wait to the destructor.
TEST(FontLoadAhead, EndsInEveryOrderOfItsCalls)
{
    enum Call { kMade, kWait };
    const std::vector<std::vector<Call>> orders{
        {}, {kWait}, {kWait, kWait}, {kWait, kMade}, {kMade}, {kMade, kWait}, {kMade, kMade, kWait, kWait},
    };
    static int argc = 1;
    static char name[] = "font_load_ahead_test";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    for (const auto& order : orders) {
        FontLoadAhead load;
        if (!app)
            app = std::make_unique<QGuiApplication>(argc, argv);
        for (const Call call : order) {
            if (call == kMade)
                load.applicationMade();
            else
                load.wait();
        }
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

}  // namespace
}  // namespace cantivo::platform::fontmatch
