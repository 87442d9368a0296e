#pragma once

namespace cantivo::shell {

class frmmain;

// Edit menu Undo (Ctrl+Z), Redo (Ctrl+Y) and History over the working copy's snapshots.
void addUndoCommands(frmmain& window);

}  // namespace cantivo::shell
