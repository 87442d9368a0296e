/*
 * Reads and writes the line settings of the shared cursor's current row. Any std::exception thrown
 * by the cursor becomes nullopt when reading or false when writing.
 */
#include "editor/line_settings/line_settings_store.h"

#include <exception>

namespace cantivo::editor {

std::optional<LineSettingsRecord> readLineSettingsRecord(const db::Recordset& cursor) {
  try {
    if (cursor.eof() || cursor.bof()) return std::nullopt;
    return LineSettingsRecord{cursor.value("datap").toText(), cursor.value("note").toBool(),
                              cursor.value("exp").toText()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool storeLineSettings(db::Recordset& cursor, const std::string& exp, document::UndoRecorder& undo) {
  try {
    if (cursor.eof() || cursor.bof()) return false;
    // The undo snapshot is taken before the row is edited. "draw" is emptied together with the new
    // exp.
    undo.undoSave();
    cursor.edit();
    cursor.set("exp", exp);
    cursor.set("draw", "");
    cursor.update();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cantivo::editor
