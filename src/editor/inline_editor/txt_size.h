#pragma once

#include <string>

#include "document/records/record_context.h"
#include "document/records/record_ports.h"

namespace cantivo::editor::inline_editor {

// Sizes are 16-bit values where the editor keeps them; beyond this the edit is undone.
inline constexpr int kMaxEditorValue = 32767;
// Room below the last line of the editor box, in canvas units.
inline constexpr double kEditorHeightMargin = 400;
// The narrowest editor box of a text or symbol record, in canvas units.
inline constexpr double kMinTextEditorWidth = 900;

struct EditorBox {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  friend bool operator==(const EditorBox&, const EditorBox&) = default;
};

struct TxtSizeInput {
  std::string text;  // UTF-8, lines separated by CR LF
  document::EditorFont font;
  EditorBox box;
  int layer = document::kLayerText;
  bool notationMode = false;
  double canvasWidth = 0;   // scale width and height of the canvas, in canvas units
  double canvasHeight = 0;
  std::string sysFont;      // the language's "SysFont"
};

struct TxtSizeResult {
  EditorBox box;
  std::string fontName;  // the editor's font after sizing
  bool overflow = false; // a line count, the length or the height beyond 16 bits
};

// `GetTxtSize`: the editor box fitted to its text. Widths and heights are measured in twips of
// the unzoomed font, which are canvas units, since the editor's font is not zoomed.
TxtSizeResult GetTxtSize(const TxtSizeInput& in, const document::TextMeasure& measure);

}  // namespace cantivo::editor::inline_editor
