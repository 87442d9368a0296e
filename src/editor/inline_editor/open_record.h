#pragma once

#include "document/records/record_context.h"
#include "document/records/record_ports.h"
#include "platform/db/recordset.h"

namespace cantivo::editor::inline_editor {

enum class OpenResult {
  kOpened,
  kNotSingle,  // not exactly one record selected
  kLocked,     // a hyperlink record: "Err_RecordLocked" was shown
  kSymbol,     // a symbol or picture record: nothing opens
  kMissing,    // the record is gone
};

// `mnupop2BianJi`: opens the record in the editor: its layer becomes current (the host's
// layer switch), the box is its box at the zoom, the font, colour and text are its own and
// `PendingExp` its `exp`. The host then shows the editor.
OpenResult mnupop2BianJi(db::Recordset& cursor, const document::RecordSelection& selection,
                         document::EditSession& session, const document::RecordContext& context,
                         document::RecordHost& host, document::RecordUi& ui);

// The record under a page point (twips at zoom 1) on the current page: the top-most of the
// current layer, else of any layer; bar-count records are never hit. 0 when none.
document::RecordId recordAt(db::Recordset& cursor, const document::RecordContext& context,
                            double x, double y);

}  // namespace cantivo::editor::inline_editor
