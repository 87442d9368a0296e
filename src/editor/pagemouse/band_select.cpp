#include "editor/pagemouse/band_select.h"

#include "document/schema/document_schema.h"

namespace cantivo::editor {

void selectByBand(db::Recordset& cursor, SelectionSet& selection, SelBox band, PageZoom zoom,
                  int page) {
  selection.ClearSel();
  if (zoom.x <= 0 || zoom.y <= 0) return;
  const double left = band.x1 / zoom.x;
  const double right = band.x2 / zoom.x;
  const double top = band.y1 / zoom.y;
  const double bottom = band.y2 / zoom.y;
  cursor.open(document::memTable(), db::Query()
                                        .where("p", db::Op::kEq, static_cast<long long>(page))
                                        .orderBy("y"));
  for (; !cursor.eof(); cursor.moveNext()) {
    if (cursor.value("bak").toText() == "BC") continue;
    const double x = cursor.value("x").toDouble();
    const double y = cursor.value("y").toDouble();
    const double w = cursor.value("w").toDouble();
    const double h = cursor.value("h").toDouble();
    const double cx = x + (w - x) / 2;
    const double cy = y + (h - y) / 2;
    if (cx < left || cx > right || cy < top || cy > bottom) continue;
    selection.ToggleSelRec(cursor.key(), float(x), float(y), float(w), float(h), page);
  }
}

}  // namespace cantivo::editor
