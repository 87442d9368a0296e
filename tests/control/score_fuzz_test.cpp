// Random score text through the normaliser and the walker: no overrun, bounded output, sane notes.
#include "control/score_normaliser.h"
#include "control/score_walker.h"

#include <gtest/gtest.h>

#include <random>

namespace cantivo::control {
namespace {

TEST(ScoreFuzz, RandomTextNeverBreaksTheReader)
{
    // A fixed seed draws the same 3000 scores on every run, so a failure repeats with the score
    // printed beside it.
    std::mt19937 random(20261215);
    const std::string alphabet = "0123456789:;'<>*(,.zxcvbnmQZRVTUY q w!@#$|?{}[]/\"\x80\xe4\xb8\x9c";
    std::uniform_int_distribution<int> length(0, 400);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    const std::string allowed = "'(*,.0123456789:;<>RVbcmnvxzQZTUY";

    for (int round = 0; round < 3000; ++round) {
        std::string score(std::size_t(length(random)), ' ');
        for (char& c : score)
            c = round % 4 == 0 ? char(anyByte(random)) : alphabet[std::size_t(pick(random))];

        const std::string normalised = normaliseScore(score);
        // At most three output characters per input byte; an empty score must therefore normalise
        // to empty.
        ASSERT_LE(normalised.size(), 3 * score.size()) << score;
        for (char c : normalised)
            ASSERT_NE(allowed.find(c), std::string::npos) << score;

        std::size_t notes = 0;
        // Each note must have a positive length and be a rest exactly when its velocity is 0; at
        // most one note per input byte is allowed.
        ScoreWalker walker(0, 100, [&](const NoteEvent& e) {
            EXPECT_GT(e.length, 0);
            EXPECT_EQ(e.rest, e.velocity == 0);
            ++notes;
            return true;
        });
        ASSERT_TRUE(walker.walk(normalised, [] { return true; }));
        ASSERT_LE(notes, score.size());
    }
}

} // namespace
} // namespace cantivo::control
