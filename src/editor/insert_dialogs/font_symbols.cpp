/*
 * Helpers of the font-symbol picker: per-cell scaling of one character after another, the text the
 * picked characters become, and the layer that text goes to.
 */
#include "editor/insert_dialogs/font_symbols.h"

#include <algorithm>

#include "core/code/utf.h"
#include "document/records/record_context.h"

namespace cantivo::editor {

// Example: in a 615 x 735 cell, text of 300 x 700 gives a height ratio of 1.05 and a width ratio
// of 2.05, so the scale is 1.05 and x is (615 - 315) / 2 = 150.
CellPlacement CellScaler::place(double cellWidth, double cellHeight, double textWidth, double textHeight) {
  const double heightRatio = textHeight > 0 ? cellHeight / textHeight : 0;
  if (textWidth > 0) widthRatio_ = cellWidth / textWidth;
  CellPlacement p;
  p.scale = std::min(heightRatio, widthRatio_);
  p.x = (cellWidth - p.scale * textWidth) / 2;
  return p;
}

// Three picked characters a, b and c become "a", CR LF, "b", CR LF, "c", with no break after the
// last one.
std::string symbolText(std::u32string_view picked, bool onePerLine) {
  if (!onePerLine) return textcode::u32ToUtf8(picked);
  std::u32string out;
  for (std::size_t i = 0; i < picked.size(); ++i) {
    if (i > 0) out += U"\r\n";
    out += picked[i];
  }
  return textcode::u32ToUtf8(out);
}

int symbolLayer(int currentLayer, std::string_view fontName, std::string_view notationFontName) {
  if (currentLayer == document::kLayerScore && fontName != notationFontName) return document::kLayerSymbols;
  return currentLayer;
}

}  // namespace cantivo::editor
