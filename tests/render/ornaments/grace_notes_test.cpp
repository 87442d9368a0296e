#include "render/ornaments/grace_notes.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"
#include "render/draw/draw_error.h"

namespace cantivo::ornaments {
namespace {

using testing::Recorder;

// Size 12: c = round(22.2 px x 15) = 333 twips, "1" is 75 wide, the small size is 8.
struct GraceCase {
    const char* name;
    std::u32string text;
    int side;
    double width;
    double top;
    QStringList lines;
};

TEST(HZYY, DrawsSmallNotesAndTheirArcGlyph)
{
    const std::vector<GraceCase> cases = {
        // "!z1@2": start 1000 - 0.2 x 75; y' = 2000 - 99.9; text at y' + 133.2 - 0.1 x 333 = 2000;
        // the arc at y' + 0.62 x 333 + 15, centred on the 50 of "z1" at the small size.
        {"before", U"z1", kGraceBefore, 60, 1916.75,
         {"DT<p>z1<p>985<p>2000<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B9<p>1010<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        {"slashed", U"Az1", kGraceBefore, 60, 1916.75,
         {"DT<p>z1<p>985<p>2000<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B2<p>1010<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        {"slashed with S", U"z1S", kGraceBefore, 60, 1916.75,
         {"DT<p>z1<p>985<p>2000<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B2<p>1010<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        // Arc letters inside the group are not drawn.
        {"arc letters dropped", U"Zz1V", kGraceBefore, 60, 1916.75,
         {"DT<p>z1<p>985<p>2000<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B9<p>1010<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        // "2#z1z2$": two notes (factor 0.13), start 1000 + 15, "ω" centred: 1015 + 50 - 10.
        {"after", U"z1z2", kGraceAfter, 110, 1906.76,
         {"DT<p>z1z2<p>1015<p>1990.01<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03C9<p>1055<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        {"after slashed", U"Az1z2", kGraceAfter, 110, 1906.76,
         {"DT<p>z1z2<p>1015<p>1990.01<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B6<p>1055<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        // An accidental: a = 45 moves the arc by 0.7a / 2; no prefix, so factor 0.
        {"accidental", U"<1", kGraceBefore, 90, 1950.05,
         {"DT<p>%3C1<p>985<p>2033.3<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B9<p>1040.75<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        // What stands before the accidental is dropped, its factor stays.
        {"accidental drops the text before it", U"z<1", kGraceBefore, 90, 1916.75,
         {"DT<p>%3C1<p>985<p>2000<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B9<p>1040.75<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
        // Three notes: the middle one's factor (0.3 of "."), the invisible note is not drawn
        // but keeps its room.
        {"middle note of three", U"1.2l", kGraceBefore, 160, 1850.15,
         {"DT<p>1.2<p>985<p>1933.4<p>1<p>1<p>rododudarodo<p>8<p>0<p>0",
          "DT<p>\u03B9<p>1060<p>2121.56<p>1<p>1<p>rododudarodo<p>8<p>0<p>0"}},
    };
    for (const GraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        const layout::FontSpec font{"rododudarodo", 12};
        const GraceGroupDrawn drawn = HZYY(r.canvas, font, 1000, 2000, c.text, c.side);
        EXPECT_NEAR(drawn.widthTwips, c.width, 1e-9);
        EXPECT_NEAR(drawn.topTwips, c.top, 1e-9);
        EXPECT_EQ(r.lines(), c.lines);
    }
}

TEST(HZYY, SizeOutsideTheMetricTablesIsADrawingError)
{
    Recorder r;
    EXPECT_THROW(HZYY(r.canvas, {"rododudarodo", 80}, 0, 0, U"z1", kGraceBefore), render::draw::DrawError);
    EXPECT_TRUE(r.lines().isEmpty());
}

}  // namespace
}  // namespace cantivo::ornaments
