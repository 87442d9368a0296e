/*
 * Tests a byte-budgeted cache of record images, keyed by row number, whose lookups also require a
 * matching draw list and replay state. The first test traces the budget through storing,
 * replacing, pruning and clearing. The second shows that a single change to any one of several
 * replay-state fields makes a lookup miss.
 */
#include "render/compositor/record_image_cache.h"

#include <gtest/gtest.h>

namespace cantivo::render::compositor {
namespace {

// Builds a square premultiplied ARGB image of side by side pixels, tagged with the given draw
// list. Its replay state is left at its defaults.
RecordImage imageOf(const QString& list, int side)
{
    RecordImage image;
    image.draw = list;
    image.pixels = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    return image;
}

TEST(RecordImageCache, KeepsImagesWithinItsBudget)
{
    // 100 x 100 pixels take 40,000 bytes.
    RecordImageCache cache(100000);
    EXPECT_TRUE(cache.store(1, imageOf(QStringLiteral("a"), 100)));
    EXPECT_TRUE(cache.store(2, imageOf(QStringLiteral("b"), 100)));
    // 40,000 + 40,000 = 80,000 bytes fit in the 100,000 budget, but a third image would need
    // 120,000, so it is refused and the count stays at two.
    EXPECT_FALSE(cache.store(3, imageOf(QStringLiteral("c"), 100)));
    EXPECT_EQ(cache.size(), 2u);
    // A new image for a kept row gives the old one's room back first.
    EXPECT_TRUE(cache.store(2, imageOf(QStringLiteral("b2"), 100)));
    EXPECT_EQ(cache.find(2, QStringLiteral("b"), {}), nullptr);
    EXPECT_NE(cache.find(2, QStringLiteral("b2"), {}), nullptr);
    // Drops every row except 2, which frees 40,000 bytes so row 3 fits again.
    cache.keepOnly({2});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.store(3, imageOf(QStringLiteral("c"), 100)));
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(RecordImageCache, FindsOnlyWhatWasMadeFromTheSameListAndState)
{
    // Built with no budget argument, so the size of these 4-pixel images does not matter here.
    RecordImageCache cache;
    RecordImage image = imageOf(QStringLiteral("DL<p>1"), 4);
    image.state.RecordFirstBar = 5;
    cache.store(7, image);
    ReplayState same;
    same.RecordFirstBar = 5;
    // A lookup hits only when row, draw list and state all match what was stored.
    EXPECT_NE(cache.find(7, QStringLiteral("DL<p>1"), same), nullptr);
    EXPECT_EQ(cache.find(8, QStringLiteral("DL<p>1"), same), nullptr);
    EXPECT_EQ(cache.find(7, QStringLiteral("DL<p>2"), same), nullptr);
    struct Change {
        const char* name;
        void (*apply)(ReplayState&);
    };
    const Change changes[] = {
        {"zoom", [](ReplayState& s) { s.zoom = {2, 2}; }},
        {"visibility", [](ReplayState& s) { s.DrawVisible = false; }},
        {"stroke width", [](ReplayState& s) { s.StrokeWidth = 2; }},
        {"thin curves", [](ReplayState& s) { s.ThinCurves = true; }},
        {"outline curves", [](ReplayState& s) { s.OutlineCurves = true; }},
        {"first bar", [](ReplayState& s) { s.RecordFirstBar = 6; }},
        {"bar numbers shown", [](ReplayState& s) { s.showBarNumbers = false; }},
        {"bar-number template", [](ReplayState& s) { s.barNumbers.templateText = QStringLiteral("(%BN%)"); }},
        {"hidden numbers", [](ReplayState& s) { s.barNumbers.hiddenNumbers = QStringLiteral("3"); }},
    };
    // Each change starts from the matching state and alters one field. A miss therefore pins down
    // that this field alone is part of the key.
    for (const Change& change : changes) {
        ReplayState other = same;
        change.apply(other);
        EXPECT_EQ(cache.find(7, QStringLiteral("DL<p>1"), other), nullptr) << change.name;
    }
}

}  // namespace
}  // namespace cantivo::render::compositor
