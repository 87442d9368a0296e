/*
 * Runs the auto-layout command and reads and writes its rows. mnueditauto checks that the document
 * is editable and asks the inline editor's gate. It then takes the undo snapshot and redraws so
 * every line has its current box, seeds the width from the current page, and asks the dialog.
 * After that it reads the rows of the chosen scope, plans them with planFlow and writes them back.
 * RecordsFlowRows does the reading and writing on one shared cursor: read reopens that cursor with
 * its own query, and write moves it row by row inside one transaction.
 */
#include "editor/autolayout/auto_layout.h"

#include <algorithm>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"

namespace cantivo::editor {

double initialAutoWidth(const std::vector<FlowRow>& rowsOfPage, double pageWidthTwips) {
  double widest = 0;
  for (const FlowRow& r : rowsOfPage) widest = std::max(widest, r.w - r.x);
  // w is a right edge, so w - x is the line's width. With no rows, or only zero-width ones, the
  // width is 0.8 of the page: 9524.8 twips for a page of 11906.
  return widest == 0 ? 0.8 * pageWidthTwips : widest;
}

AutoLayoutResult mnueditauto(AutoLayoutSettings& settings, AutoLayoutStore& store) {
  if (!store.DocEditable()) {
    store.showMessage(QStringLiteral("Err_NoInTextBox"), QStringLiteral("Msg_Tips"));
    return AutoLayoutResult::kReadOnly;
  }
  // A refusal here returns before the undo snapshot, so nothing is recorded.
  if (!store.DoTxttemp()) return AutoLayoutResult::kRefused;
  // One snapshot before anything is touched, also when the dialog is cancelled.
  store.undoSave();
  // Laying the page out once gives every line of it its current box.
  store.resetAndRedraw();
  const int current = store.currentPage();
  const FlowPage size = store.pageSize();
  settings.autoWidthTwips = initialAutoWidth(store.flowRows(current, current), size.widthTwips);

  const FlowScope scope = store.askSettings(settings);
  if (scope == FlowScope::kCancelled) return AutoLayoutResult::kCancelled;

  FlowPage run = size;
  run.firstPage = scope == FlowScope::kAllPages ? 0 : current;
  // For all pages the last page passed is pageListCount, and read includes it through its
  // less-or-equal bound.
  const int last = scope == FlowScope::kAllPages ? store.pageListCount() : current;
  const std::vector<FlowRow> rows = store.flowRows(run.firstPage, last);
  const bool written = store.writeRows(planFlow(rows, settings, scope, run));
  // The redraw and the page-list rebuild run whether or not the write succeeded.
  if (!written) store.showMessage(QStringLiteral("Err_AutoAlignFail"), QStringLiteral("Msg_Tips"));
  store.printdata();
  store.UpdatePageLst();
  return written ? AutoLayoutResult::kFlowed : AutoLayoutResult::kFailed;
}

std::vector<FlowRow> RecordsFlowRows::read(int firstPage, int lastPage) {
  // The query keeps layers 1 and 2 in the page range and orders them by page, then by top, which
  // is the order planFlow stacks them in.
  cursor_.open(document::memTable(), db::Query()
                                         .where("t", db::Op::kGe, 1)
                                         .where("t", db::Op::kLe, 2)
                                         .where("p", db::Op::kGe, firstPage)
                                         .where("p", db::Op::kLe, lastPage)
                                         .orderBy("p")
                                         .orderBy("y"));
  std::vector<FlowRow> rows;
  for (; !cursor_.eof(); cursor_.moveNext()) {
    // Bar-count records keep their place; a row without a tag is an ordinary line.
    const db::Value bak = cursor_.value("bak");
    // A null tag passes through; only the text "BC" skips the row.
    if (!bak.isNull() && bak.toText() == "BC") continue;
    FlowRow r;
    r.id = cursor_.key();
    r.layer = int(cursor_.value("t").toInt());
    r.page = int(cursor_.value("p").toInt());
    r.x = cursor_.value("x").toDouble();
    r.y = cursor_.value("y").toDouble();
    r.w = cursor_.value("w").toDouble();
    r.h = cursor_.value("h").toDouble();
    rows.push_back(r);
  }
  return rows;
}

bool RecordsFlowRows::write(const std::vector<FlowRow>& rows) {
  try {
    db::Transaction tx(cursor_);
    for (const FlowRow& r : rows) {
      // When the cursor cannot move to the key, the row is searched for by its "bh" field. If none
      // is found, the function returns before the commit is reached.
      if (!cursor_.moveToKey(r.id)) {
        cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(r.id)));
        if (cursor_.eof()) return false;
      }
      cursor_.edit();
      cursor_.set("x", r.x);
      cursor_.set("y", r.y);
      cursor_.set("w", r.w);
      cursor_.set("h", r.h);
      cursor_.set("p", r.page);
      cursor_.set("draw", "");
      cursor_.update();
    }
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cantivo::editor
