#pragma once

#include "editor/insert_dialogs/key_sign.h"
#include "editor/insert_dialogs/page_numbers.h"
#include "editor/insert_dialogs_ui/frm_font_show.h"

namespace cantivo::shell {

class frmmain;

// The Insert menu's key sign, page numbers and font symbols.
void addKeySignCommands(frmmain& window);

// What OK of the key-sign dialog does: the key sign as a text record at the editor's box,
// with one undo snapshot. The caller redraws.
void insertKeySign(frmmain& window, const editor::KeySignChoice& choice);

// What OK of the page-number dialog does once its boxes are good: one undo snapshot, the old
// page numbers replaced by one on every page, the last page current. False (after an error)
// when the store failed: the old numbers stay. The caller redraws.
bool insertPageNumbers(frmmain& window, const editor::PageNumberSettings& settings);

// What IntoDoc of the font-symbol picker does: the picked characters as a record at the
// editor's box (on the symbol layer when the score layer is current and the font is not the
// notation font), with one undo snapshot, and the page drawn again.
void insertSymbols(frmmain& window, const editor::PickedSymbols& picked);

}  // namespace cantivo::shell
