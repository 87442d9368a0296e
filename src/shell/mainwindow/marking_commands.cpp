/*
 * Builds the Edit menu's "mnueditboxopr" submenu and two panels of controls that act on the
 * editor's selection and caret through `PageEditing`. Most menu entries wrap a pure text function
 * from `editor::marking` in `mark`, which hands it to `markSelection`. Arc and volta entries each
 * get a nested menu from `addLineMenu`: whole, left part, right part and cancel. The pitch window
 * and the tool-box note tools are built last; the tools reach the menu entries by id through
 * `CommandTable::trigger` or pop their nested menus, so those ids must be registered first.
 */
#include "shell/mainwindow/marking_commands.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lang/caption_translation.h"
#include "widgets/dialogs/widget_captions.h"
#include "editor/marking/note_marks.h"
#include "shell/mainwindow/beat_commands.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

namespace marking = editor::marking;
using editor::transpose::CaretCommand;

// Id of the submenu that every marking entry and each nested line menu hangs under.
constexpr char kSubmenu[] = "mnueditboxopr";

// The arc and volta submenus: whole, left part, right part, cancel.
void addLineMenu(frmmain& window, const QString& id, const QString& captionKey,
                 const std::function<void(std::u32string_view)>& apply, std::u32string_view whole,
                 std::u32string_view left, std::u32string_view right, const std::function<void()>& cancel) {
  // The nested menu is created under `kSubmenu` before its entries, which name `id` as their menu.
  CommandTable& commands = window.commands();
  commands.addMenu(id, captionKey, QLatin1String(kSubmenu));
  const std::pair<const char*, std::u32string_view> entries[] = {
      {"LineComplete", whole}, {"LineLeft", left}, {"LineRight", right}};
  for (const auto& [key, set] : entries) {
    // Each entry id is the menu id plus the key. For example, "mnuSlur1" with "LineComplete" gives
    // "mnuSlur1LineComplete". `set` is copied into the handler, so the view must point at storage
    // that outlives the menu; the callers pass constants and string literals.
    commands.add({.id = id + QLatin1String(key), .menu = id, .captionKey = QLatin1String(key),
                  .handler = [apply, set] { apply(set); }});
  }
  // The cancel id, such as "mnuSlur1Cancel", is the one that a note tool's right button triggers.
  commands.add({.id = id + QStringLiteral("Cancel"), .menu = id, .captionKey = QStringLiteral("Cancel"),
                .handler = cancel});
}

void addPitchWindow(frmmain& window) {
  QWidget* panel = window.panel(Panel::kBeatBox);  // `picZhuanDiao`
  // Without the panel nothing is built and no pitch controls exist.
  if (!panel) return;
  PageEditing& editing = window.editing();
  const lang::LanguageService& lang = window.language();
  auto* contents = new QWidget(panel);
  contents->setObjectName(QStringLiteral("PitchChgContents"));
  auto* grid = new QGridLayout(contents);
  grid->setContentsMargins(4, 4, 4, 4);
  auto* caption = new QLabel(contents);
  lang::ShowKeyText(*caption, QStringLiteral("Value(1-12)"), lang, dialogs::WidgetCaptionAccess());
  auto* value = new QComboBox(contents);
  value->setObjectName(QStringLiteral("cboZhuanDiao"));
  value->setEditable(true);
  // The list offers 1 to 12, but the box is editable, so any typed text reaches `pitchWindowMove`
  // and is checked there.
  for (int i = 1; i <= 12; ++i) value->addItem(QString::number(i));
  value->setCurrentText(QStringLiteral("1"));
  auto* up = new QPushButton(contents);
  lang::ShowKeyText(*up, QStringLiteral("InsPitch"), lang, dialogs::WidgetCaptionAccess());
  up->setObjectName(QStringLiteral("cmdZengDiao"));
  auto* down = new QPushButton(contents);
  lang::ShowKeyText(*down, QStringLiteral("RdcPitch"), lang, dialogs::WidgetCaptionAccess());
  down->setObjectName(QStringLiteral("cmdJianDiao"));
  grid->addWidget(caption, 0, 0, 1, 2);
  grid->addWidget(value, 1, 0, 1, 2);
  grid->addWidget(up, 2, 0);
  grid->addWidget(down, 2, 1);
  // The contents are sized once to the panel's size at creation time.
  contents->setGeometry(0, 0, panel->width(), panel->height());
  // `move` captures `editing` by reference and the combo by pointer. The clicked slots outlive
  // this function, so both must live as long as the window.
  const auto move = [&editing, value](int sign) {
    const std::optional<std::int16_t> semitones =
        editor::transpose::pitchWindowMove(value->currentText().toStdString(), sign);
    // Text that `pitchWindowMove` rejects gives no semitone count, so the user gets an error
    // message and nothing is transposed.
    if (!semitones) {
      editing.recordUi().showMessage(QStringLiteral("Err_InputInvalid"), QString(), document::MessageIcon::kNone);
      return;
    }
    editing.transpose(*semitones);
  };
  // Up passes sign +1 and down passes -1, so the same typed value raises or lowers the pitch.
  QObject::connect(up, &QPushButton::clicked, contents, [move] { move(1); });
  QObject::connect(down, &QPushButton::clicked, contents, [move] { move(-1); });
}

// A note tool `Image1`: the left button marks, the right one removes.
class NoteTool : public QToolButton {
 public:
  // `index` only names the button "Image1_<index>". The grid position comes from the caller.
  NoteTool(int index, const QString& glyph, const QString& tip, QWidget* parent,
           std::function<void()> left, std::function<void()> right)
      : QToolButton(parent), left_(std::move(left)), right_(std::move(right)) {
    setObjectName(QStringLiteral("Image1_%1").arg(index));
    setText(glyph);
    setToolTip(lang::plainToolTip(tip));
    setAutoRaise(true);
    // With no focus, a click leaves keyboard focus in the editor.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The base class runs first, so the button's pressed look is cleared before a handler opens a
    // menu or changes the text.
    QToolButton::mouseReleaseEvent(event);
    // A release outside the button counts as a cancelled click and runs neither handler.
    if (!rect().contains(event->position().toPoint())) return;
    // An empty handler is skipped. The window tools have no right-button action.
    if (event->button() == Qt::LeftButton && left_) left_();
    if (event->button() == Qt::RightButton && right_) right_();
  }

 private:
  std::function<void()> left_;
  std::function<void()> right_;
};

// The key layout combo `cmbkeystyle` and the note tools, in the tool box.
void addNoteTools(frmmain& window) {
  QWidget* box = window.panel(Panel::kToolBox);
  if (!box) return;
  // The tool box's existing vertical layout is reused. If it has none, one is made with a trailing
  // stretch so that the inserted section stays at the top.
  auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
  if (!layout) {
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addStretch(1);
  }
  PageEditing& editing = window.editing();
  const lang::LanguageService& lang = window.language();
  auto* section = new QWidget(box);
  section->setObjectName(QStringLiteral("NoteTools"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  auto* layouts = new QComboBox(section);
  layouts->setObjectName(QStringLiteral("cmbkeystyle"));
  for (const char* key : {"NumberKeys", "Keyboard", "FreeInput"}) layouts->addItem(lang.GetLangText(QLatin1String(key)));
  QObject::connect(layouts, &QComboBox::activated, section, [&editing](int item) {
    // The item index is cast straight to `KeyLayout`, so the three items must stay in the enum's
    // order.
    editing.setKeyLayout(static_cast<editor::inline_editor::KeyLayout>(item));
  });
  column->addWidget(layouts);

  auto* tools = new QGridLayout;
  tools->setSpacing(0);
  CommandTable& commands = window.commands();
  const QString tip = lang.GetLangText(QStringLiteral("Tip_Tools"));
  // `id` points at a string literal, so the returned handler may keep the bare pointer. `commands`
  // is held by reference and must outlive the tools.
  const auto trigger = [&commands](const char* id) { return [&commands, id] { commands.trigger(QLatin1String(id)); }; };
  const auto popup = [&commands](const char* id) {
    return [&commands, id] {
      // A missing menu does nothing. The menu opens 7 pixels below the cursor.
      if (QMenu* menu = commands.menu(QLatin1String(id))) menu->popup(QCursor::pos() + QPoint(0, 7));
    };
  };
  struct Tool {
    int index;
    const char* glyph;
    std::function<void()> left, right;
  };
  // Indexes 6 to 8 are absent. Only the names skip them, because placement counts with `at`.
  const Tool list[] = {
      {0, "⁀₁", popup("mnuSlur1"), trigger("mnuSlur1Cancel")},
      {1, "⁀₂", popup("mnuSlur2"), trigger("mnuSlur2Cancel")},
      {2, "⁀3", trigger("mnuAnylines"), trigger("mnuTupletOff")},
      {3, "⌜1.", popup("mnuVolta1"), trigger("mnuVolta1Cancel")},
      {4, "⌜2.", popup("mnuVolta2"), trigger("mnuVolta2Cancel")},
      {5, "⌜?", popup("mnuVoltaLabel"), trigger("mnuVoltaLabelCancel")},
      {9, "♩♪", trigger("mnuGraceBefore"), trigger("mnuGraceBeforeOff")},
      {10, "♪♩", trigger("mnuGraceAfter"), trigger("mnuGraceAfterOff")},
      {11, "≡", trigger("mnuChord"), trigger("mnuChordOff")},
  };
  int at = 0;
  for (const Tool& tool : list) {
    // Five tools go to a row: `at` 0..4 fill row 0, and `at` 6 (index 9) lands at row 1, column 1.
    tools->addWidget(new NoteTool(tool.index, QString::fromUtf8(tool.glyph), tip, section, tool.left, tool.right),
                     at / 5, at % 5);
    ++at;
  }
  // The returned handler shows a panel and raises it above its siblings. A missing panel is
  // ignored.
  const auto show = [&window](Panel p) {
    return [&window, p] {
      if (QWidget* w = window.panel(p)) {
        w->show();
        w->raise();
      }
    };
  };
  // Tools 12 to 14 carry no tip: the beat window, the pitch window, MIDI import.
  const Tool windows[] = {
      {12, "⁴⁄₄", show(Panel::kPitchBox), {}},
      {13, "♯♭", show(Panel::kBeatBox), {}},
      {14, "♫⇩", trigger("mnufileopenmidi"), {}},
  };
  for (const Tool& tool : windows) {
    // These continue the same count, so index 12 gets `at` 9 (row 1, column 4) and index 14 gets
    // `at` 11 (row 2, column 1).
    tools->addWidget(new NoteTool(tool.index, QString::fromUtf8(tool.glyph), QString(), section, tool.left, tool.right),
                     at / 5, at % 5);
    ++at;
  }
  column->addLayout(tools);
  // The section is inserted before the last layout item, the stretch, and `std::max` keeps the
  // position at 0 when the layout is empty.
  layout->insertWidget(std::max(0, layout->count() - 1), section);
}

}  // namespace

void addMarkingCommands(frmmain& window) {
  PageEditing& editing = window.editing();
  CommandTable& commands = window.commands();
  // The submenu is created before any entry names it as its menu.
  commands.addMenu(QLatin1String(kSubmenu), QStringLiteral("EditBoxOpr"), QStringLiteral("mnuedit"));
  // `mark` turns a text transform into a command handler that applies it to the current selection
  // through `markSelection`.
  const auto mark = [&editing](std::function<std::u32string(std::u32string_view)> fn) {
    return [&editing, fn] { editing.markSelection(fn); };
  };
  // `add` places an entry in the submenu, and the shortcut defaults to none.
  const auto add = [&](const char* id, const char* key, std::function<void()> handler, QKeySequence shortcut = {}) {
    commands.add({.id = QLatin1String(id), .menu = QLatin1String(kSubmenu), .captionKey = QLatin1String(key),
                  .shortcut = shortcut, .handler = std::move(handler)});
  };
  add("mnuNo1Legatolines", "No.1Legatolines",
      mark([](std::u32string_view s) { return marking::lines(s, marking::kArc1Whole); }), QKeySequence(Qt::CTRL | Qt::Key_Q));
  add("mnuNo2Legatolines", "No.2Legatolines",
      mark([](std::u32string_view s) { return marking::lines(s, marking::kArc2Whole); }), QKeySequence(Qt::CTRL | Qt::Key_W));
  add("mnuAnylines", "Anylines", mark([](std::u32string_view s) { return marking::lines3(s); }),
      QKeySequence(Qt::CTRL | Qt::Key_E));
  // `clines3` is the removing counterpart that `mnuAnylines`'s tool triggers on a right click.
  add("mnuTupletOff", "EditBoxTupletOff", mark([](std::u32string_view s) { return marking::clines3(s); }));

  addLineMenu(
      window, QStringLiteral("mnuSlur1"), QStringLiteral("EditBoxSlur1"),
      [&editing](std::u32string_view set) {
        editing.markSelection([set](std::u32string_view s) { return marking::lines(s, set); });
      },
      marking::kArc1Whole, marking::kArc1Left, marking::kArc1Right,
      [&editing] { editing.markSelection([](std::u32string_view s) { return marking::clines(s, marking::kArc1Whole); }); });
  addLineMenu(
      window, QStringLiteral("mnuSlur2"), QStringLiteral("EditBoxSlur2"),
      [&editing](std::u32string_view set) {
        editing.markSelection([set](std::u32string_view s) { return marking::lines(s, set); });
      },
      marking::kArc2Whole, marking::kArc2Left, marking::kArc2Right,
      [&editing] { editing.markSelection([](std::u32string_view s) { return marking::clines(s, marking::kArc2Whole); }); });
  // Voltas "1.", "2." and one with a label typed; the extra text marks the kind.
  const std::tuple<const char*, const char*, const char*, std::u32string_view> voltas[] = {
      {"mnuVolta1", "EditBoxVolta1", "1.", U"`"},
      {"mnuVolta2", "EditBoxVolta2", "2.", U"~"},
      {"mnuVoltaLabel", "EditBoxVoltaLabel", "", U"U"},
  };
  for (const auto& [id, key, label, extra] : voltas) {
    // The label is copied into an owned string for the handler. `extra` views a string literal, so
    // keeping the view is enough.
    const std::string text = label;
    const std::u32string_view kind = extra;
    addLineMenu(
        window, QLatin1String(id), QLatin1String(key),
        [&editing, text, kind](std::u32string_view set) {
          // The right part writes no new volta, so it needs neither label nor kind.
          if (set == marking::kVoltaRight) {
            // The right part passes an empty kind and empty text.
            editing.markVolta(set, {}, {});
          } else {
            editing.markVolta(set, kind, text);
          }
        },
        marking::kVoltaWhole, marking::kVoltaLeft, marking::kVoltaRight, [&editing] { editing.cancelVolta(); });
  }
  add("mnuChord", "EditBoxChord", mark([](std::u32string_view s) { return marking::BHxian(s, true); }));
  add("mnuChordOff", "EditBoxChordOff", mark([](std::u32string_view s) { return marking::BHxian(s, false); }));
  add("mnuGraceBefore", "EditBoxGraceBefore",
      mark([](std::u32string_view s) { return marking::BHYY(s, true, U"!@#$"); }));
  add("mnuGraceAfter", "EditBoxGraceAfter",
      mark([](std::u32string_view s) { return marking::BHYY(s, true, U"#$!@"); }));
  // The menu's grace-off removes all four marks in one pass.
  add("mnuGraceOff", "EditBoxGraceOff", mark([](std::u32string_view s) { return marking::BHYY(s, false, U"!@#$"); }));
  // The note tools' right buttons take away only their own pair.
  commands.add({.id = QStringLiteral("mnuGraceBeforeOff"),
                .handler = mark([](std::u32string_view s) { return marking::BHYY(s, false, U"!@"); })});
  commands.add({.id = QStringLiteral("mnuGraceAfterOff"),
                .handler = mark([](std::u32string_view s) { return marking::BHYY(s, false, U"#$"); })});

  const std::pair<const char*, CaretCommand> caretCommands[] = {
      {"EditBoxNoteUp", CaretCommand::kNoteUp},       {"EditBoxNoteDown", CaretCommand::kNoteDown},
      {"EditBoxTimeUp", CaretCommand::kTimeUp},       {"EditBoxTimeDown", CaretCommand::kTimeDown},
      {"EditBoxStepUp", CaretCommand::kNoteUpByStep}, {"EditBoxStepDown", CaretCommand::kNoteDownByStep},
  };
  for (const auto& [key, command] : caretCommands) {
    const CaretCommand c = command;
    // The id drops the 7-character "EditBox" prefix, so "EditBoxNoteUp" becomes "mnuNoteUp". A
    // separator goes before the first of the six entries.
    commands.add({.id = QStringLiteral("mnu") + QLatin1String(key).mid(7), .menu = QLatin1String(kSubmenu),
                  .captionKey = QLatin1String(key), .handler = [&editing, c] { editing.caretCommand(c); },
                  .separatorBefore = c == CaretCommand::kNoteUp});
  }
  // The windows and tools come after all entries, because the note tools trigger and pop up the
  // ids registered above.
  addPitchWindow(window);
  addBeatWindow(window);
  addNoteTools(window);
}

}  // namespace cantivo::shell
