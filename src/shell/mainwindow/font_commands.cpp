/*
 * Connects the editor's font controls to the main window. A FontControls object, parented to the
 * window and found again by its object name, owns the font state, a WindowFontHost that turns font
 * changes into edits of the inline editor session, the selection and the view, and the EditorFonts
 * logic that works over both. addFontControls places the font tool box in the tool-box panel,
 * wires its layer and focus signals, starts on the score layer and adds the Edit menu's colour
 * commands. The free functions read that state for other parts of the window, with defaults before
 * it exists.
 */
#include "shell/mainwindow/font_commands.h"

#include <QColorDialog>
#include <QVBoxLayout>

#include "editor/fonts/editor_fonts.h"
#include "editor/fonts_ui/font_tool_box.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/selection/selection_commit.h"
#include "editor/selection_records/selection_records.h"
#include "render/fonts/font_drawability.h"
#include "document/records/undo_recorder.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// Windows RGB values keep red in the low byte.
int toRgb(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// Inverse of toRgb: 0x563412 gives red 0x12, green 0x34, blue 0x56. Bits above the low 24 are
// ignored.
QColor fromRgb(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The editor fonts' effects on the page editing of the window.
class WindowFontHost : public editor::EditorFontHost {
 public:
  explicit WindowFontHost(frmmain& w) : w_(w) {}

  bool DoTxttemp() override { return w_.editing().DoTxttemp(); }
  // The editor counts as visible by its session flag, not by the widget's state.
  bool editorVisible() const override { return w_.editing().session().visible; }
  void setEditorFont(const QString& family) override {
    w_.editing().session().font.name = family.toStdString();
    // Each session change is applied to the box at once, but only while it is visible; a hidden
    // editor keeps the value for its next showing.
    refreshEditor();
  }
  void toolFontChanged(const QString& family) override {
    w_.editing().context().toolFontName = family.toStdString();
  }
  void setEditorSize(double points) override {
    w_.editing().session().font.sizePoints = float(points);
    refreshEditor();
  }
  void setEditorColour(int rgb) override {
    w_.editing().session().font.colour = rgb;
    refreshEditor();
  }
  void toggleEditorBold() override {
    auto& f = w_.editing().session().font;
    f.bold = !f.bold;
    refreshEditor();
  }
  void toggleEditorItalic() override {
    auto& f = w_.editing().session().font;
    f.italic = !f.italic;
    refreshEditor();
  }
  void ApplySelItemChg(const QString& command) override {
    PageEditing& editing = w_.editing();
    // Only the font controls' change is refused here; other editing commands decide for
    // themselves.
    if (!editing.context().DocEditable) return;  // a locked document keeps its fonts
    // The undo recorder and the selection store exist only for this call, over the records that
    // withRecords hands in.
    editing.withRecords([&](document::RecordOperations& ops) {
      document::DocumentUndoRecorder undo(w_.editing().undoCommands(), w_.documents().current());
      editor::RecordSelectionStore store(ops, undo, editing);
      editor::ApplySelItemChg(editing.selection(), store, command);
    });
  }
  void setItemChangeLock(bool locked) override { w_.editing().selection().setItemChangeLock(locked); }
  void setCurrentLayer(int layer, bool notationMode) override {
    auto& context = w_.editing().context();
    context.CurrentLayer = layer;
    context.notationMode = notationMode;
  }
  void emptyEditor() override {
    PageEditing& editing = w_.editing();
    editing.session().text.clear();
    editing.session().PendingExp.clear();
    editing.HideTxtTemp();
  }
  bool GetTxtSize() override {
    // A hidden editor counts as fitted without measuring; a visible one is refitted and the box
    // placed again either way.
    const bool fitted = !editorVisible() || w_.editing().fitEditor();
    refreshEditor();
    return fitted;
  }
  void showNotDrawable() override { w_.showErrorKey(QStringLiteral("Err_NotTTFFont")); }
  void setPageBackground(int rgb) override {
    w_.viewOptions().background = fromRgb(rgb);
    // The inline editor takes the same background as the page through its style sheet.
    w_.editing().TxtTemp().setStyleSheet(QStringLiteral("background: %1").arg(fromRgb(rgb).name()));
    w_.optionsChanged();
  }

 private:
  void refreshEditor() {
    if (editorVisible()) w_.editing().TxtTemp().placeBox();
  }
  frmmain& w_;
};

// Everything the font controls keep for the run, owned by the window.
class FontControls : public QObject {
 public:
  // Members are initialised in declaration order: state, then host, then fonts, which takes
  // references to both. Moving fonts above either one would hand it an unbuilt object.
  explicit FontControls(frmmain& w)
      : QObject(&w),
        state(editor::EditorFontState::defaults(w.languageFonts().SysFont, {})),
        host(w),
        fonts(state, host, [](const QString& f) { return render::isZhiCHiXiaoJuChi(f); },
              w.languageFonts().SysFont,
              // Built when first needed: the text layers show their own font until the combo opens.
              {.fill =
                   [](editor::EditorFontState& s) {
                     // Both lists are filled together on first need; the notation fonts are picked
                     // out of the drawable text fonts.
                     s.TextFontList = render::drawableFamilies();
                     s.NotationFontList = editor::notationFontsOf(s.TextFontList);
                   },
               .listed = [](const QString& f) { return render::isListedDrawable(f); }}) {}
  editor::EditorFontState state;
  WindowFontHost host;
  editor::EditorFonts fonts;
};

// The dialog opens on the current font or background colour and returns the choice in Windows RGB.
void chooseColour(frmmain& w, editor::EditorFonts& fonts, bool background) {
  const QColor start = fromRgb(background ? fonts.backColour() : fonts.fontColour());
  const QColor chosen = QColorDialog::getColor(start, &w);
  if (!chosen.isValid()) return;  // cancelled: nothing changes
  if (background) {
    fonts.backColourChosen(toRgb(chosen));
  } else {
    fonts.fontColourChosen(toRgb(chosen));
  }
}

constexpr char kFontControlsName[] = "fontControls";

}  // namespace

// Scans only the window's direct children, where addFontControls leaves the object; null before it
// has run.
static FontControls* fontControlsOf(const frmmain& window) {
  for (QObject* child : window.children()) {
    if (child->objectName() == QLatin1String(kFontControlsName)) return static_cast<FontControls*>(child);
  }
  return nullptr;
}

void chooseScoreLayer(frmmain& window) {
  FontControls* controls = fontControlsOf(window);
  if (!controls) return;
  // The tool box is asked to show the new state only if one was made, which needs the tool-box
  // panel.
  controls->fonts.lstlayerClick(document::kLayerScore);
  if (auto* toolBox = window.findChild<editor::FontToolBox*>()) toolBox->showState();
}

QString notationFontName(const frmmain& window) {
  if (const FontControls* controls = fontControlsOf(window)) return controls->state.NotationFontName;
  // Before the controls exist the built-in default notation font is returned.
  return QString::fromLatin1(editor::kDefaultNotationFont);
}

int editorTextColour(const frmmain& window) {
  const FontControls* controls = fontControlsOf(window);
  // 0, black, when the controls do not exist yet.
  return controls ? controls->fonts.fontColour() : 0;
}

void addFontControls(frmmain& window) {
  auto* controls = new FontControls(window);
  controls->setObjectName(QLatin1String(kFontControlsName));
  // Without a tool-box panel there is no tool box and no starting layer, but the colour commands
  // are still added.
  if (QWidget* box = window.panel(Panel::kToolBox)) {
    auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
    // A panel without a vertical layout gets one with a stretch at its end, so sections added
    // later sit at the top.
    if (!layout) {
      layout = new QVBoxLayout(box);
      layout->setContentsMargins(2, 2, 2, 2);
      layout->addStretch(1);
    }
    auto* toolBox = new editor::FontToolBox(controls->fonts, window.language(), box);
    // Above the stretch that keeps the sections at the top.
    layout->insertWidget(std::max(0, layout->count() - 1), toolBox);
    frmmain* w = &window;
    // Ticking layers in the tool box changes the view options and redraws through optionsChanged.
    QObject::connect(toolBox, &editor::FontToolBox::layersShownChanged, &window, [w, toolBox] {
      w->viewOptions().layerShown = toolBox->shownLayers();
      w->optionsChanged();
    });
    // The program starts on the score layer.
    chooseScoreLayer(window);
    // Record commands that choose a layer themselves move the list with them.
    window.editing().setLayerSwitched([controls, toolBox](int layer) {
      controls->fonts.syncLayer(layer);
      toolBox->showState();
    });
    // When the editor gains focus the tool box shows the session's font and size, not the last one
    // chosen.
    QObject::connect(&window.editing().TxtTemp(), &editor::inline_editor_ui::TxtTemp::focusGained, toolBox,
                     [w, controls, toolBox] {
                       const document::EditorFont& font = w->editing().session().font;
                       controls->fonts.showEditorFont(QString::fromStdString(font.name), font.sizePoints);
                       toolBox->showState();
                     });
  }
  frmmain* w = &window;
  // The colour handlers keep raw pointers; both the window and the controls, as its child, outlive
  // the commands.
  editor::EditorFonts* fonts = &controls->fonts;
  window.commands().add({.id = QStringLiteral("mnueditWColor"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("FontColor..."),
                         .handler = [w, fonts] { chooseColour(*w, *fonts, false); },
                         .separatorBefore = true});
  window.commands().add({.id = QStringLiteral("mnueditbgcolor"),
                         .menu = QStringLiteral("mnuedit"),
                         .captionKey = QStringLiteral("BackColor..."),
                         .handler = [w, fonts] { chooseColour(*w, *fonts, true); }});
}

}  // namespace cantivo::shell
