#pragma once

#include <QPoint>

namespace cantivo::shell {

class frmmain;

// Insert > "SysImgLib..." (and toolbar button 26): the picture gallery.
void addGalleryCommands(frmmain& window);

// The palettes' way to the shortcut-key window: edits palette command k (palette item + 1)
// in a non-modal window at pos.
void showShortcutKeyDialog(frmmain& window, int k, const QPoint& pos);

}  // namespace cantivo::shell
