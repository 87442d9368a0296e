/*
 * Wires the Options menu's language command to the main window. A WindowLanguageHost is parented
 * to the window and found again by its object name. It answers the language menu's calls by
 * rewriting the window's captions, combo and list texts, tool tips and fonts. addLanguageCommands
 * creates that host and a command whose handler passes it to dialogs::mnuoptlang with the
 * program's "wmf" path. setLanguageChooser later finds the same host and swaps the chooser it
 * calls, and MainWindowCaptions limits translation to widgets whose top-level window is the main
 * window itself.
 */
#include "shell/mainwindow/language_commands.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/lang/caption_translation.h"
#include "core/lang/main_texts.h"
#include "editor/palettes_ui/symbol_library.h"
#include "editor/note_entry/note_entry.h"
#include "platform/files/program_folder.h"
#include "render/fonts/font_drawability.h"
#include "shell/mainwindow/font_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainwindow/tool_window.h"
#include "widgets/dialogs/caption_fit.h"
#include "widgets/dialogs/frm_lang.h"
#include "widgets/dialogs/language_menu.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::shell {
namespace {

// The constructor gives the host this object name and hostOf looks it up by the same name; the two
// must match, or setLanguageChooser finds nothing.
constexpr char kLanguageCommandsName[] = "languageCommands";

// The main window's own controls: its widgets, not those of the dialogs and menus over it (the
// menus take their captions from the command table, dialogs translate themselves as they load).
class MainWindowCaptions : public dialogs::WidgetCaptionAccess {
 public:
  // findChildren also returns widgets inside child top-level windows, whose window() is not the
  // form, so the test keeps only the form's own widgets.
  QList<QObject*> controls(QObject& form) const override {
    QList<QObject*> out;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
      if (widget->window() == &form) out.append(widget);
    }
    return out;
  }
};

// What a change of language touches in the main window.
class WindowLanguageHost : public QObject, public dialogs::LanguageMenuHost {
 public:
  // Parented to the window, so the window owns and deletes the host, and w_ stays valid for the
  // host's whole life.
  explicit WindowLanguageHost(frmmain& w) : QObject(&w), w_(w) {
    setObjectName(QLatin1String(kLanguageCommandsName));
  }
  // Empty by default; once set by setLanguageChooser it runs instead of the modal chooser.
  std::function<void()> chooser;

  void chooseLanguage() override {
    if (chooser) {
      chooser();
      return;
    }
    dialogs::ShowLanguageChooser(w_.language(), &w_);
  }
  bool fontListHolds(const QString& text) const override { return render::drawableListHolds(text); }
  void setLanguageFonts(const QString& sysFont, const QString& titleFont, const QString& styleFont) override {
    w_.setLanguageFonts({sysFont, titleFont, styleFont});
  }
  QString versionString() const override { return frmmain::VersionString(); }
  void setWindowCaption(const QString& caption) override { w_.setWindowTitle(caption); }
  // Items are set by position and extra entries on either side are ignored, so a 3-item list over
  // a 5-entry combo changes only entries 0 to 2. Signals are blocked, so resetting the index to 0
  // does not run the combo's own handler; the editor's key layout is set here directly instead.
  void setKeyLayoutItems(const QStringList& items) override {
    auto* combo = w_.findChild<QComboBox*>(QStringLiteral("cmbkeystyle"));
    if (!combo) return;
    const QSignalBlocker quiet(combo);
    for (int i = 0; i < items.size() && i < combo->count(); ++i) combo->setItemText(i, items[i]);
    combo->setCurrentIndex(0);
    w_.editing().setKeyLayout(editor::inline_editor::KeyLayout::kNumberKeys);
  }
  void setLayerItems(const QStringList& items) override {
    auto* list = w_.findChild<QListWidget*>(QStringLiteral("lstlayer"));
    if (!list) return;
    // The ticks stay; only the captions change.
    const QSignalBlocker quiet(list);
    // Same clipping by position: only the first min(items, rows) rows get new text.
    for (int i = 0; i < items.size() && i < list->count(); ++i) list->item(i)->setText(items[i]);
  }
  // Order matters: window captions first, then the command table's menu texts, then the spelling
  // item over them for the current note-entry state, then tool window titles, which are fitted
  // only after they hold their new text.
  void applyLangToMain(const lang::LanguageService& lang) override {
    lang::ApplyLangToMain(w_, lang, MainWindowCaptions(), QString());
    w_.commands().translate();
    // The spelling item offers the other spelling, whatever its key at the start.
    if (QAction* spelling = w_.commands().action(QStringLiteral("mnuoptUnd"))) {
      spelling->setText(
          w_.language().GetLangText(editor::note_entry::spellingMenuKey(w_.editing().noteEntryState())));
    }
    for (ToolWindow* window : w_.findChildren<ToolWindow*>()) window->translateTitle(w_.language());
    FitToolWindowCaptions(w_);
    if (QWidget* close = w_.closeDocumentButton()) {
      close->setToolTip(lang::plainToolTip(w_.language().GetLangText(QStringLiteral("Tip_CloseCurDoc"))));
    }
  }
  void loadTips(const lang::LanguageService&) override { LoadWindowTips(w_); }
  void setSymbolSets(const lang::SymbolSetList& sets) override {
    if (WindowPalettes* p = palettes(w_); p && p->library()) p->library()->setSymbolSets(sets);
  }
  void refreshAfterLanguage() override {
    // The menu bar takes the height of its new captions: the frame is laid out in what is left.
    if (QLayout* frame = w_.layout()) frame->activate();
    w_.chgForm();
    chooseScoreLayer(w_);
    // The page list takes its captions again with the next redraw.
    w_.optionsChanged();
    w_.statuchg();
  }

 private:
  frmmain& w_;
};

// Only a direct child with this name counts; returns null before addLanguageCommands has run.
WindowLanguageHost* hostOf(frmmain& w) {
  return w.findChild<WindowLanguageHost*>(QLatin1String(kLanguageCommandsName), Qt::FindDirectChildrenOnly);
}

}  // namespace

// The tip keys are applied first, then LoadTips reports each (control, index, tip). Each control
// name routes to one place: a toolbar button by index, the page canvas, or a child widget named
// control plus index, e.g. "imgnote3" for imgnote tip 3. Tips whose widget is not found are
// dropped.
void LoadWindowTips(frmmain& w) {
  lang::ApplyTipKeys(w, w.language());
  lang::LoadTips(w.language(), [&w](const QString& control, int index, const QString& tip) {
    if (control == QLatin1String("imgToolCmd")) w.toolbar().setToolTip(index, tip);
    if (control == QLatin1String(lang::kPagePictureControl)) w.canvas()->setToolTip(lang::plainToolTip(tip));
    // The web panel's buttons.
    if (control == QLatin1String("Imgweb")) {
      if (auto* button = w.findChild<QWidget*>(QStringLiteral("Imgweb%1").arg(index))) button->setToolTip(lang::plainToolTip(tip));
    }
    // The note tools of the tool box.
    if (control == QLatin1String("Image1")) {
      if (auto* tool = w.findChild<QWidget*>(QStringLiteral("Image1_%1").arg(index))) tool->setToolTip(lang::plainToolTip(tip));
    }
    if (control != QLatin1String("imgnote")) return;
    if (auto* button = w.findChild<QWidget*>(QStringLiteral("imgnote%1").arg(index))) button->setToolTip(lang::plainToolTip(tip));
  });
}

void FitToolWindowCaptions(frmmain& w) {
  for (ToolWindow* window : w.findChildren<ToolWindow*>()) dialogs::FitCaptions(*window);
}

// The keys are saved before ApplyLangToMain, from the captions as they stand; the same control set
// then drives the translation, and the tool windows are fitted last.
void SaveMainCaptions(frmmain& window) {
  const MainWindowCaptions access;
  lang::SaveMainCaptionKeys(window, access);
  lang::ApplyLangToMain(window, window.language(), access, QString());
  FitToolWindowCaptions(window);
}

// The handler captures raw pointers to the window and the host; both stay valid because the host
// is the window's child.
void addLanguageCommands(frmmain& window) {
  auto* host = new WindowLanguageHost(window);
  frmmain* w = &window;
  window.commands().add({.id = QStringLiteral("mnuoptlang"),
                         .menu = QStringLiteral("mnuopt"),
                         .captionKey = QStringLiteral("Language"),
                         .handler =
                             [w, host] {
                               dialogs::mnuoptlang(*host, w->language(), platform::programPath(QStringLiteral("wmf")));
                             },
                         .separatorBefore = true,
                         .passesEditorGate = true});
}

// Does nothing if addLanguageCommands has not run; an empty function brings back the modal
// chooser.
void setLanguageChooser(frmmain& window, std::function<void()> chooser) {
  if (WindowLanguageHost* host = hostOf(window)) host->chooser = std::move(chooser);
}

}  // namespace cantivo::shell
