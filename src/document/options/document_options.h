#pragma once

#include <string>

#include "document/options/document_settings.h"
#include "platform/db/recordset.h"

namespace cantivo::document {

// Reads the options of the document's `header` row into running settings: `sign`, `ver`
// (defaults for its missing fields) and the page size. sysFont is
// the language's "SysFont", used for an empty bar-number font. The cursor is left on the
// header row; a file without one raises the store's "no current record" error.
DocumentSettings LoadOptions(db::Recordset& cursor, const std::string& sysFont);

// Writes `sign` and `ver` from the settings into the header row and empties every record's
// cached drawing, so that each page is laid out again with the new options. One transaction:
// on failure nothing is written. Errors go to the caller.
void SaveOpt(db::Recordset& cursor, const DocumentSettings& settings);

// Empties `draw` of every record of the page, or of every record when page <= 0.
void ClearNotePart(db::Recordset& cursor, int page);

}  // namespace cantivo::document
