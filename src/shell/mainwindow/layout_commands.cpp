/*
 * Adds the Edit menu's align and re-flow commands and the record pop-up's line settings command,
 * each working on the window's working-copy database and doing nothing when there is none.
 * Alignment runs editor::runAlign inside the editor's record operations with a one-row cursor, an
 * undo recorder on the current document, and callbacks for messages and for the distance prompt.
 * Auto layout hands the editor a WindowAutoLayoutStore that routes each step of mnueditauto to the
 * window, its page list and a cursor on the memory table. Line settings reads the selected record
 * by its bh id, edits it in a dialog and stores the new value with undo.
 */
#include "shell/mainwindow/layout_commands.h"

#include <memory>

#include "document/schema/document_schema.h"
#include "editor/align/align_command.h"
#include "editor/autolayout/auto_layout.h"
#include "editor/autolayout_ui/frm_auto_pb.h"
#include "editor/line_settings/line_settings_store.h"
#include "editor/line_settings_ui/frm_hang_zi_ti.h"
#include "render/fonts/font_drawability.h"
#include "document/records/undo_recorder.h"
#include "shell/mainwindow/frm_main.h"
#include "widgets/dialogs/frm_input.h"

namespace cantivo::shell {
namespace {

using editor::AlignCommand;

// The step of Same distance from the number box.
std::optional<int> askDistance(frmmain& w) {
  // The input dialog talks through the window's shared mailbox: the prompt and the default 1000 go
  // in, and on return text equals kMailboxOk only when the value was confirmed. Any other text
  // gives no distance.
  dialogs::DialogMailbox& mailbox = w.mailbox();
  mailbox.text = w.language().GetLangText(QStringLiteral("Msg_InputDistance"));
  mailbox.number = 1000;
  dialogs::frmInput input(mailbox, w.language(), &w);
  input.exec();
  if (mailbox.text != QLatin1String(dialogs::kMailboxOk)) return std::nullopt;
  return mailbox.number;
}

class WindowAutoLayoutStore : public editor::AutoLayoutStore {
 public:
  // rows_ reads and writes through cursor_, so cursor_ is declared, and therefore built, before
  // it; the cursor covers db's memory table.
  WindowAutoLayoutStore(frmmain& w, db::Database& db) : w_(w), cursor_(db, document::memTable()), rows_(cursor_) {}

  bool DocEditable() const override { return w_.editing().context().DocEditable; }
  bool DoTxttemp() override { return w_.editing().DoTxttemp(); }
  void resetAndRedraw() override {
    w_.picreset();
    w_.editing().printdata();
  }
  int currentPage() const override { return w_.pageList().CurrentPage(); }
  int pageListCount() const override { return w_.pageList().count(); }
  editor::FlowPage pageSize() const override {
    return {.widthTwips = w_.settings().PageWidth, .heightTwips = w_.settings().PageHeight};
  }
  std::vector<editor::FlowRow> flowRows(int first, int last) override { return rows_.read(first, last); }
  editor::FlowScope askSettings(editor::AutoLayoutSettings& settings) override {
    return editor::askAutoLayoutSettings(settings, w_.language(), &w_);
  }
  bool undoSave() override { return w_.undoSave(); }
  bool writeRows(const std::vector<editor::FlowRow>& rows) override { return rows_.write(rows); }
  void printdata() override { w_.editing().printdata(); }
  void UpdatePageLst() override {
    // Reloads the page list through the same cursor the rows were written through.
    w_.pageList().UpdatePageLst(document::PageList::kLoad, cursor_, w_.pageListHost());
  }
  // Only the key is shown, always as an error; the second argument is ignored.
  void showMessage(const QString& key, const QString&) override { w_.showErrorKey(key); }

 private:
  frmmain& w_;
  db::Recordset cursor_;
  editor::RecordsFlowRows rows_;
};

void align(frmmain& w, AlignCommand command) {
  db::Database* db = w.workingCopy();
  if (!db) return;
  PageEditing& editing = w.editing();
  editing.withRecords([&](document::RecordOperations& ops) {
    // Cursor and undo recorder are built inside withRecords, so they live only for this one align
    // run; the cursor is limited to one row by top(1).
    db::Recordset cursor(*db, document::memTable(), db::Query().top(1));
    document::DocumentUndoRecorder undo(editing.undoCommands(), w.documents().current());
    // "Select first" is a tip; a failed write is an error.
    const auto tell = [&w](const QString& key) {
      if (key == QLatin1String("Err_SelectFirst")) {
        w.showInformationKey(key);
      } else {
        w.showErrorKey(key);
      }
    };
    // askDistance is passed as a callback, so the number dialog appears only if the store calls
    // it.
    editor::RecordsAlignStore store(cursor, ops, undo, editing, tell, [&w] { return askDistance(w); });
    editor::runAlign(command, editing.selection(), store, w.settings().PageWidth);
  });
}

// The store lives only for this call, while settings is the object held by the command's handler,
// so its values carry over between runs.
void autoLayout(frmmain& w, editor::AutoLayoutSettings& settings) {
  db::Database* db = w.workingCopy();
  if (!db) return;
  WindowAutoLayoutStore store(w, *db);
  editor::mnueditauto(settings, store);
}

}  // namespace

// Needs a database and exactly one selected record; the cursor selects the row whose bh equals the
// selection's record id. Nothing is stored if the record cannot be read or the dialog gives no new
// exp, as on cancel.
void lineSettings(frmmain& w) {
  db::Database* db = w.workingCopy();
  editor::SelectionSet& selection = w.editing().selection();
  if (!db || !selection.isSingle()) return;
  db::Recordset cursor(*db, document::memTable(),
                       db::Query().where("bh", db::Op::kEq, static_cast<long long>(selection.GetSelRecID())));
  const std::optional<editor::LineSettingsRecord> record = editor::readLineSettingsRecord(cursor);
  if (!record) return;
  editor::frmhangZiTi dialog(editor::LineSettingsModel(record->datap, record->notation, record->exp),
                             render::drawableFamilies(), w.language(), &w);
  dialog.exec();
  if (!dialog.newExp()) return;
  // The undo recorder is made only once there is a new value to store.
  document::DocumentUndoRecorder undo(w.editing().undoCommands(), w.documents().current());
  if (!editor::storeLineSettings(cursor, *dialog.newExp(), undo)) {
    w.showErrorKey(QStringLiteral("Err_UnableEdit"));
  }
  // Runs after a store attempt, whether it succeeded or failed.
  w.editing().printdata();
}

namespace {
}  // namespace

void addLayoutCommands(frmmain& window) {
  frmmain* w = &window;
  // Shared by the align commands and by the line-settings command's enabled test.
  const auto editable = [w] { return w->workingCopy() != nullptr && w->editing().context().DocEditable; };
  const struct {
    const char* id;
    const char* key;
    QKeySequence shortcut;
    AlignCommand command;
  } aligns[] = {
      {"mnueditL", "LeftAlign", QKeySequence(Qt::Key_F5), AlignCommand::kLeft},
      {"mnueditCenterJ", "CenterAlign", QKeySequence(Qt::Key_F6), AlignCommand::kCentre},
      {"mnueditrj", "RightAlign", QKeySequence(Qt::Key_F7), AlignCommand::kRight},
      {"mnueditsdq", "TopAlign", QKeySequence(Qt::Key_F8), AlignCommand::kTop},
      {"mnueditxdx", "BottomAlign", QKeySequence(Qt::Key_F9), AlignCommand::kBottom},
      {"mnueditdk", "WidthSame", QKeySequence(Qt::SHIFT | Qt::Key_F5), AlignCommand::kSameWidth},
      {"mnueditdg", "HeightSame", QKeySequence(Qt::SHIFT | Qt::Key_F6), AlignCommand::kSameHeight},
      {"mnueditdj", "DistanceSame...", QKeySequence(Qt::SHIFT | Qt::Key_F7), AlignCommand::kSameDistance},
  };
  // Only the first align command gets a separator, so the eight form one group in the menu.
  bool first = true;
  for (const auto& a : aligns) {
    // The enum is copied out because a refers into a local table that is gone when the handler
    // later runs.
    const AlignCommand command = a.command;
    window.commands().add({.id = QString::fromLatin1(a.id),
                           .menu = QStringLiteral("mnuedit"),
                           .captionKey = QString::fromLatin1(a.key),
                           .shortcut = a.shortcut,
                           .handler = [w, command] { align(*w, command); },
                           .enabled = editable,
                           .separatorBefore = first,
                           .passesEditorGate = true});
    first = false;
  }
  // The re-flow's values last as long as the window.
  auto settings = std::make_shared<editor::AutoLayoutSettings>();
  // Enabled with any working copy; unlike the aligns it does not test DocEditable here, and the
  // store answers DocEditable to the editor during the run.
  window.commands().add({.id = QStringLiteral("mnueditauto"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("AutoAlign..."),
                         .handler = [w, settings] { autoLayout(*w, *settings); },
                         .enabled = [w] { return w->workingCopy() != nullptr; }});
  // The record pop-up menu, shown by the page's right button.
  window.commands().addMenu(QStringLiteral("mnupop2"), QStringLiteral("Edit"));
  // Enabled only when the document is editable and exactly one record is selected, the same
  // single-selection test lineSettings repeats itself.
  window.commands().add({.id = QStringLiteral("mnupop2KH"),
                         .menu = QStringLiteral("mnupop2"),
                         .captionKey = QStringLiteral("LineSettings"),
                         .handler = [w] { lineSettings(*w); },
                         .enabled = [w, editable] { return editable() && w->editing().selection().isSingle(); }});
}

}  // namespace cantivo::shell
