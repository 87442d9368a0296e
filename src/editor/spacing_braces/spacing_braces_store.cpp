/*
 * Reads the current row's text, kind, `exp` and `bak` for the spacing dialog, and writes its
 * result back after one undo snapshot, emptying `draw` in the same update. Both functions turn a
 * thrown std::exception into nothing or false.
 */
#include "editor/spacing_braces/spacing_braces_store.h"

#include <exception>

namespace cantivo::editor {

std::optional<SpacingBracesRecord> readSpacingBracesRecord(const db::Recordset& cursor) {
  try {
    if (cursor.eof() || cursor.bof()) return std::nullopt;
    return SpacingBracesRecord{cursor.value("datap").toText(), cursor.value("note").toBool(),
                               cursor.value("exp").toText(), cursor.value("bak").toText()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool storeSpacingBraces(db::Recordset& cursor, const std::string& exp, const std::string& bak,
                        document::UndoRecorder& undo) {
  try {
    if (cursor.eof() || cursor.bof()) return false;
    undo.undoSave();
    cursor.edit();
    cursor.set("exp", exp);
    cursor.set("bak", bak);
    cursor.set("draw", "");
    cursor.update();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cantivo::editor
