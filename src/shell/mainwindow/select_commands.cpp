/*
 * Implements Select All on the main window. While the inline editor is visible it selects the
 * editor's text. Otherwise it asks for a layer scope and selects the matching records on the
 * current page. It then draws the selection and shows it in the properties window. When the scope
 * is copy-only, it also copies the union of the selected boxes on that page to the clipboard.
 */
#include "shell/mainwindow/select_commands.h"

#include <QRectF>

#include <algorithm>
#include <exception>

#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/pagemouse/band_select.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/page_tools.h"

namespace cantivo::shell {
namespace {

// The selection's overall box on the page, in twips at the current zoom; empty when none of
// the selected records is there.
QRectF selectedArea(const editor::SelectionSet& selection, int page, editor::PageZoom zoom) {
  // A default QRectF is null, so the first box found becomes the area and later boxes are united
  // into it. For example, at zoom 2 the boxes (0,0)-(10,10) and (20,5)-(5,15) scale to
  // (0,0)-(20,20) and (10,10)-(40,30) after normalizing, and the area is (0,0)-(40,30).
  QRectF area;
  for (int i = 0; i < selection.slotCount(); ++i) {
    const editor::SelSlot& s = selection.slot(i);
    if (!s.occupied || s.page != page) continue;
    const QRectF box(QPointF(s.box.x1 * zoom.x, s.box.y1 * zoom.y), QPointF(s.box.x2 * zoom.x, s.box.y2 * zoom.y));
    area = area.isNull() ? box.normalized() : area.united(box.normalized());
  }
  return area;
}

}  // namespace

void mnueditselall(frmmain& w) {
  PageEditing& editing = w.editing();
  if (editing.session().visible) {
    editing.TxtTemp().selectAll();
    return;
  }
  db::Database* db = w.workingCopy();
  if (!db) return;
  const std::optional<editor::LayerScope> scope = w.tools().askLayerScope();
  // A cancelled dialog, or a scope with no layer, leaves the selection as it was.
  if (!scope || !scope->anyLayer()) return;
  const int page = w.tools().currentPage();
  try {
    db::Recordset cursor(*db, document::memTable(), db::Query().top(1));
    editor::selectAll(cursor, editing.selection(), *scope, w.viewOptions().layerShown, page);
  } catch (const std::exception& e) {
    qWarning("cantivo: select all failed: %s", e.what());
  }
  editing.DrawSelection();
  // Even one record: the boxes may still show a record that is not selected.
  w.tools().showSelectionInProperties();
  if (scope->copyOnly()) {
    const QRectF area = selectedArea(editing.selection(), page, w.tools().zoom());
    // An empty area means no selected record is on this page, so nothing is copied.
    if (!area.isEmpty()) w.tools().copyAreaToClipboard(area);
  }
}

void addSelectCommands(frmmain& window) {
  frmmain* w = &window;
  window.commands().add({.id = QStringLiteral("mnueditselall"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("SelectAll"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
                         .handler = [w] { mnueditselall(*w); },
                         .enabled = [w] { return w->workingCopy() != nullptr; }});
}

}  // namespace cantivo::shell
