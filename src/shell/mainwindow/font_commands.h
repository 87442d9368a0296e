#pragma once

#include <QString>

namespace cantivo::shell {

class frmmain;

// The tool box's layer, mode and font controls over the editor and the selection, and the
// Edit menu's "FontColor..." and "BackColor...".
void addFontControls(frmmain& window);

// `NotationFontName`: the font of notation entry (the default before the controls exist).
QString notationFontName(const frmmain& window);
// The inline editor's text colour (the font-colour swatch, Windows RGB).
int editorTextColour(const frmmain& window);

}  // namespace cantivo::shell
