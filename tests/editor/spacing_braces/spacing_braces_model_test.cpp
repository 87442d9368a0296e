/*
 * Checks SpacingBracesModel, which reads a record's text, a score flag and its exp and bak
 * strings, and offers one gap between each pair of voice lines. Typed gap text is judged as taken,
 * still being typed, or invalid, and values from -1000 to 1000 are accepted. encodeExp writes the
 * gaps back as a list in the sixth comma field, each gap ending in "|", and encodeBak puts the
 * chosen type into the tag.
 */
#include "editor/spacing_braces/spacing_braces_model.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

TEST(SpacingBracesModel, ThreeVoicesOfferTwoGapsThatTakeATypedValue) {
  // Three lines separated by CR LF give two gaps; a one-line record gives none.
  SpacingBracesModel m("1\r\n2\r\n3", true, "0,", "DQY");
  ASSERT_EQ(m.gapCount(), 2);
  EXPECT_EQ(m.typeGap({0, 1}, "300"), GapInput::kTaken);
  // From "0,", the third field becomes 1 and the sixth holds both gaps, each followed by "|".
  EXPECT_EQ(m.encodeExp(), "0,,1,,,300|300|,,");
}

TEST(SpacingBracesModel, ARefusedTextSetsTheChosenGapsToZero) {
  // Each text is refused: above 1000, below -1000, not a number, not whole, or empty.
  for (const char* text : {"1001", "-1001", "abc", "1.5", ""}) {
    SpacingBracesModel m("1\r\n2\r\n3", true, "0,0,,,,25|7|,", "");
    ASSERT_EQ(m.gap(0), 25);
    EXPECT_EQ(m.typeGap({0}, text), GapInput::kInvalid) << text;
    EXPECT_EQ(m.gap(0), 0) << text;
    EXPECT_EQ(m.gap(1), 7) << text;
  }
  SpacingBracesModel m("1\r\n2", true, "0,0,,,,25|,", "");
  EXPECT_EQ(m.typeGap({0}, "-"), GapInput::kTyping);
  EXPECT_EQ(m.gap(0), 25);
  // -1000 is the lowest value accepted.
  EXPECT_EQ(m.typeGap({0}, "-1000"), GapInput::kTaken);
  EXPECT_EQ(m.gap(0), -1000);
  // "+" and "-" step past the bounds; the check that follows refuses the result.
  EXPECT_EQ(SpacingBracesModel::stepped("1000", 1), "1001");
  EXPECT_EQ(SpacingBracesModel::stepped("-1000", -1), "-1001");
  EXPECT_EQ(SpacingBracesModel::stepped("7", -1), "6");
}

TEST(SpacingBracesModel, AStoredGapIsShownAsItIs) {
  // 5000 is outside what typing accepts but is kept when read, and "x" reads as 0.
  SpacingBracesModel m("1\r\n2\r\n3", true, "0,0,,,,5000|x|,", "");
  EXPECT_EQ(m.gap(0), 5000);
  EXPECT_EQ(m.gap(1), 0);
}

TEST(SpacingBracesModel, TheTypeReplacesTheTagPrefixOfAScoreRecordOnly) {
  SpacingBracesModel score("1\r\n2", true, "0,0,2,", "JKtail");
  EXPECT_EQ(score.typeIndex(), 1);
  EXPECT_EQ(score.styleIndex(), 1);
  score.setTypeIndex(2);
  // The type index is read from the second tag letter, K for 1; setting 2 writes L there and keeps
  // the rest of the tag.
  EXPECT_EQ(score.encodeBak(), "JLtail");
  SpacingBracesModel text("page 1", false, "0,", "YM");
  EXPECT_FALSE(text.showsStyle());
  EXPECT_FALSE(text.showsType());
  EXPECT_EQ(text.encodeBak(), "YM");
  SpacingBracesModel brace(">zpkh", false, "0,", "");
  EXPECT_TRUE(brace.showsStyle());
  EXPECT_FALSE(brace.showsType());
}

TEST(SpacingBracesModel, OneLineStoresAnEmptyGapItem) {
  SpacingBracesModel m("1 2 3", true, "1,1,,a;,12|,x|,T|,", "JJ");
  EXPECT_EQ(m.gapCount(), 0);
  // With no gaps the sixth field is emptied: "x|" is dropped, and the other fields keep their
  // text.
  EXPECT_EQ(m.encodeExp(), "1,1,1,a;,12|,,T|,");
}

}  // namespace
}  // namespace cantivo::editor
