/*
 * Stress tests on random input. ReaderFuzz draws texts from every character in the class table
 * plus line breaks, the unclassified 'k' and U+FFFD. Each text goes through readScore, GetStrBar,
 * jsuandly and the UTF-8 round trip, and only bounds and invariants are checked. A second test
 * writes random notes with NoteToText and reads each back through readScore, replaying the
 * accidental rule to recover the pitch. Fixed seeds make every failure repeatable.
 */
#include "core/code/bar_count.h"
#include "core/code/char_classes.h"
#include "core/code/note_writer.h"
#include "core/code/score_reader.h"
#include "core/code/tuplet_number.h"
#include "core/code/utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace cantivo::textcode {
namespace {

// Random texts over every code character, line breaks and a few strangers, through every reader.
class ReaderFuzz : public ::testing::Test {
protected:
    ReaderFuzz() {
        for (const CharClassEntry& e : detail::kCharClassTable) alphabet_.push_back(e.c);
        // Listing "\r\n" twice doubles the chance of a line break.
        alphabet_ += U"\r\n\r\nk\uFFFD";  // REPLACEMENT CHARACTER
    }

    std::u32string randomText(std::mt19937& rng, std::size_t maxLength) {
        // The length range includes 0, so empty texts are tried too.
        std::uniform_int_distribution<std::size_t> length(0, maxLength);
        std::uniform_int_distribution<std::size_t> pick(0, alphabet_.size() - 1);
        std::u32string text(length(rng), U' ');
        for (char32_t& c : text) c = alphabet_[pick(rng)];
        return text;
    }

    std::u32string alphabet_;
};

void checkLines(const std::u32string& text, const std::vector<VoiceLine>& lines) {
    // Even an empty text must yield at least one line.
    ASSERT_FALSE(lines.empty());
    std::size_t previousEnd = 0;
    for (const VoiceLine& line : lines) {
        // Lines run in order without overlap, and each token's head lies inside its own span and
        // inside the text.
        ASSERT_LE(previousEnd, line.begin);
        ASSERT_LE(line.begin, line.end);
        ASSERT_LE(line.end, text.size());
        previousEnd = line.end;
        long long grid = 0;
        int counted = 0;
        for (const Token& t : line.tokens) {
            ASSERT_LE(t.begin, t.head);
            ASSERT_LT(t.head, t.end);
            ASSERT_LE(t.end, text.size());
            EXPECT_EQ(t.symbol, text[t.head]);
            if (t.barCounted) ++counted;
            // Notes and chords lie end to end on the grid, each starting where the one before
            // ended. The line's endGrid must equal the end of its last timed token.
            if (t.kind == TokenKind::Note || t.kind == TokenKind::Chord) {
                EXPECT_TRUE(std::isfinite(t.len32));
                EXPECT_GE(t.len32, 0);
                EXPECT_GE(t.dots, 0);
                EXPECT_LE(t.dots, 3);
                EXPECT_EQ(t.startGrid, grid);
                EXPECT_GE(t.endGrid, t.startGrid);
                grid = t.endGrid;
                if (t.kind == TokenKind::Note) {
                    EXPECT_TRUE(isTimeToken(t.symbol));
                }
            }
        }
        EXPECT_EQ(line.endGrid, grid);
        // A line's barCount may exceed its bar-counted tokens by at most one.
        EXPECT_GE(line.barCount, counted);
        EXPECT_LE(line.barCount, counted + 1);
    }
}

TEST_F(ReaderFuzz, RandomTextsNeverBreakAnyReader) {
    std::mt19937 rng(20261215);
    const NoteEntryState state;
    for (int round = 0; round < 1500; ++round) {
        // Every tenth round allows up to 400 characters instead of 60.
        const std::u32string text = randomText(rng, round % 10 == 0 ? 400 : 60);
        SCOPED_TRACE(u32ToUtf8(text));

        checkLines(text, readScore(text));

        int bars = 0;
        for (char32_t c : text) bars += isBarLine(c) ? 1 : 0;
        const int counted = GetStrBar(text, U"");
        EXPECT_GE(counted, 0);
        // GetStrBar can never count more bars than there are bar-line characters.
        EXPECT_LE(counted, bars);

        // The index runs up to text.size() inclusive so the end position is tried. It is probed at
        // every 'T', every theta and every seventh index, with theta passing 'R' and the rest 'V'.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != U'T' && text[i] != ch::kTheta && i % 7 != 0) continue;
            const int n = jsuandly(i, text, i < text.size() && text[i] == ch::kTheta ? U'R' : U'V');
            EXPECT_TRUE(n == 0 || (n >= kMinTupletCount && n <= kMaxTupletCount)) << n;
        }

        EXPECT_EQ(utf8ToU32(u32ToUtf8(text)), text);
    }
}

// Whatever the writer spells, reading it back with the usual accidental rule (an accidental
// holds for its degree until the bar ends) gives the note and length written.
TEST(NoteWriterRoundTrip, RandomNotesReadBackAsWritten) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> note(-20, 140);
    std::uniform_int_distribution<int> lengthIndex(0, 3);
    const int lengths[] = {1, 2, 4, 8};
    const int major[] = {0, 2, 4, 5, 7, 9, 11};
    NoteEntryState state;
    AccidentalMemory memory;
    // A degree missing from the map reads as 0 through operator[], which means no accidental is in
    // force.
    std::map<int, int> inForce;  // natural pitch of a degree -> semitones in force this bar
    for (int round = 0; round < 3000; ++round) {
        // Memory and model are cleared together every six notes, as at a bar line; clearing only
        // one would make the writer and the check disagree.
        if (round % 6 == 0) {
            memory.clear();
            inForce.clear();
        }
        // The spelling changes at random from note to note, so accidentals written under one
        // spelling must still read correctly under the other.
        state.spelling = rng() % 2 == 0 ? NoteEntryState::kSharps : NoteEntryState::kFlats;
        const int n = note(rng);
        const int len = lengths[lengthIndex(rng)];
        const std::u32string text = NoteToText(n, len, U"", U"", state, memory);
        SCOPED_TRACE(u32ToUtf8(text));
        const std::vector<VoiceLine> lines = readScore(text);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].tokens.size(), 1u);
        const Token& t = lines[0].tokens[0];
        EXPECT_EQ(t.len32, len);
        if (n == kRestNote) {
            EXPECT_EQ(t.symbol, U'0');
        } else if (n < 36 || n >= 96) {
            EXPECT_EQ(t.symbol, U'o');
        } else {
            ASSERT_TRUE(t.symbol >= U'1' && t.symbol <= U'7');
            // The natural pitch comes from octave and degree, so '2' in octave 1 gives 60 + 12 + 2
            // = 74. A following accidental then sets that degree's offset for the rest of the bar.
            const int natural = 60 + 12 * t.octave + major[t.symbol - U'1'];
            if (t.accidental == U'<') inForce[natural] = 1;
            if (t.accidental == U'>') inForce[natural] = -1;
            if (t.accidental == U'|') inForce[natural] = 0;
            EXPECT_EQ(natural + inForce[natural], n);
        }
    }
}

}  // namespace
}  // namespace cantivo::textcode
