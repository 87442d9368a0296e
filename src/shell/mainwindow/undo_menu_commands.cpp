/*
 * Registers the Edit menu's Undo, Redo and History commands on the main window's command list.
 * Each handler builds a short-lived WindowUndoHost over the window's documents and loader. It
 * passes that host, with the current document, to the editing object's undo commands and then
 * refreshes the window. report turns an outcome into an error message, a panel reread, or neither,
 * and always ends with statuchg. The enabled callbacks read the current document only after
 * hasDocument has found a working copy.
 */
#include "shell/mainwindow/undo_menu_commands.h"

#include "document/open/plain_loader.h"
#include "document/undo/undo_commands.h"
#include "document/undo_dialog/frm_recent_file.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// Undo first gives the editor back the text it was opened with; snapshots load through the
// window's loader.
class WindowUndoHost : public document::OpenDocumentsUndoHost {
 public:
  // The host holds the window by reference and is built on the stack inside each handler, so it
  // lives only for one command.
  explicit WindowUndoHost(frmmain& w) : OpenDocumentsUndoHost(w.documents(), w.loader()), w_(w) {}
  bool restoreEditorText() override { return w_.editing().restoreEditorText(); }
  // Empties the session's text before HideTxtTemp runs, so the hiding step sees an empty session.
  void clearEditorText() override {
    w_.editing().session().text.clear();
    w_.editing().HideTxtTemp();
  }

 private:
  frmmain& w_;
};

// A store or load failure shows Err_UndoFail. Only kLoaded rereads the properties panel, and every
// outcome ends with the status refresh.
void report(frmmain& w, document::UndoOutcome outcome) {
  if (outcome == document::UndoOutcome::kStoreFailed || outcome == document::UndoOutcome::kLoadFailed) {
    w.showErrorKey(QStringLiteral("Err_UndoFail"));
  }
  if (outcome == document::UndoOutcome::kLoaded) {
    // The properties window shows the record as the reload brought it back.
    w.editing().rereadPanel();
    emit w.propertiesPanelChanged();
  }
  w.statuchg();
}

}  // namespace

void addUndoCommands(frmmain& window) {
  frmmain* w = &window;
  // Shared by the enabled checks of all three commands; History uses it alone.
  const auto hasDocument = [w] { return w->workingCopy() != nullptr; };
  window.commands().add({.id = QStringLiteral("mnudeitundo"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("Undo(&Z)"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
                         .handler = [w] {
                           WindowUndoHost host(*w);
                           // Undo acts on whichever document is current at the click, not the one
                           // current when the command was added.
                           report(*w, w->editing().undoCommands().Undo(w->documents().current(), host));
                         },
                         .enabled = [w, hasDocument] {
                           // Undo also stays enabled while the editing session is visible, even
                           // with no stored undo step, since the host can then give the editor
                           // back its text.
                           return hasDocument() && (w->documents().current().undo.undoEnabled ||
                                                    w->editing().session().visible);
                         },
                         .separatorBefore = true});
  window.commands().add({.id = QStringLiteral("mnueditredo"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("Redo(&R)"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y),
                         .handler = [w] {
                           WindowUndoHost host(*w);
                           report(*w, w->editing().undoCommands().Redo(w->documents().current(), host));
                         },
                         .enabled = [w, hasDocument] {
                           return hasDocument() && w->documents().current().undo.redoEnabled;
                         }});
  window.commands().add({.id = QStringLiteral("mnueditLiShi"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("HistoryRecord"),
                         .handler = [w] {
                           WindowUndoHost host(*w);
                           // The history dialog may load any snapshot, so the panel reread, the
                           // signal and the status refresh follow it unconditionally instead of
                           // going through report.
                           document::showHistory(w, w->editing().undoCommands(), w->documents().current(), host,
                                                 w->language());
                           w->editing().rereadPanel();
                           emit w->propertiesPanelChanged();
                           w->statuchg();
                         },
                         .enabled = hasDocument});
}

}  // namespace cantivo::shell
