/*
 * Checks NoteToText, which writes a note number and a length in 32nds as code text. The text is an
 * optional accidental, a band-and-length prefix, the infix, then the degree. An AccidentalMemory
 * passed from call to call within a bar decides whether an accidental must be written again. The
 * preference string, or NoteEntryState's spelling when the string is neither "<" nor ">", chooses
 * between sharps and flats.
 */
#include "core/code/note_writer.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

// One call's inputs and the text it must return.
struct Written {
    int note;
    int len32;
    std::u32string preference;
    std::u32string infix;
    std::u32string text;
};

// Writes the notes in order within one bar and checks each result.
void expectBar(const std::vector<Written>& bar, const NoteEntryState& state = {}) {
    // A fresh memory for each call of expectBar makes every vector one bar.
    AccidentalMemory memory;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        const Written& w = bar[i];
        EXPECT_EQ(NoteToText(w.note, w.len32, w.preference, w.infix, state, memory), w.text)
            << "note " << i << " (" << w.note << ")";
    }
}

TEST(NoteToText, SharpIsWrittenOnceAndCancelledByANatural) {
    // The second 61 is bare because its sharp still holds. The natural on 60 then cancels it, so
    // the last 61 needs its sharp again.
    expectBar({{61, 4, U"<", U"", U"<z1"}, {61, 4, U"<", U"", U"z1"}, {60, 4, U"<", U"", U"|z1"},
               {60, 4, U"<", U"", U"z1"}, {61, 4, U"<", U"", U"<z1"}});
}

// The memory is keyed by the written degree: a flat marks the degree above the pitch.
TEST(NoteToText, FlatMarksItsOwnDegree) {
    expectBar({{61, 4, U">", U"", U">z2"}, {60, 4, U">", U"", U"z1"}, {61, 8, U">", U"", U"2"},
               {62, 8, U">", U"", U"|2"}, {62, 8, U">", U"", U"2"}});
    // 70 writes ">7". 71 shares that degree, so it needs "|7", after which 70 must write its flat
    // again.
    expectBar({{70, 8, U">", U"", U">7"}, {71, 8, U">", U"", U"|7"}, {70, 8, U">", U"", U">7"}});
}

// Degree 2 first takes a sharp for 63, then a flat for 61. Each change is written out again, and
// only the repeated 61 comes out bare.
TEST(NoteToText, ChangingAccidentalOnADegreeIsWrittenAgain) {
    expectBar({{63, 8, U"<", U"", U"<2"}, {61, 8, U">", U"", U">2"}, {61, 8, U">", U"", U"2"},
               {63, 8, U"<", U"", U"<2"}});
}

// With kFlats, 66 is spelled ">5"; with the default state it becomes "<4".
TEST(NoteToText, EmptyPreferenceFollowsTheEntrySpelling) {
    NoteEntryState flats;
    flats.spelling = NoteEntryState::kFlats;
    expectBar({{66, 8, U"", U"", U">5"}}, flats);
    expectBar({{66, 8, U"", U"", U"<4"}});
    expectBar({{66, 8, U"|", U"", U"<4"}});  // anything but "<" or ">" counts as empty
}

TEST(NoteToText, OctaveBandsAndLengths) {
    struct Case {
        int note, len32;
        std::u32string text;
    };
    // Notes 60 to 71 take no band mark; 72 to 83 take '8' and 84 to 95 take '9', each followed by
    // z, x or c for lengths 4, 2 and 1. 48 to 59 and 36 to 47 fold band and length into one
    // character ('*'/v/b/n and '('/m/,/.). Notes below 36 or from 96 write 'o', lengths 16 and 3
    // are written like 8, and rests write '0' after the length letter only.
    const Case cases[] = {
        {84, 8, U"91"},   {30, 2, U"xo"},   {36, 8, U"(1"},   {36, 4, U"m1"},  {47, 2, U",7"},
        {47, 1, U".7"},   {48, 8, U"*1"},   {50, 4, U"v2"},   {52, 2, U"b3"},  {53, 1, U"n4"},
        {60, 8, U"1"},    {67, 4, U"z5"},   {69, 2, U"x6"},   {71, 1, U"c7"},  {72, 8, U"81"},
        {72, 4, U"8z1"},  {74, 2, U"8x2"},  {76, 1, U"8c3"},  {86, 4, U"9z2"}, {95, 1, U"9c7"},
        {96, 8, U"o"},    {96, 4, U"zo"},   {35, 8, U"o"},    {-5, 1, U"co"},  {500, 8, U"o"},
        {48, 16, U"*1"},  {60, 16, U"1"},   {84, 3, U"91"},
        {kRestNote, 8, U"0"}, {kRestNote, 4, U"z0"}, {kRestNote, 2, U"x0"}, {kRestNote, 1, U"c0"},
        {kRestNote, 16, U"0"},
    };
    for (const Case& c : cases) expectBar({{c.note, c.len32, U"<", U"", c.text}});
}

TEST(NoteToText, InfixStandsBetweenPrefixAndDegree) {
    // The infix follows the prefix even before 'o', but a rest drops it ("z0").
    expectBar({{66, 4, U"<", U"V", U"<zV4"}, {64, 8, U"<", U"ZQ", U"ZQ3"}, {96, 2, U"<", U"V", U"xVo"},
               {kRestNote, 4, U"<", U"V", U"z0"}});
}

// clear() forgets every accidental. The final 60 writes no natural because no sharp is in force
// after the clear.
TEST(NoteToText, ClearingTheMemoryStartsANewBar) {
    AccidentalMemory memory;
    const NoteEntryState state;
    EXPECT_EQ(NoteToText(61, 8, U"<", U"", state, memory), U"<1");
    EXPECT_EQ(NoteToText(61, 8, U"<", U"", state, memory), U"1");
    memory.clear();
    EXPECT_EQ(NoteToText(61, 8, U"<", U"", state, memory), U"<1");
    memory.clear();
    EXPECT_EQ(NoteToText(60, 8, U"<", U"", state, memory), U"1");
}

}  // namespace
}  // namespace cantivo::textcode
