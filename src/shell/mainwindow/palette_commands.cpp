/*
 * Builds the main window's palettes and routes every click on them into one `SymbolPalette`,
 * `palette_`: the bottom symbol bar, the mouse-input window, the symbol library and the
 * special-characters list. `palette_` gets this object as its editor, commands and dialogs ports,
 * plus note entry, so it calls back into the methods here, which act on the window's editing state
 * and command table. Each palette button passes through `wire` into `buttons_`, so
 * `refreshButtons` can enable them from `palette_.available`. It runs at construction, when a
 * command is added, when the mouse-input buttons are made and when the beat dialog is set.
 * Mouse-input buttons are made lazily, on the window's first show or the first `button` lookup.
 */
#include "shell/mainwindow/palette_commands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/code/utf.h"
#include "core/lang/main_texts.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/palettes/palette_tables.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/palettes_ui/symbol_library.h"
#include "platform/files/program_folder.h"
#include "shell/mainlayout/twips.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/gallery_commands.h"
#include "shell/mainwindow/tool_window.h"
#include "widgets/picture_queue/picture_queue.h"
#include "widgets/standard_pictures/standard_pictures.h"

namespace cantivo::shell {
namespace {

using editor::palettes::Holder;
using editor::palettes_ui::PaletteButton;

// Used both by `setObjectName` and by the lookup in `palettes`, so the two always agree.
constexpr char kObjectName[] = "WindowPalettes";

QString pictureFolder() { return QDir(platform::installedResourceDir()).filePath(QStringLiteral("palette")); }
QString wmfFolder() { return QDir(platform::programFolder()).filePath(QStringLiteral("wmf")); }

// The explicit length means the view need not end in a null.
QString toQString(std::u32string_view text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Converts between `std::u32string` and `QString` for `palette_`; Cancel's empty result passes
// through as `std::nullopt`. It refers to the `beat_ask_` member, which is owned by the same
// object that owns the adapter.
class WindowPalettes::BeatAdapter : public editor::palettes::BeatDigitDialog {
 public:
  explicit BeatAdapter(const BeatDigitAsk& ask) : ask_(ask) {}
  std::optional<std::u32string> askBeatDigits(std::u32string_view start) override {
    const std::optional<QString> digits = ask_(toQString(start));
    if (!digits) return std::nullopt;
    return digits->toStdU32String();
  }

 private:
  const BeatDigitAsk& ask_;
};

// The build steps run after `pictures_` is set, since the symbol bar and library load pictures
// through it. A note-entry shortcut acts as a plain left click with no shift. The final refresh
// gives the new buttons their first enabled state.
WindowPalettes::WindowPalettes(frmmain& window)
    : QObject(&window),
      w_(window),
      palette_({*this, window.editing().noteEntry(), *this, *this}),
      pictures_(window.pictures()) {
  setObjectName(QLatin1String(kObjectName));
  buildSymbolBar();
  buildMouseInput();
  buildLibrary();
  buildSpecialChars();
  // Note entry's shortcut keys press the buttons as a left click does.
  window.editing().noteEntry().setPressPaletteButton(
      [this](int index) { palette_.MouseUp(index, editor::palettes::kLeftButton, 0); });
  connect(&window.commands(), &CommandTable::commandAdded, this, [this] { refreshButtons(); });
  refreshButtons();
}

WindowPalettes::~WindowPalettes() = default;

// On release, `palette_` gets the button index, mouse button, shift and position; the focus then
// goes back to the editor.
void WindowPalettes::wire(PaletteButton* button) {
  buttons_.push_back(button);
  connect(button, &PaletteButton::released, this, [this](int index, int mouse, int shift, QPoint at) {
    palette_.MouseUp(index, mouse, shift, {at.x(), at.y()});
    keysBackToEditor(mouse);
  });
}

void WindowPalettes::keysBackToEditor(int mouse) {
  // Other buttons open the shortcut-key window, which keeps the focus.
  if (mouse != editor::palettes::kLeftButton || !editorVisible() || QApplication::activeModalWidget()) return;
  w_.editing().TxtTemp().setFocus(Qt::OtherFocusReason);
}

void WindowPalettes::buildSymbolBar() {
  QWidget* bar = w_.panel(Panel::kBottomBox);
  if (!bar) return;
  // Buttons are laid out inside the bar, inset 4 px at the sides and 2 px at top and bottom.
  const QRect area = bar->rect().adjusted(4, 2, -4, -2);
  for (PaletteButton* b : editor::palettes_ui::addPaletteButtons(
           bar, editor::palettes::buttonsOf(Holder::kSymbolBar), 18, area, pictureFolder(), pictures_.get())) {
    wire(b);
  }
}

void WindowPalettes::buildMouseInput() {
  ToolWindow* mouse = w_.toolWindow(Panel::kMouseBox);
  if (!mouse) return;
  // The window starts hidden: its buttons are made as it first shows.
  mouse_input_ = mouse;
  // A window already visible gets its buttons now; otherwise the filter waits for its Show event.
  if (mouse->isVisible()) {
    addMouseInputButtons();
  } else {
    mouse->installEventFilter(this);
  }
  auto* status = new QLabel(mouse);
  status->setObjectName(QStringLiteral("labNoteKeyStatu"));
  status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The status label covers the right half of the window, 16 px tall. It lets mouse events through
  // to the buttons beneath.
  status->setGeometry(mouse->width() / 2, 2, mouse->width() / 2 - 4, 16);
  status->setAttribute(Qt::WA_TransparentForMouseEvents);
  status->show();
}

void WindowPalettes::addMouseInputButtons() {
  QWidget* mouse = mouse_input_;
  if (!mouse) return;
  // Clearing `mouse_input_` and removing the filter first makes this run once: later Show events
  // and `button` lookups do not make the buttons again.
  mouse_input_ = nullptr;
  mouse->removeEventFilter(this);
  // Below the title, above the MIDI keyboard box along the bottom.
  const QRect area(4, 20, mouse->width() - 8, twipsToPixels(2055) - 22);
  for (PaletteButton* b : editor::palettes_ui::addPaletteButtons(
           mouse, editor::palettes::buttonsOf(Holder::kMouseInput), 7, area, pictureFolder())) {
    wire(b);
  }
  refreshButtons();
}

bool WindowPalettes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mouse_input_ && event->type() == QEvent::Show) addMouseInputButtons();
  // Only watches for the Show event; every event still goes on to the window.
  return QObject::eventFilter(watched, event);
}

void WindowPalettes::buildLibrary() {
  QWidget* left = w_.panel(Panel::kLeftBox);
  if (!left) return;
  library_ = new editor::palettes_ui::SymbolLibrary(w_.language(), wmfFolder(), pictureFolder(), left, pictures_);
  auto* layout = new QVBoxLayout(left);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(library_);
  // Library messages are shown with no title and no icon.
  library_->setMessage([this](const QString& key) {
    w_.editing().recordUi().showMessage(key, QString(), document::MessageIcon::kNone);
  });
  reloadSymbolSets();
  connect(library_, &editor::palettes_ui::SymbolLibrary::slotPressed, this,
          [this](int slot, int mouse, QPoint at) {
            // In the general set a slot acts as a compact button with its position, then focus
            // returns to the editor; in other sets the slot's picture file is passed on.
            if (library_->generalSet()) {
              palette_.compactMouseDown(slot, mouse, {at.x(), at.y()});
              keysBackToEditor(mouse);
            } else {
              palette_.pictureSlotMouseDown(library_->slotPath(slot).toStdString(), mouse);
            }
          });
  library_->show();
  addLibraryButtons();
}

// Needs `library_`; it is called from `buildLibrary` after the library is made and from its reload
// button.
void WindowPalettes::reloadSymbolSets() { library_->setSymbolSets(lang::GetSSDir(w_.language(), wmfFolder())); }

// `imgnote` 22 opens the gallery folder in the desktop's file browser; 23 reads the symbol
// library's folders again.
void WindowPalettes::addLibraryButtons() {
  const struct {
    int index;
    QStyle::StandardPixmap icon;
    std::function<void()> action;
  } buttons[] = {
      {22, QStyle::SP_DirOpenIcon,
       [] { QDesktopServices::openUrl(QUrl::fromLocalFile(wmfFolder())); }},
      {23, QStyle::SP_BrowserReload,
       [this] { reloadSymbolSets(); }},
  };
  for (const auto& b : buttons) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("imgnote%1").arg(b.index));
    button->setIcon(widgets::standardPicture(b.icon, *button->style()));
    button->setAutoRaise(true);
    // No focus, so clicking these leaves the keyboard where it was. Each is added to the library's
    // label row, named `imgnote` plus its index.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, b.action);
    library_->addLabelRowButton(button);
  }
}

void WindowPalettes::buildSpecialChars() {
  QWidget* window = w_.panel(Panel::kSpecialChars);
  if (!window) return;
  special_ = editor::palettes_ui::makeSpecialCharList(window);
  special_->setGeometry(window->rect().adjusted(4, 4, -4, -4));
  connect(special_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // A double click sends the item's text as the character string.
    palette_.specialCharChosen(item->text().toStdU32String());
  });
}

editor::palettes_ui::SymbolLibrary* WindowPalettes::library() const {
  pictures_->collect();
  return library_;
}

PaletteButton* WindowPalettes::button(int index) {
  pictures_->collect();
  for (PaletteButton* b : buttons_) {
    if (b->index() == index) return b;
  }
  // If the index is not found and the mouse-input buttons are still pending, they are made and the
  // search runs once more. The second call sees `mouse_input_` cleared, so it returns null if the
  // index is still missing.
  if (!mouse_input_) return nullptr;
  addMouseInputButtons();
  return button(index);
}

void WindowPalettes::setBeatDigitAsk(BeatDigitAsk ask) {
  beat_ask_ = std::move(ask);
  // An empty function leaves `beat_` null, so `beatDigitDialog` returns null.
  beat_ = beat_ask_ ? std::make_unique<BeatAdapter>(beat_ask_) : nullptr;
  refreshButtons();
}

void WindowPalettes::refreshButtons() {
  for (PaletteButton* b : buttons_) b->setEnabled(palette_.available(b->index()));
}

bool WindowPalettes::editorVisible() const { return w_.editing().session().visible; }
bool WindowPalettes::notationMode() const { return w_.editing().context().notationMode; }
// Editable only with a working copy and the context's flag set.
bool WindowPalettes::docEditable() const { return w_.workingCopy() != nullptr && w_.editing().context().DocEditable; }

std::u32string WindowPalettes::selectedText() const {
  // With the editor hidden, the selected text is empty.
  return editorVisible() ? w_.editing().editor().selectedText() : std::u32string();
}

void WindowPalettes::replaceSelection(std::u32string_view text) {
  PageEditing& editing = w_.editing();
  editing.editor().replaceSelection(text);
  // The model changes first, then the widget copies it, and the keyboard returns to the editor.
  editing.TxtTemp().syncFromModel();
  editing.TxtTemp().setFocus(Qt::OtherFocusReason);
}

void WindowPalettes::runCommand(std::string_view id) {
  w_.commands().trigger(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
}

bool WindowPalettes::commandAvailable(std::string_view id) const {
  return w_.commands().contains(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
}

bool WindowPalettes::DoTxttemp() { return w_.editing().DoTxttemp(); }

void WindowPalettes::addGraphicRecord(std::u32string_view code) {
  PageEditing& editing = w_.editing();
  // Without a working copy nothing is added. Otherwise the record goes on the symbols layer in the
  // system font, sized from the text before it is added.
  if (!w_.workingCopy()) return;
  editing.selectLayer(document::kLayerSymbols);
  document::EditSession& session = editing.session();
  session.font.name = editing.context().sysFont;
  session.text = textcode::u32ToUtf8(code);
  editing.GetTxtSize();
  // The Add command takes the one undo snapshot of this change.
  editing.withRecords([](document::RecordOperations& ops) { ops.cmdaddrecord(); });
  // The text is cleared so the session does not keep the symbol after it is added.
  session.text.clear();
}

void WindowPalettes::addSymbolPicture(const std::string& path) {
  PageEditing& editing = w_.editing();
  if (library_) {
    // Without a library, the context keeps the picture size it already had.
    editing.context().pictureWidthPx = library_->pictureWidthPx();
    editing.context().pictureHeightPx = library_->pictureHeightPx();
  }
  editing.withRecords(
      [&](document::RecordOperations& ops) { ops.AddPictureToDB(path, document::PictureKind::kGallery); });
}

void WindowPalettes::caretCommand(editor::transpose::CaretCommand command) { w_.editing().caretCommand(command); }

void WindowPalettes::statusChanged() { w_.statuchg(); }

void WindowPalettes::shortcutKeyDialog(int k, editor::palettes::ScreenPoint at) {
  showShortcutKeyDialog(w_, k, QPoint(at.x, at.y));
}

editor::palettes::BeatDigitDialog* WindowPalettes::beatDigitDialog() { return beat_.get(); }

void WindowPalettes::showMessage(const std::string& textKey, const std::string& titleKey) {
  w_.editing().recordUi().showMessage(QString::fromStdString(textKey), QString::fromStdString(titleKey),
                                      document::MessageIcon::kInformation);
}

// The window owns the palettes as its QObject child.
void addPaletteCommands(frmmain& window) { new WindowPalettes(window); }

WindowPalettes* palettes(frmmain& window) {
  // Searches only the window's direct children; returns null if the palettes were never made.
  return window.findChild<WindowPalettes*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

}  // namespace cantivo::shell
