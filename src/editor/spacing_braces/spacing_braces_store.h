#pragma once

#include <optional>
#include <string>

#include "document/records/record_ports.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {

struct SpacingBracesRecord {
  std::string datap;
  bool notation = false;
  std::string exp;
  std::string bak;
};

// The current row's text, kind, `exp` and `bak`; nothing when the cursor is on no row.
std::optional<SpacingBracesRecord> readSpacingBracesRecord(const db::Recordset& cursor);

// One undo snapshot, then `exp` and `bak` into the current row; false when it could not be written.
bool storeSpacingBraces(db::Recordset& cursor, const std::string& exp, const std::string& bak,
                        document::UndoRecorder& undo);

}  // namespace cantivo::editor
