/*
 * Ties the Edit menu's copy, picture copy, voice copy and paste to a record clipboard held by a
 * child object of the main window. Record copy, voice copy and paste work through a cursor on the
 * working copy's memTable(). Picture copy draws the selection with the window's page view and
 * hands the result to the system clipboard. While the inline text box is visible, copy and paste
 * act on its text instead. Database errors end copies silently; paste reports them once it has
 * redrawn.
 */
#include "shell/mainwindow/clipboard_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "document/records/undo_recorder.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/picture_copy/selection_picture.h"
#include "platform/db/db_error.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/frm_main.h"
#include "widgets/dialogs/frm_input.h"

namespace cantivo::shell {
namespace {

db::Recordset cursorOn(db::Database& file) {
  // The cursor is filtered on bh equal to -1; every record command of the clipboard goes through
  // such a cursor.
  return db::Recordset(file, document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
}

}  // namespace

ClipboardCommands::ClipboardCommands(frmmain& window) : QObject(&window), window_(window) {
  // PrePopMenu2 finds this object by this name with findChild, so the name must not change.
  setObjectName(QStringLiteral("ClipboardCommands"));
}

void ClipboardCommands::mnupop2FuZi(int index) {
  // Any other index does nothing.
  if (index == 0) CopySelData();
  if (index == 1) CopyToClipboard();
}

void ClipboardCommands::CopySelData() {
  PageEditing& editing = window_.editing();
  if (editing.TxtTemp().isVisible()) {
    editing.TxtTemp().copy();
    return;
  }
  db::Database* file = window_.workingCopy();
  // Without a working copy or a selection the clipboard keeps what it holds, and no message is
  // shown.
  if (!file || editing.selection().empty()) return;
  try {
    db::Recordset cursor = cursorOn(*file);
    clipboard_.CopySelData(cursor, editing.selection());
  } catch (const db::DbError&) {
  }
}

void ClipboardCommands::CopyToClipboard() {
  PageEditing& editing = window_.editing();
  db::Database* file = window_.workingCopy();
  if (!file) return;
  // Unlike the record copy, an empty selection here is reported to the user.
  if (editing.selection().empty()) {
    window_.showInformationKey(QStringLiteral("Err_SelectFirst"));
    return;
  }
  const render::output::PageOutputOptions options{
      window_.languageFonts().SysFont.toStdString(), platform::programFolder(), window_.settings()};
  std::unique_ptr<QMimeData> picture;
  try {
    // The picture follows the layer ticks: selected records of hidden layers are left out.
    db::Recordset header(*file, document::headerTable());
    picture = editor::picture_copy::selectionPicture(*file, editing.selection(), window_.pageIndex(), options,
                                                     windowPageView(header, {window_.settings(), window_.viewOptions()}));
  } catch (const db::DbError&) {
    return;
  }
  if (!picture) return;  // nothing could be drawn: the command ends quietly
  // The system clipboard is only touched once a picture exists, so a failed or empty drawing
  // leaves its old contents in place.
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // release() hands ownership of the mime data to QClipboard.
  clipboard->setMimeData(picture.release());
}

std::optional<QString> ClipboardCommands::askVoices() {
  // A question set through setVoiceQuestion replaces the dialog completely.
  if (ask_voices_) return ask_voices_();
  dialogs::DialogMailbox& mailbox = window_.mailbox();
  mailbox.text = window_.language().GetLangText(QStringLiteral("Msg_VoiceCopy"));
  mailbox.string = QStringLiteral("1,2");
  dialogs::frmStrInput box(mailbox, window_.language(), &window_);
  box.exec();
  // The dialog signals OK by writing kMailboxOk into mailbox.text; anything else counts as cancel.
  // The typed list comes back in mailbox.string, prefilled with "1,2".
  if (mailbox.text != QLatin1String(dialogs::kMailboxOk)) return std::nullopt;
  return mailbox.string;
}

void ClipboardCommands::mnupop2SBFuZi() {
  PageEditing& editing = window_.editing();
  db::Database* file = window_.workingCopy();
  if (!file || editing.selection().empty()) return;
  const std::optional<QString> voices = askVoices();
  if (!voices) return;  // cancelled: the clipboard keeps what it holds
  try {
    db::Recordset cursor = cursorOn(*file);
    clipboard_.VoiceCopy(cursor, editing.selection(), voices->toStdString());
  } catch (const db::DbError&) {
  }
}

void ClipboardCommands::mnupop2ZhanTie() {
  PageEditing& editing = window_.editing();
  // Editability is checked first, so even a paste into the text box is refused on a document that
  // cannot be edited.
  if (!editing.context().DocEditable) {
    window_.reportError(QStringLiteral("Err_UnableEdit"), QString(), QString());
    return;
  }
  if (editing.TxtTemp().isVisible()) {
    editing.TxtTemp().paste();
    return;
  }
  // An empty clipboard ends the paste before an undo point is saved or the selection is cleared.
  if (clipboard_.empty()) return;
  bool failed = false;
  editing.withRecords([&](document::RecordOperations& ops) {
    document::DocumentUndoRecorder undo(editing.undoCommands(), window_.documents().current());
    // The undo point is saved before the selection is cleared and records are added, so one undo
    // takes back the whole paste.
    undo.undoSave();
    editing.selection().ClearSel();
    const int page = editing.context().CurrentPage;
    struct Added {
      std::int64_t id;
      int layer;
      double top;
    };
    std::vector<Added> added;
    try {
      db::Recordset cursor = cursorOn(*window_.workingCopy());
      // The callback runs once per added record. It toggles the record into the now empty
      // selection, so the pasted records end up selected, and it remembers the record's layer and
      // top (box.y1) for the second pass.
      clipboard_.paste(cursor, page, [&](std::int64_t id, const editor::SelBox& box, int layer) {
        editing.selection().ToggleSelRec(id, box.x1, box.y1, box.x2, box.y2, page);
        added.push_back({id, layer, box.y1});
      });
    } catch (const db::DbError&) {
      // Records added before the error stay in the document and in the selection, and they still
      // get the second pass below.
      failed = true;
    }
    try {
      // The second pass runs after all records exist. For each one it moves the cursor to it and
      // calls EditNeedChg with its layer and top; a database error stops the loop without a
      // message.
      for (const Added& a : added) {
        ops.moveto(a.id);
        ops.EditNeedChg(a.layer, a.top, a.id);
      }
    } catch (const db::DbError&) {
    }
  });
  // This also runs after a failed paste, so the partly pasted records are marked as a change and
  // drawn before the error is shown.
  editing.setDocModified();
  editing.printdata();
  if (failed) window_.reportError(QStringLiteral("Err_PasteTooMuch"), QString(), QString());
}

editor::clipboard::PopMenu2State PrePopMenu2(frmmain& window) {
  const auto* commands = window.findChild<ClipboardCommands*>(QStringLiteral("ClipboardCommands"));
  // The second argument is true when no command object exists or its clipboard is empty.
  return editor::clipboard::PrePopMenu2(window.editing().selection(), !commands || !commands->hasRecords());
}

void addClipboardCommands(frmmain& window) {
  // The object is parented to the window, so it is destroyed with it; the handlers below hold it
  // as a raw pointer.
  auto* commands = new ClipboardCommands(window);
  const QString edit = QStringLiteral("mnuedit");
  // With the editor open, copy and paste work on its text.
  frmmain* w = &window;
  PageEditing* editing = &window.editing();
  const auto editorOpen = [editing] { return editing->session().visible; };
  // With the editor open, copy and voice copy are enabled without a record selection. Picture copy
  // (Ctrl+B) is not, because it always draws records.
  const auto anySelected = [w, editorOpen] { return editorOpen() || PrePopMenu2(*w).copy; };
  const auto canPaste = [w, editorOpen] { return editorOpen() || PrePopMenu2(*w).paste; };
  window.commands().add({.id = QStringLiteral("mnueditcopy"), .menu = edit, .captionKey = QStringLiteral("Copy"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                         .handler = [commands] { commands->mnupop2FuZi(0); },
                         .enabled = anySelected});
  window.commands().add({.id = QStringLiteral("mnueditcopy2cb"), .menu = edit,
                         .captionKey = QStringLiteral("Copy2CB"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_B),
                         .handler = [commands] { commands->mnupop2FuZi(1); },
                         .enabled = [w] { return PrePopMenu2(*w).copy; }});
  window.commands().add({.id = QStringLiteral("mnueditvoicecopy"), .menu = edit,
                         .captionKey = QStringLiteral("VoiceCopy"),
                         .handler = [commands] { commands->mnupop2SBFuZi(); },
                         .enabled = anySelected});
  window.commands().add({.id = QStringLiteral("mnueditpaste"), .menu = edit, .captionKey = QStringLiteral("Paste"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                         .handler = [commands] { commands->mnupop2ZhanTie(); },
                         .enabled = canPaste});
}

}  // namespace cantivo::shell
