/*
 * Writes a time signature into the inline editor's selection. It first checks that the editor is
 * visible, then that the fraction has glyphs.
 */
#include "editor/beat/beat_commands.h"

#include "editor/beat/beat_glyphs.h"

namespace cantivo::editor::beat {

bool cmdaddJiePai(BeatEditor& editor, int numerator, int denominator) {
  if (!editor.editorVisible()) {
    editor.showMessage(kNoEditorKey, kTipsTitleKey);
    return false;
  }
  const std::optional<std::u32string> glyphs = timeSignatureGlyphs(numerator, denominator);
  // An unsupported fraction returns false with no message and leaves the selection as it was.
  if (!glyphs) return false;
  editor.replaceSelection(*glyphs);
  return true;
}

}  // namespace cantivo::editor::beat
