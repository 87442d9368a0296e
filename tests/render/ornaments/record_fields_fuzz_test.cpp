/*
 * Feeds random exp and bak texts through a ScoreLineExtras built on the recording-only test
 * Recorder, calling its per-voice-line methods and the system bracket, then the title drawer and
 * the title-part parser, and checks that DrawVisible is still set after each round. The seed is
 * fixed, so the 2000 rounds are the same on every run and any failure can be replayed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ornament_test_support.h"
#include "core/code/utf.h"
#include "render/ornaments/score_line_extras.h"

namespace cantivo::ornaments {
namespace {

// `exp` and `bak` come from the document file: any text must draw or be ignored, never crash.
TEST(RecordFieldsFuzz, RandomExpAndBakTexts)
{
    // The alphabet mixes the separators, codes and letters seen in the record texts of the other
    // tests with plain characters, so random texts often form pieces of that syntax.
    const std::string alphabet = ",;|\\?+<>&%RNTTShowBIUDLR0129.dhf\r\n JKLMNO";
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Lengths run from 0 to 60 inclusive, so empty texts are drawn too.
    std::uniform_int_distribution<int> length(0, 60);
    auto randomText = [&] {
        std::string s;
        for (int n = length(random); n > 0; --n) s += alphabet[pick(random)];
        return s;
    };
    for (int round = 0; round < 2000; ++round) {
        // A fresh Recorder each round keeps one round's display list and context state out of the
        // next.
        testing::Recorder r;
        OrnamentRecord record;
        record.exp = randomText();
        record.bak = randomText();
        record.rightTwips = 5000;
        // Even rounds turn automatic braces on, odd rounds off.
        ScoreLineExtras extras(r.ctx, r.target, r.measurer, 0, record, {round % 2 == 0, "Liberation Sans"});
        double top = 0;
        for (int voice = 0; voice < 3; ++voice) {
            extras.lineTitle(1000, 2000 + voice * 400, 200, voice);
            // The index round % 3 cycles the first mark through 'r', 't' and 'y', so each volta
            // mark letter is tried in every position.
            extras.voltaMark(U"rty"[round % 3], 1200, 2000, 200, 100, 1000);
            extras.voltaBarLine(1500);
            extras.voltaMark(U'r', 1600, 2000, 200, 100, 1000);
            extras.graceGroup(1700, 2000, U"z1", kGraceBefore, top);
            extras.voltaLineEnd(2000, 200);
        }
        extras.systemBracket({2000, 2400, 2800}, {200, 200, 200}, 3000);
        ShowLineTitle(r.canvas, "Liberation Sans", 1000, 2000, 200, randomText(), round);
        parseTitlePart(textcode::utf8ToU32(randomText()), 0);
        EXPECT_TRUE(r.ctx.DrawVisible);
    }
}

}  // namespace
}  // namespace cantivo::ornaments
