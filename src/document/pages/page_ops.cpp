#include "document/pages/page_ops.h"

#include <algorithm>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace cantivo::document {

bool addPage(db::Recordset& cursor, int currentPage, bool after) {
  try {
    db::Transaction tx(cursor);
    cursor.open(memTable(), db::Query().where("p", after ? db::Op::kGt : db::Op::kGe, currentPage));
    for (; !cursor.eof(); cursor.moveNext()) {
      cursor.edit();
      cursor.set("p", cursor.value("p").toInt() + 1);
      cursor.update();
    }
    tx.commit();
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

bool delPage(db::Recordset& cursor, int currentPage, int pageCount) {
  if (pageCount <= 1) return false;
  try {
    db::Transaction tx(cursor);
    cursor.open(memTable(), db::Query().where("p", db::Op::kEq, currentPage));
    for (; !cursor.eof(); cursor.moveNext()) cursor.remove();
    cursor.open(memTable(), db::Query().where("p", db::Op::kGt, currentPage));
    for (; !cursor.eof(); cursor.moveNext()) {
      cursor.edit();
      cursor.set("p", cursor.value("p").toInt() - 1);
      cursor.update();
    }
    tx.commit();
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

int highestPage(db::Recordset& cursor) {
  // A page number past the field's 16-bit range is no page of the document: it never sizes
  // a page list, a print run or a walk over the pages.
  cursor.open(memTable(), db::Query().where("p", db::Op::kLe, kLastPage).orderBy("p", true).top(1));
  if (cursor.eof()) return 0;
  const db::Value p = cursor.value("p");
  // Records on a negative page belong to no page that is listed.
  return p.isNull() ? 0 : std::max(0, static_cast<int>(p.toInt()));
}

}  // namespace cantivo::document
