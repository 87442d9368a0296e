/*
 * Checks how GetTxtSize sets the box width for each layer, the box height and its clipping at the
 * canvas bottom, the font chosen for lyrics, and the 16-bit overflow flag. The measure it uses
 * reports only the widest line of a text split on CR LF.
 */
#include <gtest/gtest.h>

#include "editor/inline_editor/txt_size.h"

namespace cantivo::editor::inline_editor {
namespace {

// 100 units per byte of the widest line; a line is 300 high.
class WidestLineMeasure : public document::TextMeasure {
 public:
  // The text is split on CR LF; the last line has no break after it, so it is measured on the npos
  // pass just before the loop stops.
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find("\r\n", start);
      widest = std::max(widest, (end == std::string_view::npos ? text.size() : end) - start);
      if (end == std::string_view::npos) break;
      start = end + 2;
    }
    return 100.0 * double(widest);
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return lineHeight; }
  double lineHeight = 300;
};

// Builds a box at a fixed position and size on an 11907 x 16840 canvas; each test changes only the
// fields it checks.
TxtSizeInput input(std::string text, int layer) {
  TxtSizeInput in;
  in.text = std::move(text);
  in.font.name = "rododudarodo";
  in.box = {1000, 2000, 5000, 100};
  in.layer = layer;
  in.canvasWidth = 11907;
  in.canvasHeight = 16840;
  in.sysFont = "Times New Roman";
  return in;
}

TEST(GetTxtSize, TextAndSymbolBoxesFitTheWidestLineAndScoreLinesKeepTheirWidth) {
  WidestLineMeasure measure;
  // Widest line 30 wide + "a".
  EXPECT_EQ(GetTxtSize(input("0123456789012345678901234567890\r\n12", 0), measure).box.Width, 3200);
  // "12" gives 200 + 100 = 300, which is raised to 900.
  EXPECT_EQ(GetTxtSize(input("12", 3), measure).box.Width, 900);  // never narrower
  // Layers 1 and 2 keep the box's width of 5000 whatever the text.
  EXPECT_EQ(GetTxtSize(input("0123456789012345678901234567890", 1), measure).box.Width, 5000);
  EXPECT_EQ(GetTxtSize(input("0123456789012345678901234567890", 2), measure).box.Width, 5000);
}

TEST(GetTxtSize, HeightFollowsTheLinesInsideTheCanvas) {
  WidestLineMeasure measure;
  EXPECT_EQ(GetTxtSize(input("1", 1), measure).box.Height, 700);             // one line: A + 400
  EXPECT_EQ(GetTxtSize(input("1\r\n2", 1), measure).box.Height, 1300);       // A x 3 + 400
  EXPECT_EQ(GetTxtSize(input("1\r\n2\r\n3", 1), measure).box.Height, 1600);
  measure.lineHeight = 300.5;  // 300.5 x 3 + 400 = 1301.5, halves to even
  EXPECT_EQ(GetTxtSize(input("1\r\n2", 1), measure).box.Height, 1302);
  measure.lineHeight = 300;

  // A height that would leave the canvas is not taken; the old one is cut at the bottom.
  TxtSizeInput low = input("1\r\n2\r\n3", 1);
  low.box.Top = 16000;
  low.box.Height = 1500;
  // Three lines need 1600, but 16000 + 1600 passes 16840, so the old 1500 is cut to 16840 - 16000
  // = 840.
  EXPECT_EQ(GetTxtSize(low, measure).box.Height, 840);
  // and is never lower than one line.
  low.box.Top = 16500;
  // 16840 - 16500 = 340 is less than one line's 700, so the height stays at 700.
  EXPECT_EQ(GetTxtSize(low, measure).box.Height, 700);
}

TEST(GetTxtSize, LyricsInNotationModeTakeTheSystemFont) {
  WidestLineMeasure measure;
  TxtSizeInput in = input("la", 2);
  EXPECT_EQ(GetTxtSize(in, measure).fontName, "rododudarodo");
  in.notationMode = true;
  // Only layer 2 in notation mode switches to the system font.
  EXPECT_EQ(GetTxtSize(in, measure).fontName, "Times New Roman");
  in.layer = 1;
  EXPECT_EQ(GetTxtSize(in, measure).fontName, "rododudarodo");
}

TEST(GetTxtSize, SizesBeyondSixteenBitsOverflow) {
  WidestLineMeasure measure;
  // At layer 1 the width stays at the box's and one line is 700 high, so these two differ only in
  // length: 32767 bytes pass and 32768 overflow.
  EXPECT_FALSE(GetTxtSize(input(std::string(32767, '1'), 1), measure).overflow);
  EXPECT_TRUE(GetTxtSize(input(std::string(32768, '1'), 1), measure).overflow);
  // 108 lines: 300 x 109 + 400 = 33100.
  std::string tall = "1";
  // The first "1" plus 107 more lines gives 108 lines.
  for (int i = 1; i < 108; ++i) tall += "\r\n1";
  EXPECT_TRUE(GetTxtSize(input(tall, 1), measure).overflow);
  const TxtSizeResult fine = GetTxtSize(input("1\r\n2", 1), measure);
  EXPECT_FALSE(fine.overflow);
}

}  // namespace
}  // namespace cantivo::editor::inline_editor
