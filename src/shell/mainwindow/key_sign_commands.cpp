/*
 * Registers the Insert menu's key-sign, page-number and font-symbol commands, each enabled only
 * for an open document that can be edited. Each handler lets the editor finish its typing, then
 * runs its dialog; OK leads to insertKeySign, insertPageNumbers or insertSymbols. The two record
 * inserts share one order: set the session's font and text, measure with GetTxtSize, take the undo
 * snapshot, add the record, then clear the text and mark the document modified.
 */
#include "shell/mainwindow/key_sign_commands.h"

#include <QComboBox>
#include <QFontDatabase>

#include "editor/insert_dialogs_ui/frm_font_show.h"
#include "editor/insert_dialogs_ui/frm_inset_diao.h"
#include "editor/insert_dialogs_ui/frm_page_num.h"
#include "render/fonts/font_drawability.h"
#include "shell/mainwindow/font_commands.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

void mnuinsertDiao(frmmain& w) {
  if (!w.editing().DoTxttemp()) return;
  editor::frmInsetDiao dialog(w.language(), &w);
  dialog.exec();
  // The page is redrawn after the dialog, whether or not a choice was made.
  if (dialog.choice()) insertKeySign(w, *dialog.choice());
  w.editing().printdata();
}

void mnuinsertPageNum(frmmain& w) {
  if (!w.editing().DoTxttemp()) return;
  const document::DocumentSettings& settings = w.settings();
  // The dialog gets the installed font families, the system font and the page size. When OK is
  // accepted, it stores through insertPageNumbers.
  editor::frmPageNum dialog(w.language(), QFontDatabase::families(), w.languageFonts().SysFont,
                            settings.PageWidth, settings.PageHeight,
                            [&w](const editor::PageNumberSettings& s) { return insertPageNumbers(w, s); }, &w);
  dialog.exec();
  w.editing().printdata();
}

void mnuinsertTTF(frmmain& w) {
  if (!w.editing().DoTxttemp()) return;
  editor::frmFontShow dialog(w.language(), render::drawableFamilies(), &w);
  dialog.setMessage([&w](const QString& key) { w.showErrorKey(key); });
  // The first drawable family starts out selected.
  dialog.Combo1->setCurrentIndex(0);
  dialog.exec();
  // insertSymbols redraws on its own, so no printdata is needed here.
  if (dialog.picked()) insertSymbols(w, *dialog.picked());
}

}  // namespace

void insertSymbols(frmmain& w, const editor::PickedSymbols& picked) {
  PageEditing& editing = w.editing();
  // Nothing happens without an open document or with no picked text.
  if (!w.workingCopy() || picked.text.empty()) return;
  // symbolLayer picks the target layer from the current layer, the picked font and the notation
  // font. The layer is switched only when it differs.
  const int layer = editor::symbolLayer(editing.context().CurrentLayer, picked.fontName,
                                        notationFontName(w).toStdString());
  if (layer != editing.context().CurrentLayer) editing.selectLayer(layer);
  document::EditSession& session = editing.session();
  session.font.name = picked.fontName;
  session.font.sizePoints = picked.fontSize;
  session.text = picked.text;
  // The size is measured before the undo snapshot and the record.
  editing.GetTxtSize();
  w.undoSave();
  editing.withRecords([](document::RecordOperations& ops) { ops.addrecord(std::string()); });
  // The text is cleared after the record, so the session holds none afterwards.
  session.text.clear();
  editing.setDocModified();
  editing.printdata();
}

bool insertPageNumbers(frmmain& w, const editor::PageNumberSettings& settings) {
  db::Database* db = w.workingCopy();
  if (!db) return false;
  PageEditing& editing = w.editing();
  // A document with no pages still counts as one page.
  const int pages = std::max(w.pageList().count(), 1);
  w.undoSave();
  // Starts as a failed clear, so a callback that never runs counts as that failure and shows its
  // error.
  editor::PageNumberResult result = editor::PageNumberResult::kClearFailed;
  editing.withRecords([&](document::RecordOperations& ops) {
    result = editor::insertPageNumbers({*db, ops, editing.session(), editing.context(), editing}, settings, pages);
  });
  // Only a failed clear shows an error. Any result other than kDone puts the page list's current
  // page back as the editor's page and returns false.
  if (result == editor::PageNumberResult::kClearFailed) w.showErrorKey(QStringLiteral("Err_RecordCreatFail"));
  if (result != editor::PageNumberResult::kDone) {
    editing.context().CurrentPage = w.pageList().CurrentPage();
    return false;
  }
  // The walk over the pages ends on the last one.
  w.showPage(pages - 1);
  editing.setDocModified();
  return true;
}

void insertKeySign(frmmain& w, const editor::KeySignChoice& choice) {
  PageEditing& editing = w.editing();
  if (!w.workingCopy()) return;
  // A key sign always goes on the text layer, in its fixed font and size. It takes an undo
  // snapshot but does not redraw; the caller does that.
  editing.selectLayer(document::kLayerText);
  document::EditSession& session = editing.session();
  session.font.name = editor::kKeySignFont;
  session.font.sizePoints = editor::kKeySignSize;
  session.text = editor::keySignText(choice);
  editing.GetTxtSize();
  w.undoSave();
  editing.withRecords([](document::RecordOperations& ops) { ops.addrecord(std::string()); });
  session.text.clear();
  editing.setDocModified();
}

void addKeySignCommands(frmmain& window) {
  frmmain* w = &window;
  const auto editable = [w] { return w->workingCopy() != nullptr && w->editing().context().DocEditable; };
  window.commands().add({.id = QStringLiteral("mnuinsertDiao"),
                         .menu = QStringLiteral("mnuinsert"),
                         .captionKey = QStringLiteral("InsertKeySign"),
                         .handler = [w] { mnuinsertDiao(*w); },
                         .enabled = editable});
  window.commands().add({.id = QStringLiteral("mnuinsertPageNum"),
                         .menu = QStringLiteral("mnuinsert"),
                         .captionKey = QStringLiteral("InsertPageNumber..."),
                         .handler = [w] { mnuinsertPageNum(*w); },
                         .enabled = editable});
  window.commands().add({.id = QStringLiteral("mnuinsertTTF"),
                         .menu = QStringLiteral("mnuinsert"),
                         .captionKey = QStringLiteral("FontSplSymbol"),
                         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_G),
                         .handler = [w] { mnuinsertTTF(*w); },
                         .enabled = editable});
}

}  // namespace cantivo::shell
