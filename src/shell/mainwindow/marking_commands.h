#pragma once

namespace cantivo::shell {

class frmmain;

// The Edit menu's "EditBoxOpr" submenu: arcs, tuplets, voltas, chords and grace notes on the
// editor's selection, and the note before the caret moved or lengthened; the pitch window's
// controls.
void addMarkingCommands(frmmain& window);

}  // namespace cantivo::shell
