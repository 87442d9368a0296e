#include "platform/fontmatch/font_load_ahead.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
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

// The caller's follow-up runs once, on the load's thread, after the font database is filled; a
// load told to stop first never runs it.
TEST(FontLoadAhead, RunsTheFollowUpOnceOnItsThreadAfterTheFill)
{
    static int argc = 1;
    static char name[] = "font_load_ahead_test";
    static char* argv[] = {name, nullptr};
    QGuiApplication* app = qGuiApp;
    std::unique_ptr<QGuiApplication> own;
    if (!app)
        own = std::make_unique<QGuiApplication>(argc, argv);
    std::atomic<int> runs{0};
    std::atomic<bool> filled{false};
    std::thread::id ranOn;
    {
        FontLoadAhead load;
        load.applicationMade([&] {
            ranOn = std::this_thread::get_id();
            filled = !QFontDatabase::families().isEmpty();
            ++runs;
        });
        load.applicationMade([&] { runs += 100; });
        load.wait();
        load.wait();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(filled);
    EXPECT_NE(ranOn, std::this_thread::get_id());

    FontLoadAhead stopped;
    stopped.wait();
    stopped.applicationMade([&] { ++runs; });
    stopped.wait();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace cantivo::platform::fontmatch
