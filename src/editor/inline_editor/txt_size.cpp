/*
 * Fits the inline editor box to its text. It counts CR LF lines, measures one line's height and
 * the text's width, and flags overflow before changing anything. Text and symbol layers take the
 * measured width. The box takes the new height only if it stays on the canvas, is clipped at the
 * canvas bottom, and never shrinks below one line plus margin.
 */
#include "editor/inline_editor/txt_size.h"

#include <algorithm>
#include <cmath>

#include "core/code/utf.h"

namespace cantivo::editor::inline_editor {

TxtSizeResult GetTxtSize(const TxtSizeInput& in, const document::TextMeasure& measure) {
  TxtSizeResult out;
  out.box = in.box;
  out.fontName = in.font.name;

  std::size_t breaks = 0;
  // Each search resumes past the pair found, so "\r\n\r\n" counts two breaks.
  for (std::size_t at = in.text.find("\r\n"); at != std::string::npos; at = in.text.find("\r\n", at + 2)) {
    ++breaks;
  }
  const std::size_t lines = breaks + 1;
  const std::size_t length = textcode::utf8ToU32(in.text).size();
  const double lineHeight = measure.heightTwips("A", in.font);
  // Example: lineHeight 240 gives 640 for one line; three lines give nearbyint(240 * 4 + 400) =
  // 1360, one spare line included.
  const double height = lines == 1 ? lineHeight + kEditorHeightMargin
                                   : std::nearbyint(lineHeight * double(lines + 1) + kEditorHeightMargin);
  if (lines > kMaxEditorValue || length > kMaxEditorValue || height > kMaxEditorValue) {
    // The box and font name go back unchanged.
    out.overflow = true;
    return out;
  }

  // One "a" width is added to the measured text width.
  const double width = measure.widthTwips(in.text, in.font) + measure.widthTwips("a", in.font);
  if (in.layer == document::kLayerLyrics && in.notationMode) out.fontName = in.sysFont;
  if (in.layer == document::kLayerText || in.layer == document::kLayerSymbols) {
    out.box.Width = static_cast<float>(std::max(width, kMinTextEditorWidth));
  }
  if (in.box.Top + height < in.canvasHeight) out.box.Height = static_cast<float>(height);
  if (out.box.Top + out.box.Height > in.canvasHeight) {
    out.box.Height = static_cast<float>(in.canvasHeight - out.box.Top);
  }
  // The floor holds even after clipping to the canvas bottom.
  out.box.Height = std::max(out.box.Height, static_cast<float>(lineHeight + kEditorHeightMargin));
  return out;
}

}  // namespace cantivo::editor::inline_editor
