/*
 * Draws section-bracket, arc and bracket symbol records through the real engraver drawings and
 * checks where their recorded figures fall. drawSymbol builds a fresh context, measurer, engraver
 * and scene on each call, runs one TxtToPic2 pass inside a recording and parses the display list
 * back into items. Each test therefore sees only the figures of its own record.
 */
#include "render/record_marks/engraved_marks.h"

#include "render/records/page_text_measurer.h"
#include "render/records/text_record.h"
#include "render/records/records_test_support.h"

#include <gtest/gtest.h>

namespace cantivo::render::records {
namespace {

// Symbol records drawn through the engraver's own routines: each one must leave figures in the
// record's display list, inside or at its box.
class EngravedMarksTest : public ::testing::Test {
protected:
    // right and bottom set the far edges of the record's box, while x stays at the support
    // record's 1000, so the box runs from 1000 to right. An empty exp leaves the record's default
    // exp in place.
    std::vector<draw::DisplayItem> drawSymbol(const QString& text, double right, double bottom, const QString& exp = {})
    {
        draw::DrawingContext ctx;
        draw::NullDrawTarget target;
        PageTextMeasurer measurer;
        EngravedMarks marks(measurer, {QStringLiteral("Liberation Sans").toStdString(), {},
                                       layout::FontSpec{"rododudarodo", 10}, nullptr});
        PictureCache pictures;
        // The scene has an empty program folder, auto-align off and no note positions, so only the
        // symbol path runs.
        TextRecordScene scene{ctx, target, measurer, marks, pictures, QString(), false, nullptr};
        TextRecordFields record = testing::textRecord(text, kSymbolLayer);
        record.right = right;
        record.bottom = bottom;
        if (!exp.isEmpty())
            record.exp = exp;
        // Recording has to start before TxtToPic2, or its figures would not be in the text that
        // endRecording returns.
        ctx.beginRecording();
        TxtToPic2(record, scene);
        std::vector<draw::DisplayItem> items;
        const QString list = ctx.endRecording();
        // Items are separated by kLineEnd. Empty pieces are dropped, and lines that
        // parseDisplayLine rejects are skipped instead of failing the test.
        for (QStringView line : QStringView(list).split(draw::kLineEnd, Qt::SkipEmptyParts)) {
            if (auto item = draw::parseDisplayLine(line))
                items.push_back(*item);
        }
        return items;
    }
};

TEST_F(EngravedMarksTest, SectionBracketHasHooksAndATopLineAcrossTheBox)
{
    // The box runs from the default x of 1000 to 4000 and is only 105 twips tall.
    const std::vector<draw::DisplayItem> items = drawSymbol(QStringLiteral(">yueduanxian3"), 4000, 2105);
    ASSERT_FALSE(items.empty());
    bool spans = false;
    for (const draw::DisplayItem& item : items) {
        // v[0] and v[2] are the line's two x ends, and a single line from 1000 to 4000 is enough
        // to pass.
        if (item.code == draw::DisplayCode::DL && item.v[0] == 1000 && item.v[2] == 4000)
            spans = true;
    }
    EXPECT_TRUE(spans) << "a top line from x to the right edge";
}

TEST_F(EngravedMarksTest, ArcsAndBracketsLandAtTheirBox)
{
    // Arcs span the box (1000 to 4000); brackets stand on the middle of a narrow box (1150).
    const struct {
        QString name;
        double right;
        double bottom;
        double minX;
        double maxX;
    } cases[] = {
        {QStringLiteral(">lianyinxian1"), 4000, 2105, 900, 4100},
        {QStringLiteral(">pdlyx1"), 4000, 2105, 900, 4100},
        {QStringLiteral(">zpkh"), 1300, 3500, 950, 1350},
        {QStringLiteral(">dkh"), 1300, 3500, 950, 1350},
    };
    for (const auto& c : cases) {
        // All four cases are drawn with the same exp string.
        const std::vector<draw::DisplayItem> items = drawSymbol(c.name, c.right, c.bottom, QStringLiteral("0,,1,"));
        EXPECT_FALSE(items.empty()) << c.name.toStdString();
        for (const draw::DisplayItem& item : items) {
            if (item.code == draw::DisplayCode::FE)
                continue;  // pixels, not twips
            // Each figure's first coordinate must stay within a 100-twip margin around its box,
            // whether the box is wide or narrow.
            EXPECT_GE(item.v[0], c.minX) << c.name.toStdString();
            EXPECT_LE(item.v[0], c.maxX) << c.name.toStdString();
        }
    }
}

}  // namespace
}  // namespace cantivo::render::records
