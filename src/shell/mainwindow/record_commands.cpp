/*
 * Registers the properties window and the selection commands of the page pop-up ("mnupop2") and
 * the Edit menu on the main window. The properties widget reads its box from the first occupied
 * selection slot and is refreshed whenever the window emits pageRedrawn or propertiesPanelChanged.
 * Its Change click goes to editor::cmdPosChg with a WindowPropertiesStore, which forwards each
 * step to the window's editing state and working copy. Spacing and braces, bar moves and Clear
 * first check for a working copy and an editable document. Spacing and braces and the bar moves
 * end with printdata so the page is drawn again.
 */
#include "shell/mainwindow/record_commands.h"

#include <QAction>
#include <QVBoxLayout>

#include "document/pages/bar_moving.h"
#include "document/schema/document_schema.h"
#include "editor/record_properties/properties_change.h"
#include "editor/record_properties_ui/pic_chi_cun.h"
#include "editor/spacing_braces/spacing_braces_store.h"
#include "editor/spacing_braces_ui/frm_jian_ju.h"
#include "document/records/undo_recorder.h"
#include "shell/mainwindow/clipboard_commands.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// Adapter that lets the properties editor act on this window. It holds only a reference to the
// window and is built on the stack for each Change click, so it never outlives the window.
class WindowPropertiesStore : public editor::PropertiesStore {
 public:
  explicit WindowPropertiesStore(frmmain& w) : w_(w) {}
  bool DocEditable() const override { return w_.editing().context().DocEditable; }
  bool DoTxttemp() override { return w_.editing().DoTxttemp(); }
  bool undoSave() override { return w_.undoSave(); }
  void emptyEditorText() override { w_.editing().session().text.clear(); }
  // Writes the panel to every id in one transaction. It returns false with no working copy, at the
  // first id whose chgRecPro fails (the remaining ids are skipped), or on any std::exception. The
  // commit runs only when every write succeeded.
  bool applyPanel(const std::vector<editor::SelRecordId>& ids, const document::PropertiesPanel& panel) override {
    db::Database* db = w_.workingCopy();
    if (!db) return false;
    bool written = true;
    w_.editing().withRecords([&](document::RecordOperations& ops) {
      try {
        // The cursor is opened only to start the transaction on the file's connection; top(1)
        // keeps it small.
        db::Recordset cursor(*db, document::memTable(), db::Query().top(1));
        // The record operations' cursor shares this file's connection: one transaction for all.
        db::Transaction tx(cursor);
        // The panel that was in effect before, restored when a write fails.
        const document::PropertiesPanel kept = w_.editing().panel();
        // The panel being applied is put in the editing state before chgRecPro runs for each id.
        w_.editing().panel() = panel;
        for (const editor::SelRecordId id : ids) {
          if (!ops.chgRecPro(id)) {
            written = false;
            break;
          }
        }
        // Written, the window goes on showing what it applied: a box left empty keeps its value.
        document::PropertiesPanel shown = panel;
        // Each pair ties one geometry box of the shown panel to the same box of the kept panel.
        // For example, if panel.xPixels is empty and kept.xPixels is 120, shown.xPixels becomes
        // 120.
        const std::pair<std::optional<double>*, const std::optional<double>*> boxes[] = {
            {&shown.xPixels, &kept.xPixels}, {&shown.yPixels, &kept.yPixels},
            {&shown.wPixels, &kept.wPixels}, {&shown.hPixels, &kept.hPixels}};
        for (const auto& [now, before] : boxes) {
          if (!*now) *now = *before;
        }
        // On failure the editing panel goes back to the kept one, and no commit is made.
        w_.editing().panel() = written ? shown : kept;
        if (written) tx.commit();
      } catch (const std::exception&) {
        written = false;
      }
    });
    return written;
  }
  void printdata() override { w_.editing().printdata(); }
  void showMessage(const QString& key) override { w_.showErrorKey(key); }

 private:
  frmmain& w_;
};

// Callers return at once on false; the error message has already been shown here.
bool editable(frmmain& w) {
  if (w.editing().context().DocEditable) return true;
  w.showErrorKey(QStringLiteral("Err_UnableEdit"));
  return false;
}

// Reads the memory-table record whose "bh" equals the selected record id and opens the spacing
// dialog on its datap, notation, exp and bak. On a result, the new exp and bak are stored through
// the same cursor with an undo recorder for the current document. The checks run in order, so the
// not-editable message is shown only when there is a working copy and a selection.
void spacingBraces(frmmain& w) {
  db::Database* db = w.workingCopy();
  editor::SelectionSet& selection = w.editing().selection();
  if (!db || selection.empty() || !editable(w)) return;
  // The record the selection shows, not an editor record left from another selection.
  const auto id = selection.GetSelRecID();
  db::Recordset cursor(*db, document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
  const std::optional<editor::SpacingBracesRecord> record = editor::readSpacingBracesRecord(cursor);
  // A missing record returns without redrawing.
  if (!record) return;
  editor::frmJianJU dialog(editor::SpacingBracesModel(record->datap, record->notation, record->exp, record->bak),
                           w.language(), &w);
  dialog.exec();
  // A cancelled dialog leaves no result: nothing is stored, but the page is still redrawn below.
  if (dialog.result()) {
    document::DocumentUndoRecorder undo(w.editing().undoCommands(), w.documents().current());
    if (!editor::storeSpacingBraces(cursor, dialog.result()->exp, dialog.result()->bak, undo)) {
      w.showErrorKey(QStringLiteral("Err_RecordChgFail"));
    }
  }
  w.editing().printdata();
}

// Hands the selected ids and the page count to the bar-moving routine, with undoSave as its undo
// step. The page is redrawn whatever the move did.
void moveBars(frmmain& w, bool backward) {
  db::Database* db = w.workingCopy();
  if (!db || !editable(w)) return;
  db::Recordset cursor(*db, document::memTable());
  const std::vector<std::int64_t> ids = w.editing().selection().selectedIds();
  const auto undo = [&w] { w.undoSave(); };
  if (backward) {
    document::MoveBarBackwardFromHere(cursor, ids, w.pageList().count(), undo);
  } else {
    document::MoveBarForwardToHere(cursor, ids, w.pageList().count(), undo);
  }
  w.editing().printdata();
}

// One score line selected: the bars can move along the chain from it.
bool oneScoreLine(frmmain& w) {
  db::Database* db = w.workingCopy();
  editor::SelectionSet& selection = w.editing().selection();
  if (!db || !selection.isSingle()) return false;
  try {
    db::Recordset cursor(*db, document::memTable(),
                         db::Query().where("bh", db::Op::kEq, static_cast<long long>(selection.GetSelRecID())));
    // True only when the single selected record exists and its "note" field is true. A database
    // exception counts as false, so the enabled check never throws.
    return !cursor.eof() && cursor.value("note").toBool();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void addRecordCommands(frmmain& window) {
  frmmain* w = &window;
  auto* properties = new editor::picChiCun(
      window.language(),
      [w]() -> std::optional<editor::SelBox> {
        const editor::SelectionSet& s = w->editing().selection();
        const int slot = s.firstOccupiedSlot();
        if (slot < 0) return std::nullopt;
        return s.slot(slot).box;
      },
      window.panel(Panel::kPropertiesBox));
  if (QWidget* box = window.panel(Panel::kPropertiesBox)) {
    auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
    // The panel's own vertical layout is reused if it has one; otherwise one is created.
    if (!layout) layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(properties);
  }
  // The window shows the last record read; several selected records leave its boxes empty.
  const auto showPanel = [w, properties] {
    document::PropertiesPanel shown = w->editing().panel();
    // For example, with two occupied slots the four geometry boxes show empty, while the other
    // fields keep the last record's values.
    if (w->editing().selection().occupiedCount() > 1) {
      shown.xPixels.reset();
      shown.yPixels.reset();
      shown.wPixels.reset();
      shown.hPixels.reset();
    }
    properties->showPanel(shown);
  };
  QObject::connect(w, &frmmain::pageRedrawn, properties, showPanel);
  QObject::connect(w, &frmmain::propertiesPanelChanged, properties, showPanel);
  QObject::connect(properties, &editor::picChiCun::changeClicked, w, [w, properties] {
    WindowPropertiesStore store(*w);
    // The widget's typed texts and the current panel, combined with the widget's flags, go with
    // the selection to cmdPosChg.
    editor::cmdPosChg(w->editing().selection(), properties->texts(), properties->withFlags(w->editing().panel()),
                      store);
  });

  const auto anySelected = [w] { return w->workingCopy() && !w->editing().selection().empty(); };
  window.commands().addMenu(QStringLiteral("mnupop2"), QStringLiteral("Edit"));
  window.commands().add({.id = QStringLiteral("mnupop2wzcc"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("RecordPros..."),
                         .handler = [w] { w->setPanelVisible(Panel::kPropertiesBox, true); }});
  // Enabled only when PrePopMenu2 reports copy; this handler makes no editable check of its own.
  window.commands().add({.id = QStringLiteral("mnupop2del"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("Delete"),
                         .handler = [w] { w->editing().withRecords([](document::RecordOperations& ops) { ops.cmddelrecord(); }); },
                         .enabled = [w] { return w->workingCopy() && PrePopMenu2(*w).copy; },
                         .passesEditorGate = true});
  // Enabled only when PrePopMenu2 reports a single record.
  window.commands().add({.id = QStringLiteral("mnupop2JJ"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("DisBracesSettings"),
                         .handler = [w] { spacingBraces(*w); },
                         .enabled = [w] { return w->workingCopy() && PrePopMenu2(*w).singleRecord; },
                         .passesEditorGate = true});
  // The bar moves stay out of the pop-up: its preparation never shows them.
  QAction* backward = window.commands().add({.id = QStringLiteral("mnupop2more(0)"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("MoveBarBackwardFromhere"),
                         .handler = [w] { moveBars(*w, true); },
                         .enabled = [w] { return oneScoreLine(*w); },
                         .separatorBefore = true});
  QAction* forward = window.commands().add({.id = QStringLiteral("mnupop2more(1)"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("MoveBarForwardTohere"),
                         .handler = [w] { moveBars(*w, false); },
                         .enabled = [w] { return oneScoreLine(*w); }});
  // add may return null, hence the check; both moves stay registered as commands but hidden.
  for (QAction* moves : {backward, forward}) {
    if (moves) moves->setVisible(false);
  }
  window.commands().add({.id = QStringLiteral("mnueditdel"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("Delete"),
                         .shortcut = QKeySequence(Qt::Key_Delete),
                         .handler = [w] {
                           // With the editor open the key belongs to the editor's text.
                           if (w->editing().session().visible) return;
                           // No editable check here, unlike Clear.
                           w->editing().withRecords([](document::RecordOperations& ops) { ops.cmddelrecord(); });
                         },
                         .enabled = anySelected,
                         .separatorBefore = true});
  window.commands().add({.id = QStringLiteral("mnueditclear"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("Clear"),
                         .handler = [w] {
                           // Clear deletes every record through cmddelall, and only in an editable
                           // document.
                           if (!editable(*w)) return;
                           w->editing().withRecords([](document::RecordOperations& ops) { ops.cmddelall(); });
                         },
                         .enabled = [w] { return w->workingCopy() != nullptr; },
                         .passesEditorGate = true});
}

}  // namespace cantivo::shell
