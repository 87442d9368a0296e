/*
 * Tests moving one bar between neighbouring score lines. Move1Bar works on two UTF-32 texts with
 * one line per voice, split by "\r\n". Backward, it moves the last bar of text1 into text2;
 * forward, it moves the first bar of text2 into text1. The table of cases fixes its edge rules.
 * BarChainTest drives MoveBarBackwardFromHere and MoveBarForwardToHere over stored records, which
 * repeat the move along the chain from scoreLineChain.
 */
#include "document/pages/bar_moving.h"

#include <ostream>

#include <gtest/gtest.h>

#include "document/pages/pages_fixture.h"
#include "core/code/bar_count.h"
#include "core/code/utf.h"

namespace cantivo::document {
namespace {

using testing::Rec;
using textcode::u32ToUtf8;
using textcode::utf8ToU32;

// One table row: name labels the generated test and the PrintTo output; text1 and text2 are the
// lines before the move, want1 and want2 the expected results.
struct MoveCase {
  const char* name;
  BarDirection direction;
  const char* text1;
  const char* text2;
  const char* want1;
  const char* want2;
};

// Printing only the name keeps failure output short when the texts are long.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Move1BarTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Move1BarTest, MovesOneBarPerVoice) {
  const MoveCase& c = GetParam();
  // Texts are converted to UTF-32 because Move1Bar takes code points, so a multi-byte bar line
  // character moves as one unit.
  std::u32string t1 = utf8ToU32(c.text1), t2 = utf8ToU32(c.text2);
  Move1Bar(t1, t2, c.direction);
  EXPECT_EQ(u32ToUtf8(t1), c.want1);
  EXPECT_EQ(u32ToUtf8(t2), c.want2);
}

constexpr auto kBack = BarDirection::kBackward;
constexpr auto kFwd = BarDirection::kForward;

// Backward puts the last bar of text1, with its trailing blanks, in front of text2. Forward puts
// the first bar of text2, with a leading bar line, at the end of text1. A line with one bar or
// with no notes gives nothing, and a voice with no partner line keeps its bar. A receiving voice
// with no partner gets a copy of the last moved bar wrapped in '\' and 'P'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Move1BarTest,
    ::testing::Values(
        MoveCase{"BackwardLastBar", kBack, "1 2 /3 4 /", "5 6 /", "1 2 /", "3 4 /5 6 /"},
        MoveCase{"BackwardKeepsTrailingBlanksWithTheBar", kBack, "1 /2 / ", "3 /", "1 /", "2 / 3 /"},
        MoveCase{"BackwardSingleBarGivesNothing", kBack, "1 2 /", "5 /", "1 2 /", "5 /"},
        MoveCase{"BackwardIntoEmptyText", kBack, "1 /2 /", "", "1 /", "2 /"},
        MoveCase{"OtherBarLines", kBack, "1 2 ]3 4 \xCE\xBC", "5 \"", "1 2 ]", "3 4 \xCE\xBC" "5 \""},
        MoveCase{"NoNotesNoBar", kBack, "/ / /", "5 /", "/ / /", "5 /"},
        MoveCase{"ForwardFirstBar", kFwd, "1 /", "2 /3 /", "1 /2 /", "3 /"},
        MoveCase{"ForwardSkipsLeadingBarLine", kFwd, "1 /", "/2 /3 /", "1 //2 /", "3 /"},
        MoveCase{"ForwardWholeLine", kFwd, "1 /", "2 /", "1 /2 /", ""},
        // Two voices below, three above: the third voice gets the last moved bar hidden.
        MoveCase{"ForwardTwoVoicesIntoThree", kFwd, "1 /\r\n2 /\r\n3 /", "4 /5 /\r\n6 /7 /",
                 "1 /4 /\r\n2 /6 /\r\n3 /\\6 /P", "5 /\r\n7 /"},
        MoveCase{"BackwardIntoMoreVoices", kBack, "1 /2 /", "3 /\r\n4 /", "1 /",
                 "2 /3 /\r\n\\2 /P4 /"},
        MoveCase{"NoHiddenCopyWithoutAMovedBar", kBack, "1 /", "3 /\r\n4 /", "1 /", "3 /\r\n4 /"},
        // A voice with no partner line keeps its bar instead of losing it.
        MoveCase{"BackwardExtraVoiceKeepsItsBar", kBack, "1 /2 /\r\n3 /4 /", "5 /", "1 /\r\n3 /4 /",
                 "2 /5 /"},
        MoveCase{"ForwardExtraVoiceKeepsItsBar", kFwd, "1 /", "2 /3 /\r\n4 /5 /", "1 /2 /",
                 "3 /\r\n4 /5 /"}),
    [](const auto& info) { return std::string(info.param.name); });

// The moved bar is 302 characters and arrives whole in text2, so it is not cut at 255.
TEST(Move1BarLongTest, MovesABarLongerThan255CharactersWhole) {
  const std::string longBar = std::string(300, '1') + " /";
  std::u32string t1 = utf8ToU32("1 /" + longBar), t2 = utf8ToU32("2 /");
  Move1Bar(t1, t2, BarDirection::kBackward);
  EXPECT_EQ(u32ToUtf8(t1), "1 /");
  EXPECT_EQ(u32ToUtf8(t2), longBar + "2 /");
}

class BarChainTest : public testing::DocumentFixture {
 protected:
  // Adds a score line at vertical position y with the default tag and type, and returns its key.
  std::int64_t line(int page, float y, const char* text) {
    Rec r;
    r.page = page;
    r.y = y;
    r.datap = text;
    return add(r);
  }
  int bars(std::int64_t id) {
    // Reads datap back from the document and counts its bars with GetStrBar.
    return textcode::GetStrBar(utf8ToU32(field(id, "datap").toText()), U"");
  }
  int snapshots = 0;
  // Counts undo snapshots, so tests can check one per successful move and none for a refused one.
  std::function<void()> undoSave = [this] { ++snapshots; };
};

TEST_F(BarChainTest, BackwardOverThreeLinesOfFourBars) {
  // Created out of `y` order, and the last line on the next page.
  const std::int64_t second = line(0, 2000, "5 /6 /7 /1 /");
  const std::int64_t first = line(0, 1000, "1 /2 /3 /4 /");
  const std::int64_t third = line(1, 500, "2 /3 /4 /5 /");
  // The chain follows page and y, not insertion order. first gives "4 /" to second, which then has
  // five bars and passes its last, "1 /", to third. With 2 passed, the chain reaches third on page
  // 1.
  ASSERT_TRUE(MoveBarBackwardFromHere(*cursor, {first}, 2, undoSave));
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(bars(first), 3);
  EXPECT_EQ(bars(second), 4);
  EXPECT_EQ(bars(third), 5);
  EXPECT_EQ(field(second, "datap").toText(), "4 /5 /6 /7 /");
  EXPECT_EQ(field(third, "datap").toText(), "1 /2 /3 /4 /5 /");
  // The line that lost a bar has its draw cache, which the fixture set to "cached", cleared.
  EXPECT_EQ(field(first, "draw").toText(), "");
}

TEST_F(BarChainTest, ChainStartsAtTheSelectedLine) {
  const std::int64_t above = line(0, 100, "1 /2 /");
  const std::int64_t here = line(0, 900, "3 /4 /");
  const std::int64_t below = line(0, 1900, "5 /");
  Rec lyric;
  lyric.t = 2;
  lyric.note = false;
  lyric.y = 1000;
  lyric.datap = "la la";
  add(lyric);
  // The chain starts at here, not at the line above, and skips the lyric record at y 1000 (t 2,
  // not a note).
  EXPECT_EQ(scoreLineChain(*cursor, here, 1), (std::vector<std::int64_t>{here, below}));
  ASSERT_TRUE(MoveBarBackwardFromHere(*cursor, {here}, 1, undoSave));
  EXPECT_EQ(field(above, "datap").toText(), "1 /2 /");
  // Lines before the selected one are untouched, their draw cache included.
  EXPECT_EQ(field(above, "draw").toText(), "cached");
  EXPECT_EQ(field(below, "datap").toText(), "4 /5 /");
}

TEST_F(BarChainTest, ForwardDeletesAnEmptiedLineAndStopsThere) {
  const std::int64_t top = line(0, 100, "1 /");
  const std::int64_t middle = line(0, 200, "2 /");
  const std::int64_t bottom = line(0, 300, "4 /5 /");
  // top takes "2 /" from middle. The emptied middle record is deleted and the chain stops there,
  // so bottom keeps both its bars.
  ASSERT_TRUE(MoveBarForwardToHere(*cursor, {top}, 1, undoSave));
  EXPECT_EQ(field(top, "datap").toText(), "1 /2 /");
  EXPECT_TRUE(field(middle, "datap").isNull());
  EXPECT_EQ(field(bottom, "datap").toText(), "4 /5 /");
}

TEST_F(BarChainTest, OnlyForExactlyOneSelectedRecord) {
  const std::int64_t a = line(0, 100, "1 /2 /");
  const std::int64_t b = line(0, 200, "3 /");
  // Zero or two selected keys return false before any snapshot is taken or text is changed.
  EXPECT_FALSE(MoveBarBackwardFromHere(*cursor, {}, 1, undoSave));
  EXPECT_FALSE(MoveBarForwardToHere(*cursor, {a, b}, 1, undoSave));
  EXPECT_EQ(snapshots, 0);
  EXPECT_EQ(field(a, "datap").toText(), "1 /2 /");
}

}  // namespace
}  // namespace cantivo::document
