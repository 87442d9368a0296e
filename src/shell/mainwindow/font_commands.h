#pragma once

#include <QString>

namespace cantivo::shell {

class frmmain;

// The tool box's layer, mode and font controls over the editor and the selection, and the
// Edit menu's "FontColor..." and "BackColor...".
void addFontControls(frmmain& window);

// Makes the score layer current, as a click on its item of the layer list does (the start and a
// change of language).
void chooseScoreLayer(frmmain& window);

// `NotationFontName`: the font of notation entry (the default before the controls exist).
QString notationFontName(const frmmain& window);
// The inline editor's text colour (the font-colour swatch, Windows RGB).
int editorTextColour(const frmmain& window);

}  // namespace cantivo::shell
