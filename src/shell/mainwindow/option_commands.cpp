/*
 * Builds the Option menu and carries its changes into the document settings. Every item goes
 * through addItem. It disables document-bound items while no working copy is loaded and lets every
 * item pass the editor's gate. A settings change is made on a copy of the window's settings and
 * handed to OptionCommands through WindowOptionHost, which reaches back into the window for the
 * working copy, the undo snapshot, the error text and optionsChanged. The frmmain members at the
 * end apply loaded or changed options to the renderer and the rulers, refresh the command states,
 * take undo snapshots and run the properties dialog.
 */
#include "shell/mainwindow/option_commands.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>

#include "document/options/option_codec.h"
#include "document/properties/document_properties.h"
#include "document/properties_ui/frm_picsiz.h"
#include "document/records_ui/qt_text_measure.h"
#include "document/schema/document_schema.h"
#include "document/undo/undo_commands.h"
#include "editor/options/chord_setting.h"
#include "editor/options/spacing_options.h"
#include "editor/options_ui/frm_hx_shezhi.h"
#include "editor/options_ui/frm_jsx_setup.h"
#include "editor/options_ui/frm_page_options.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/frm_main.h"
#include "widgets/dialogs/frm_input.h"

namespace cantivo::shell {
namespace {

using document::DocumentSettings;
using editor::options::OptionCommands;
using editor::options::OptionHost;
using editor::options::ViewOptions;

// Every item built here is placed under this menu.
constexpr char kOptionMenu[] = "mnuopt";

// The option command frame over the main window.
class WindowOptionHost : public OptionHost {
 public:
  // Holds only a reference to the window and is made anew for each command.
  explicit WindowOptionHost(frmmain& w) : w_(w) {}
  db::Database* workingCopy() override { return w_.workingCopy(); }
  bool undoSave() override { return w_.undoSave(); }
  void optionsChanged() override { w_.optionsChanged(); }
  void showError(const std::string& key) override { w_.showErrorKey(QString::fromStdString(key)); }

 private:
  frmmain& w_;
};

// A fresh host for each call; the result of apply is returned unchanged.
editor::options::OptionResult applyOptions(frmmain& w, const DocumentSettings& next) {
  WindowOptionHost host(w);
  return OptionCommands(w.settings(), host).apply(next);
}

// needsDocument disables the item while no working copy is loaded. Hidden items are still added,
// only not shown. If the table returns no action, its visibility is left alone.
void addItem(frmmain& w, const char* id, const char* key, std::function<void()> handler,
             bool needsDocument, bool hidden, std::function<bool()> checked = {}) {
  Command c{.id = QString::fromLatin1(id), .menu = QString::fromLatin1(kOptionMenu),
            .captionKey = QString::fromLatin1(key), .handler = std::move(handler)};
  if (needsDocument) c.enabled = [&w] { return w.workingCopy() != nullptr; };
  c.checked = std::move(checked);
  // Every option redraws the page with it.
  c.passesEditorGate = true;
  if (QAction* a = w.commands().add(std::move(c))) a->setVisible(!hidden);
}

void arc2FlatSetting(frmmain& w) {
  const int tpp = document::kTwipsPerPixel;
  dialogs::DialogMailbox& mailbox = w.mailbox();
  mailbox.text = w.language().GetLangText(QStringLiteral("Msg_Arc2Flat"));
  // The stored length is in twips and the dialog edits pixels; both ways are converted with
  // kTwipsPerPixel, and the pixel value is narrowed to qint16 for the mailbox.
  mailbox.number = static_cast<qint16>(editor::options::twipsToPixels(w.settings().arc2FlatLengthTwips, tpp));
  dialogs::frmInput input(mailbox, w.language(), &w);
  input.Label1->setText(w.language().GetLangText(QStringLiteral("Msg_Arc2FlatTips")));
  input.exec();
  // The mailbox text doubles as the dialog's answer; anything but the OK marker leaves the
  // settings untouched.
  if (mailbox.text != QLatin1String(dialogs::kMailboxOk)) return;
  DocumentSettings next = w.settings();
  next.arc2FlatLengthTwips = editor::options::pixelsToTwips(mailbox.number, tpp);
  applyOptions(w, next);
}

void chordNote(frmmain& w) {
  // The dialog works in chord numbers; chordNumber and chordValue convert the stored scale to and
  // from them.
  editor::options::frmHxShezhi dialog(editor::options::chordNumber(w.settings().chordNoteScale),
                                      w.language(), &w);
  if (dialog.exec() != QDialog::Accepted) return;
  DocumentSettings next = w.settings();
  next.chordNoteScale = editor::options::chordValue(dialog.number());
  applyOptions(w, next);
}

// The values a dialog took stay taken when it is cancelled after a bad box.
void spacingSettings(frmmain& w) {
  // The exec result is not checked: settings() is applied after any close.
  editor::options::frmJSXsetup dialog(w.settings(), document::kTwipsPerPixel, w.language(), &w);
  dialog.exec();
  applyOptions(w, dialog.settings());
}

// As in spacingSettings, the dialog's settings are applied however it was closed.
void noteSetup(frmmain& w) {
  editor::options::frmNoteSetup dialog(w.settings(), w.language(), &w);
  dialog.exec();
  applyOptions(w, dialog.settings());
}

// Sets drawnSlurs to the given value; each of the two slur items below passes its own value here
// and shows its check mark for it.
void slurMode(frmmain& w, bool drawn) {
  DocumentSettings next = w.settings();
  next.drawnSlurs = drawn;
  applyOptions(w, next);
}

}  // namespace

void addOptionCommands(frmmain& w) {
  // The view options start from the window's stored ruler state, so optionsChanged finds nothing
  // to lay out until a ruler toggle changes them.
  w.viewOptions().showRuler = w.ShowRuler();
  w.viewOptions().rulerStep = w.RulerStep();
  // Looks the id up in the stored toggle table and adds its item. Toggling goes through
  // OptionCommands, so the change lands in the document settings, and the check mark reads the
  // settings member through its member pointer. An id missing from the table adds nothing.
  const auto stored = [&w](const char* id) {
    for (const auto& t : editor::options::storedToggles()) {
      if (std::string_view(t.id) != id) continue;
      addItem(w, t.id, t.captionKey, [&w, field = t.field] {
        WindowOptionHost host(w);
        OptionCommands(w.settings(), host).toggle(field);
      }, true, t.hidden, [&w, field = t.field] { return w.settings().*field; });
    }
  };
  // View toggles flip a member of the window's ViewOptions only and need no document;
  // optionsChanged then redraws the page.
  const auto view = [&w](const char* id) {
    for (const auto& t : editor::options::viewToggles()) {
      if (std::string_view(t.id) != id) continue;
      addItem(w, t.id, t.captionKey, [&w, field = t.field] {
        w.viewOptions().*field = !(w.viewOptions().*field);
        w.optionsChanged();
      }, false, t.hidden, [&w, field = t.field] { return w.viewOptions().*field; });
    }
  };
  stored("mnuoptDQSY");
  stored("mnuoptGCBR");
  view("mnuoptOther(0)");
  stored("mnuoptPFXJ");
  stored("mnuoptmore2(0)");
  addItem(w, "mnuoptmore2(1)", "Arc2FlatSetting", [&w] { arc2FlatSetting(w); }, true, true);
  addItem(w, "mnuoptHXYFSX", "ChordNote...", [&w] { chordNote(w); }, true, false);
  addItem(w, "mnuoptJSXST", "CTLPPSettings...", [&w] { spacingSettings(w); }, true, false);
  // Also toolbar button 4; like every command that leaves the record, it passes the editor's gate.
  addItem(w, "mnuoptpre", "Properties...", [&w] {
    if (w.editing().DoTxttemp()) w.showDocumentProperties();
  }, true, false);
  addItem(w, "mnuoptxxx(0)", "NoteSetup", [&w] { noteSetup(w); }, true, true);
  view("mnuoptDQHX");
  // Both slur items have empty caption keys and are hidden; exactly one shows a check mark, read
  // from drawnSlurs.
  addItem(w, "mnuoptLYXZF", "", [&w] { slurMode(w, false); }, true, true,
          [&w] { return !w.settings().drawnSlurs; });
  addItem(w, "mnuoptLYXHT", "", [&w] { slurMode(w, true); }, true, true,
          [&w] { return w.settings().drawnSlurs; });
  view("mnuoptMore(0)");
  view("mnuoptMore(1)");
  stored("mnuoptMore(2)");
  view("mnuoptMore(3)");
  stored("mnuoptshowXJS");
  addPageOptionCommands(w);
}

// Replaces the settings wholesale; the recordset is not read. commands_ may still be null, and the
// refresh is then skipped.
void frmmain::optionsLoaded(const document::DocumentSettings& settings, db::Recordset&) {
  settings_ = settings;
  renderer_->setOptions({settings_, view_});
  if (commands_) commands_->refresh();
}

// The ruler change is measured before the window's ruler state is overwritten; comparing
// afterwards would always find them equal. Only a change lays the window out and redraws the
// rulers before the options go to the renderer.
void frmmain::optionsChanged() {
  // The rulers belong to the window's frame: chgForm shows or hides them.
  const bool relayout = view_.showRuler != ShowRuler() || view_.rulerStep.horizontal != RulerStep().horizontal ||
                        view_.rulerStep.vertical != RulerStep().vertical;
  setShowRuler(view_.showRuler);
  RulerStep() = view_.rulerStep;
  if (relayout) {
    chgForm();
    redrawRulers();
  }
  renderer_->setOptions({settings_, view_});
  chgForm();  // the rulers follow "ShowRuler"
  redraw();
  if (commands_) commands_->refresh();
}

bool frmmain::undoSave() {
  // With no open document there is nothing to snapshot, and false is returned.
  if (!docs_ || docs_->count() == 0) return false;
  return document::UndoCommands().undoSave(docs_->current());
}

void frmmain::showErrorKey(const QString& key) {
  message(QStringLiteral("Msg_Tips"), lang_.GetLangText(key));
}

void frmmain::showInformationKey(const QString& key) {
  information(QStringLiteral("Msg_Tips"), lang_.GetLangText(key));
}

bool frmmain::showDocumentProperties() {
  // A set answer function replaces the dialog entirely, and its result is returned.
  if (properties_answer_) return properties_answer_();
  db::Database* db = workingCopy();
  if (!db) return false;
  db::Recordset cursor(*db, document::headerTable());
  const document::DocumentProperties props = document::readDocumentProperties(cursor);
  const document::TitleFonts fonts{fonts_.TitleFont.toStdString(),
                                   fonts_.SysFont.toStdString(),
                                   fonts_.StyleFont.toStdString()};
  const document::QtTextMeasure measure;
  document::frmpicsiz dialog(
      props, settings_.autoBraces, settings_.bracesSpacing, lang_,
      [&](const document::PropertiesEdit& edit) -> std::string {
        const document::PropertiesCheck check = document::checkProperties(edit, settings_.DocEditable);
        if (!check.ok()) return check.errorKey;
        undoSave();
        try {
          document::writeProperties(cursor, check.checked, fonts, measure, settings_);
        } catch (const std::exception&) {
          return "Err_SaveOptFail";
        }
        return {};
      },
      this);
  // Only an accepted dialog applies the options again and returns true.
  if (dialog.exec() != QDialog::Accepted) return false;
  optionsChanged();
  return true;
}

}  // namespace cantivo::shell
