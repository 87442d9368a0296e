#pragma once

#include "document/selection/selection_set.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {

// The plain rubber-band selection: clears the selection, then adds in `y` order every record
// of the page whose box centre lies inside the band (edges included), bar-count records
// excepted. The band is in page-picture coordinates; hidden layers count too.
void selectByBand(db::Recordset& cursor, SelectionSet& selection, SelBox band, PageZoom zoom,
                  int page);

}  // namespace cantivo::editor
