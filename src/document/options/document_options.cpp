#include "document/options/document_options.h"

#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"

namespace cantivo::document {

DocumentSettings LoadOptions(db::Recordset& cursor, const std::string& sysFont) {
  cursor.open(headerTable());
  DocumentSettings s;
  applySign(cursor.value("sign").toText(), sysFont, s);
  applyVer(cursor.value("ver").toText(), s);
  applyPageDefaults(static_cast<float>(cursor.value("picw").toDouble()),
                    static_cast<float>(cursor.value("pich").toDouble()), s);
  return s;
}

void SaveOpt(db::Recordset& cursor, const DocumentSettings& settings) {
  db::Transaction tx(cursor);
  cursor.open(headerTable());
  cursor.edit();
  cursor.set("sign", encodeSign(settings));
  cursor.set("ver", encodeVer(settings));
  cursor.update();
  ClearNotePart(cursor, -1);
  tx.commit();
}

void ClearNotePart(db::Recordset& cursor, int page) {
  db::Query query;
  if (page > 0) query.where("p", db::Op::kEq, page);
  db::Transaction tx(cursor);
  cursor.open(memTable(), std::move(query));
  for (; !cursor.eof(); cursor.moveNext()) {
    if (cursor.value("draw").toText().empty()) continue;
    cursor.edit();
    cursor.set("draw", "");
    cursor.update();
  }
  tx.commit();
}

}  // namespace cantivo::document
