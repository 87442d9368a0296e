/*
 * Adds three items to the options menu "mnuopt" with dialogs for the grid step, the page frame
 * with the ruler step, and the bar-number font, size and frame. The grid and ruler steps change
 * only the window's view options for the run. The page frame goes through OptionCommands::apply,
 * with WindowHost handing that class the window's working copy, undo snapshot, redraw and error
 * box. The bar settings are written straight to the header table inside one transaction after an
 * undo snapshot. A dialog closed without Accept changes nothing.
 */
#include <QAction>
#include <QFontDatabase>

#include <exception>

#include "document/options/document_options.h"
#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"
#include "editor/options/option_commands.h"
#include "editor/options_ui/frm_page_options.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/option_commands.h"

namespace cantivo::shell {
namespace {

using document::DocumentSettings;

class WindowHost : public editor::options::OptionHost {
 public:
  explicit WindowHost(frmmain& w) : w_(w) {}
  db::Database* workingCopy() override { return w_.workingCopy(); }
  bool undoSave() override { return w_.undoSave(); }
  void optionsChanged() override { w_.optionsChanged(); }
  void showError(const std::string& key) override { w_.showErrorKey(QString::fromStdString(key)); }

 private:
  frmmain& w_;
};

void gridSettings(frmmain& w) {
  editor::options::frmWGX dialog(w.viewOptions().GridStep, document::kTwipsPerPixel, w.language(), &w);
  if (dialog.exec() != QDialog::Accepted) return;
  // Kept for the run only: no snapshot, nothing written.
  w.viewOptions().GridStep = dialog.grid();
  w.optionsChanged();
}

void frameRulerSettings(frmmain& w) {
  const DocumentSettings& s = w.settings();
  editor::options::frmBX dialog(s.PageFrame, s.PageWidth, s.PageHeight, w.viewOptions().rulerStep,
                                w.language(), &w);
  if (dialog.exec() != QDialog::Accepted) return;
  w.viewOptions().rulerStep = dialog.ruler();
  DocumentSettings next = s;
  next.PageFrame = dialog.frame();
  WindowHost host(w);
  // Only an unchanged result calls optionsChanged here, so a new ruler step with the same frame
  // still redraws the page.
  if (editor::options::OptionCommands(w.settings(), host).apply(next) ==
      editor::options::OptionResult::kUnchanged) {
    w.optionsChanged();  // the ruler spacing
  }
}

void barNumberSettings(frmmain& w) {
  db::Database* db = w.workingCopy();
  if (!db) return;
  editor::options::frmSetBar dialog(w.settings(), w.barNumberSettings().BarShowBorder,
                                    QFontDatabase::families(), w.language(), &w);
  if (dialog.exec() != QDialog::Accepted) return;
  const DocumentSettings next = dialog.settings();
  document::BarNumberSettings bars{next.barNumFontName, next.barNumFontSize, dialog.border()};
  const std::string sysFont = w.languageFonts().SysFont.toStdString();
  // The snapshot comes before the transaction, so undo restores the bar records and options
  // together.
  w.undoSave();
  try {
    db::Recordset cursor(*db, document::headerTable());
    db::Transaction tx(cursor);
    // Every page's bar-count record keeps its count and takes the font, size and frame.
    for (int page = 0; page < std::max(1, w.pageCount()); ++page) {
      document::UpdatePageBar(cursor, page, -1, bars, sysFont);
    }
    document::SaveOpt(cursor, next);
    tx.commit();
  } catch (const std::exception&) {
    // On failure the window's settings and bar settings keep their old values; they take the new
    // ones only after the commit succeeded.
    w.showErrorKey(QString::fromLatin1(editor::options::kSaveOptFailedKey));
    return;
  }
  w.settings() = next;
  w.barNumberSettings() = bars;
  w.optionsChanged();
}

void addDialogItem(frmmain& w, const char* id, const char* key, std::function<void()> handler,
                   bool needsDocument) {
  Command c{.id = QString::fromLatin1(id), .menu = QStringLiteral("mnuopt"),
            .captionKey = QString::fromLatin1(key), .handler = std::move(handler),
            // Their OK draws the page again.
            .passesEditorGate = true};
  // The enabled test captures the window by reference and is asked each time, so these items go
  // grey whenever no working copy is open.
  if (needsDocument) c.enabled = [&w] { return w.workingCopy() != nullptr; };
  w.commands().add(std::move(c));
}

}  // namespace

void addPageOptionCommands(frmmain& w) {
  // The grid step belongs to the view alone, so this item needs no open document.
  addDialogItem(w, "mnuoptnoselectmore(0)", "GridSettings...", [&w] { gridSettings(w); }, false);
  addDialogItem(w, "mnuoptnoselectmore(1)", "FrameRulerSettings...", [&w] { frameRulerSettings(w); }, true);
  addDialogItem(w, "mnuoptnoselectmore(2)", "BarNoSettings...", [&w] { barNumberSettings(w); }, true);
}

}  // namespace cantivo::shell
