#pragma once

#include <optional>
#include <string>

#include "document/records/record_ports.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {

// What the line settings dialog reads of the current row of the shared cursor.
struct LineSettingsRecord {
  std::string datap;
  bool notation = false;
  std::string exp;
};

// The current row's text, kind and `exp`; nothing when the cursor is on no row.
std::optional<LineSettingsRecord> readLineSettingsRecord(const db::Recordset& cursor);

// One undo snapshot, then the new `exp` into the current row; false when it could not be written.
bool storeLineSettings(db::Recordset& cursor, const std::string& exp, document::UndoRecorder& undo);

}  // namespace cantivo::editor
