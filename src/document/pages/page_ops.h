#pragma once

#include "platform/db/recordset.h"

namespace cantivo::document {

// Opens an empty page by renumbering records: after the current page (every record of a
// later page moves one on) or before it (the current page's records move on too). One
// transaction: a store error leaves every record where it was and returns false.
bool addPage(db::Recordset& cursor, int currentPage, bool after);

// Deletes the records of the current page and closes the gap. Does nothing and returns
// false when the page list holds a single page or on a store error (then nothing changes).
bool delPage(db::Recordset& cursor, int currentPage, int pageCount);

// The highest page number a record can have.
inline constexpr int kLastPage = 32767;

// The highest page number any record uses, up to kLastPage; 0 without records.
int highestPage(db::Recordset& cursor);

}  // namespace cantivo::document
