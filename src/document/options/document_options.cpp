/*
 * Moves document options between the header row and DocumentSettings: LoadOptions decodes sign,
 * the page size and ver, while SaveOpt encodes sign and ver back and then empties the cached
 * drawings through ClearNotePart. All three open the cursor they are given on a table of their
 * own, so its position afterwards depends on which one ran last.
 */
#include "document/options/document_options.h"

#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"

namespace cantivo::document {

DocumentSettings LoadOptions(db::Recordset& cursor, const std::string& sysFont) {
  cursor.open(headerTable());
  DocumentSettings s;
  applySign(cursor.value("sign").toText(), sysFont, s);
  const db::Value picw = cursor.value("picw");
  const db::Value pich = cursor.value("pich");
  // A null size reads as 0 and goes through pageSizeAllowed like any other value; a refused size
  // gets A4, and the flag tells the caller.
  const double w = picw.isNull() ? 0.0 : picw.toDouble();
  const double h = pich.isNull() ? 0.0 : pich.toDouble();
  if (pageSizeAllowed(w, h)) {
    applyPageDefaults(static_cast<float>(w), static_cast<float>(h), s);
  } else {
    applyPageDefaults(kA4WidthTwips, kA4HeightTwips, s);
    s.pageSizeReplaced = true;
  }
  applyVer(cursor.value("ver").toText(), s);
  return s;
}

void SaveOpt(db::Recordset& cursor, const DocumentSettings& settings) {
  db::Transaction tx(cursor);
  cursor.open(headerTable());
  cursor.edit();
  cursor.set("sign", encodeSign(settings));
  cursor.set("ver", encodeVer(settings));
  cursor.update();
  // -1 leaves the query without a filter, so every record's drawing is emptied; afterwards the
  // cursor stands on the memory table, not the header row.
  ClearNotePart(cursor, -1);
  tx.commit();
}

void ClearNotePart(db::Recordset& cursor, int page) {
  db::Query query;
  if (page > 0) query.where("p", db::Op::kEq, page);
  db::Transaction tx(cursor);
  cursor.open(memTable(), std::move(query));
  for (; !cursor.eof(); cursor.moveNext()) {
    // Records whose drawing is already empty are skipped, so only rows that change are written.
    if (cursor.value("draw").toText().empty()) continue;
    cursor.edit();
    cursor.set("draw", "");
    cursor.update();
  }
  tx.commit();
}

}  // namespace cantivo::document
