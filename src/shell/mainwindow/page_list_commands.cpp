/*
 * Builds the tool box's page list and its three page buttons, and ties them to commands that
 * delete the current page or insert one after or before it. Each button runs a command whose
 * handler is changePages, which passes the editor gate, takes one undo snapshot, changes the
 * records table, clears the selection, redraws and updates the window's page list. A click on a
 * row goes through choosePage, and any real change of page hides and empties the editor through
 * pageShown. syncList keeps the widget's rows, captions and current row in step with the window's
 * page list after each redraw and each click.
 */
#include "shell/mainwindow/page_list_commands.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lang/caption_translation.h"
#include "document/pages/page_list.h"
#include "document/pages/page_ops.h"
#include "document/schema/document_schema.h"
#include "shell/mainwindow/command_buttons.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

constexpr char kPageListName[] = "lstpage";

// The page commands are enabled only while a working copy is open and the record context marks the
// document editable.
bool pagesEditable(frmmain& w) { return w.workingCopy() != nullptr && w.editing().context().DocEditable; }

// After a page change of its own: the tool windows go to their places and the editor is empty.
void pageShown(frmmain& w) {
  w.Picture3Resize();
  PageEditing& editing = w.editing();
  // The editor is hidden and its text and record id reset, so it no longer refers to a record of
  // the page that was left.
  editing.HideTxtTemp();
  editing.session().text.clear();
  editing.session().EditRecordId = document::kNewRecordId;
}

void choosePage(frmmain& w, int index) {
  const int before = w.pageList().CurrentPage();
  w.pageList().lstpageClick(index, w.pageListHost());
  // A click that leaves the current page as it was, such as a refused gate or the same row, does
  // not reset the editor.
  if (w.pageList().CurrentPage() != before) pageShown(w);
}

// One undo step, the records renumbered, the page drawn again and the list rebuilt.
void changePages(frmmain& w, document::PageList::Mode mode) {
  db::Database* db = w.workingCopy();
  // Without a working copy, or when DoTxttemp returns false for the editor's open text, the
  // command stops before any snapshot or change.
  if (!db || !w.editing().DoTxttemp()) return;
  document::PageList& pages = w.pageList();
  // The only page stays; nothing is changed, so no undo step is taken for it.
  if (mode == document::PageList::kAfterDelete && pages.count() < 2) {
    w.showMessage(QStringLiteral("Msg_OprTips"), w.language().GetLangText(QStringLiteral("Err_PageRemoveError")));
    return;
  }
  // The snapshot is taken before delPage or addPage touches the table, so one undo brings the
  // whole page change back.
  w.undoSave();
  db::Recordset cursor(*db, document::memTable());
  const int current = pages.CurrentPage();
  const bool changed = mode == document::PageList::kAfterDelete
                           ? document::delPage(cursor, current, pages.count())
                           : document::addPage(cursor, current, mode == document::PageList::kAfterInsertAfter);
  if (!changed) return;
  // Records of the deleted page may be selected; none of them is left.
  w.editing().selection().ClearSel();
  w.editing().printdata();
  const int before = pages.CurrentPage();
  pages.UpdatePageLst(mode, cursor, w.pageListHost());
  // pageShown runs only when UpdatePageLst moved the current page; the page is then drawn again
  // for that page.
  if (pages.CurrentPage() != before) pageShown(w);
  w.editing().printdata();
}

// The list follows the window's page list after every redraw.
void syncList(frmmain& w, QListWidget& list) {
  const document::PageList& pages = w.pageList();
  // With signals blocked, adding, removing and selecting rows raises no currentRowChanged, so
  // syncList never calls choosePage again.
  const QSignalBlocker quiet(list);
  while (list.count() > pages.count()) delete list.takeItem(list.count() - 1);
  while (list.count() < pages.count()) list.addItem(QString());
  // Captions again each time: a change of language changes them.
  for (int p = 0; p < pages.count(); ++p) list.item(p)->setText(document::pageCaption(w.language(), p));
  // A current page of -1, or one beyond the rows, leaves the list's selection as it is.
  if (pages.CurrentPage() >= 0 && pages.CurrentPage() < list.count()) list.setCurrentRow(pages.CurrentPage());
}

}  // namespace

QListWidget* pageListWidget(const frmmain& window) {
  return window.findChild<QListWidget*>(QLatin1String(kPageListName));
}

void addPageListCommands(frmmain& window) {
  frmmain* w = &window;
  const auto editable = [w] { return pagesEditable(*w); };
  const struct {
    int index;
    document::PageList::Mode mode;
  } buttons[] = {{25, document::PageList::kAfterDelete},
                 {26, document::PageList::kAfterInsertAfter},
                 {27, document::PageList::kAfterInsertBefore}};
  for (const auto& b : buttons) {
    const auto mode = b.mode;
    window.commands().add({.id = QStringLiteral("imgnote%1").arg(b.index),
                           .handler = [w, mode] { changePages(*w, mode); },
                           .enabled = editable});
  }

  QWidget* box = window.panel(Panel::kToolBox);
  if (!box) return;
  auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
  // A tool box without a vertical layout gets one that ends in a stretch.
  if (!layout) {
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addStretch(1);
  }
  auto* pages = new QWidget(box);
  auto* column = new QVBoxLayout(pages);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* list = new QListWidget(pages);
  list->setObjectName(QLatin1String(kPageListName));
  lang::ShowKeyTip(*list, QStringLiteral("Tip_Page"), window.language());
  list->setMaximumHeight(96);
  column->addWidget(list);
  auto* row = new QHBoxLayout();
  row->setSpacing(2);
  QToolButton* del = commandImageButton(window, pages, QStringLiteral("imgnote25"), QStyle::SP_TrashIcon);
  QToolButton* after = commandImageButton(window, pages, QStringLiteral("imgnote26"), QStyle::SP_ArrowDown);
  QToolButton* before = commandImageButton(window, pages, QStringLiteral("imgnote27"), QStyle::SP_ArrowUp);
  // The buttons are laid out before, after, delete, which is not the order of the command table.
  row->addWidget(before);
  row->addWidget(after);
  row->addWidget(del);
  row->addStretch(1);
  column->addLayout(row);
  // Inserted just before the layout's last item, the stretch in a new layout, so the page panel
  // sits above it; max(0, …) covers an empty layout.
  layout->insertWidget(std::max(0, layout->count() - 1), pages);

  QObject::connect(list, &QListWidget::currentRowChanged, w, [w, list](int row) {
    // Row -1 comes when the list has no current row and is ignored.
    if (row < 0) return;
    choosePage(*w, row);
    // A refused gate keeps the page that is shown.
    syncList(*w, *list);
  });
  QObject::connect(w, &frmmain::pageRedrawn, list, [w, list] { syncList(*w, *list); });
  syncList(window, *list);
}

}  // namespace cantivo::shell
