/*
 * Builds the editor's selection from the in-memory record table. It takes either the records whose
 * box centre lies inside a rubber band given in screen units, or every record in the chosen layers
 * that are also shown. Both paths clear the selection, open the cursor on the current page or on
 * all pages ordered by y, skip rows whose bak field is BC, and add matches with ToggleSelRec.
 */
#include "editor/pagemouse/band_select.h"

#include "document/schema/document_schema.h"

namespace cantivo::editor {
namespace {

struct Box {
  double x, y, w, h;
};

Box boxOf(const db::Recordset& cursor) {
  return {cursor.value("x").toDouble(), cursor.value("y").toDouble(), cursor.value("w").toDouble(),
          cursor.value("h").toDouble()};
}

void add(SelectionSet& selection, const db::Recordset& cursor, const Box& b) {
  // The record's page number goes along with its box.
  selection.ToggleSelRec(cursor.key(), float(b.x), float(b.y), float(b.w), float(b.h),
                         static_cast<int>(cursor.value("p").toInt()));
}

db::Query onPages(bool allPages, int page) {
  db::Query q;
  if (!allPages) q.where("p", db::Op::kEq, static_cast<long long>(page));
  // Rows come sorted by y, so matches are added from top to bottom.
  return q.orderBy("y");
}

}  // namespace

bool LayerScope::anyLayer() const {
  for (bool l : layers) {
    if (l) return true;
  }
  return false;
}

bool LayerScope::hasLayer(long long layer) const {
  // The range is checked first, so a negative or too large layer number never indexes the array.
  return layer >= 0 && layer < kScopeLayers && layers[static_cast<std::size_t>(layer)];
}

void selectByBand(db::Recordset& cursor, SelectionSet& selection, SelBox band, PageZoom zoom,
                  int page, const std::optional<LayerScope>& scope) {
  selection.ClearSel();
  // A zero or negative zoom would break the division below; the selection stays empty.
  if (zoom.x <= 0 || zoom.y <= 0) return;
  if (scope && !scope->anyLayer()) return;
  const double left = band.x1 / zoom.x;
  const double right = band.x2 / zoom.x;
  const double top = band.y1 / zoom.y;
  const double bottom = band.y2 / zoom.y;
  cursor.open(document::memTable(), onPages(scope && scope->allPages, page));
  for (; !cursor.eof(); cursor.moveNext()) {
    if (cursor.value("bak").toText() == "BC") continue;
    if (scope && !scope->hasLayer(cursor.value("t").toInt())) continue;
    const Box b = boxOf(cursor);
    // The centre is taken halfway between x and w and halfway between y and h; for x 100 and w
    // 140, cx is 120.
    const double cx = b.x + (b.w - b.x) / 2;
    const double cy = b.y + (b.h - b.y) / 2;
    // A band with x1 above x2, or y1 above y2, lets no record through.
    if (cx < left || cx > right || cy < top || cy > bottom) continue;
    add(selection, cursor, b);
  }
}

void selectAll(db::Recordset& cursor, SelectionSet& selection, const LayerScope& scope,
               const std::array<bool, kScopeLayers>& shownLayers, int page) {
  selection.ClearSel();
  cursor.open(document::memTable(), onPages(scope.allPages, page));
  for (; !cursor.eof(); cursor.moveNext()) {
    if (cursor.value("bak").toText() == "BC") continue;
    const long long layer = cursor.value("t").toInt();
    // hasLayer is tested first, so shownLayers is indexed only with a layer in range.
    if (!scope.hasLayer(layer) || !shownLayers[static_cast<std::size_t>(layer)]) continue;
    add(selection, cursor, boxOf(cursor));
  }
}

}  // namespace cantivo::editor
