#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cantivo::editor {

// The font-symbol picker: the characters 33 to 126 of a font in cells of 615 x 735 twips,
// 14 to a row.
inline constexpr int kFirstSymbolCode = 33;
inline constexpr int kLastSymbolCode = 126;
inline constexpr int kSymbolCellCount = 98;
inline constexpr int kSymbolCellsPerRow = 14;
inline constexpr double kSymbolCellWidthTwips = 615;
inline constexpr double kSymbolCellHeightTwips = 735;
inline constexpr float kSymbolDrawSize = 26;   // the cells' drawing size
inline constexpr float kPickedTextSize = 12;   // the picked characters' box
inline constexpr std::array<std::string_view, 2> kPreferredSymbolFonts = {"ZUvo2", "ZAzi_A"};

struct CellPlacement {
  double scale = 0;  // horizontal and vertical; 0 draws nothing
  double x = 0;      // left of the character in the cell
};

// Fits one character after another into a cell: the smaller of the height and width ratios,
// centred across. A character without width keeps the width ratio of the one before (none
// for the first), so its ink is drawn at that scale.
class CellScaler {
 public:
  CellPlacement place(double cellWidth, double cellHeight, double textWidth, double textHeight);

 private:
  double widthRatio_ = 0;
};

// The text IntoDoc writes: the picked characters as one line, or one per line (CR LF).
std::string symbolText(std::u32string_view picked, bool onePerLine);

// The layer a symbol goes to: on the score layer, a font other than the notation font moves
// it to the symbol layer.
int symbolLayer(int currentLayer, std::string_view fontName, std::string_view notationFontName);

}  // namespace cantivo::editor
