#include "editor/insert_dialogs/font_symbols.h"

#include <gtest/gtest.h>

#include "document/records/record_context.h"

namespace cantivo::editor {
namespace {

TEST(CellScaler, FitsEachCharacterAndKeepsTheLastWidthRatio) {
  CellScaler scaler;
  // No width first: nothing to keep, nothing drawn.
  CellPlacement p = scaler.place(615, 735, 0, 490);
  EXPECT_EQ(p.scale, 0);
  // Narrow: the height decides (735 / 490 = 1.5 < 615 / 300).
  p = scaler.place(615, 735, 300, 490);
  EXPECT_DOUBLE_EQ(p.scale, 1.5);
  EXPECT_DOUBLE_EQ(p.x, (615 - 450) / 2.0);
  // Wide: the width decides.
  p = scaler.place(615, 735, 1230, 490);
  EXPECT_DOUBLE_EQ(p.scale, 0.5);
  EXPECT_DOUBLE_EQ(p.x, 0);
  // No width again: the ratio of the character before, centred.
  p = scaler.place(615, 735, 0, 490);
  EXPECT_DOUBLE_EQ(p.scale, 0.5);
  EXPECT_DOUBLE_EQ(p.x, 307.5);
  // No height: nothing is drawn.
  EXPECT_EQ(scaler.place(615, 735, 300, 0).scale, 0);
}

TEST(SymbolText, OneLineOrOneCharacterPerLine) {
  EXPECT_EQ(symbolText(U"ab\u00e9", false), "ab\xc3\xa9");
  EXPECT_EQ(symbolText(U"ab\u00e9", true), "a\r\nb\r\n\xc3\xa9");
  EXPECT_EQ(symbolText(U"a", true), "a");
  EXPECT_EQ(symbolText(U"", true), "");
}

TEST(SymbolLayer, OnlyTheScoreLayerWithAnotherFontMoves) {
  using document::kLayerScore;
  using document::kLayerSymbols;
  using document::kLayerText;
  EXPECT_EQ(symbolLayer(kLayerScore, "ZUvo2", "rododudarodo"), kLayerSymbols);
  EXPECT_EQ(symbolLayer(kLayerScore, "rododudarodo", "rododudarodo"), kLayerScore);
  EXPECT_EQ(symbolLayer(kLayerText, "ZUvo2", "rododudarodo"), kLayerText);
  EXPECT_EQ(symbolLayer(document::kLayerLyrics, "ZUvo2", "rododudarodo"), document::kLayerLyrics);
}

}  // namespace
}  // namespace cantivo::editor
