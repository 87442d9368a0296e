/*
 * Checks, in English and Chinese, that the dialogs and tool windows give each caption enough width
 * and keep each captioned control inside its parent. roomAndText measures, for each kind of
 * control, the width the control leaves its caption and the width the caption needs. cutCaptions
 * walks a window's visible children and writes one line per problem. The fixture restarts the main
 * window in a language by putting that language's language.ini into the home folder, then opens a
 * three-page document. Menu dialogs are caught from a polling timer and closed; editor dialogs and
 * tool windows are built or shown directly and checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "editor/beat_ui/frm_chg_beat.h"
#include "editor/line_settings_ui/frm_hang_zi_ti.h"
#include "editor/marking_ui/frm_ff_str.h"
#include "editor/shortcut_keys_ui/frm_qkey.h"
#include "editor/spacing_braces_ui/frm_jian_ju.h"
#include "shell/commands/command_table.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/tool_window.h"
#include "shell/mainwindow/window_fixture.h"
#include "widgets/dialogs/dialog_mailbox.h"
#include "widgets/dialogs/frm_input.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/dialogs/widget_captions.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::shell {
namespace {

// Shown text of a button caption: mnemonic markers dropped.
QString shownText(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A '&' is skipped and the character after it is kept, so "&Open" gives "Open" and "A&&B"
    // gives "A&B"; a trailing '&' is dropped.
    if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
    out += caption[i];
  }
  return out;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  // A label may hold several lines, and only the widest of them must fit.
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The room the control leaves its caption and the caption's width, or nothing for a control
// without a caption to check.
std::optional<std::pair<int, int>> roomAndText(const QWidget& w) {
  const QFontMetrics metrics = w.fontMetrics();
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    // A wrapping label folds its text to the room it has, and an empty one has nothing to measure.
    if (label->text().isEmpty() || label->wordWrap()) return std::nullopt;
    // Tags in rich text would be measured as characters, so only labels forced to plain text, or
    // whose text does not look like rich text, are checked.
    if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text())) return std::nullopt;
    // The room is the contents width less the label's margin on both sides.
    return std::pair{label->contentsRect().width() - 2 * label->margin(), widestLine(metrics, label->text())};
  }
  if (auto* mark = qobject_cast<const widgets::OwnerDrawnMark*>(&w)) {
    if (mark->Caption().isEmpty()) return std::nullopt;
    // The owner-drawn mark starts its caption at kCaptionLeft, and its mnemonic markers are
    // dropped before measuring.
    return std::pair{mark->width() - widgets::OwnerDrawnMark::kCaptionLeft, metrics.horizontalAdvance(shownText(mark->Caption()))};
  }
  auto* button = qobject_cast<const QAbstractButton*>(&w);
  if (!button || button->text().isEmpty()) return std::nullopt;
  // The style yields the contents rectangle only for push, check and radio buttons; any other
  // button, such as a tool button, is not checked.
  QStyle::SubElement contents;
  if (qobject_cast<const QPushButton*>(&w)) {
    contents = QStyle::SE_PushButtonContents;
  } else if (qobject_cast<const QCheckBox*>(&w)) {
    contents = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<const QRadioButton*>(&w)) {
    contents = QStyle::SE_RadioButtonContents;
  } else {
    return std::nullopt;
  }
  QStyleOptionButton option;
  // The option takes the widget's state and font, so the style computes the same rectangle it
  // paints with.
  option.initFrom(&w);
  option.text = button->text();
  // A button with an icon loses the icon's width plus 4 from the room for its text.
  int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  return std::pair{w.style()->subElementRect(contents, &option, &w).width() - icon,
                   metrics.horizontalAdvance(shownText(button->text()))};
}

// The captions of the window (and of its children) that its controls cut, and the controls that
// stick out of their container, one line each.
QStringList cutCaptions(QWidget& window) {
  QStringList out;
  const QString where = window.objectName();
  // findChildren is recursive. Children that are windows of their own are left out, and so are
  // controls the window would not show.
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&window)) continue;
    const QString name = where + "/" + w->objectName();
    if (const auto fit = roomAndText(*w); fit && fit->second > fit->first) {
      // A line reads like "dlg/cmdOK "OK": 48 px in 40", naming the text width first and then the
      // room.
      out << QStringLiteral("%1 \"%2\": %3 px in %4").arg(name, dialogs::WidgetCaptionAccess().caption(*w).value_or(QString()))
                 .arg(fit->second).arg(fit->first);
    }
    QWidget* parent = w->parentWidget();
    // Only controls that have a caption to check are tested for geometry, which is in the parent's
    // coordinates and must lie inside its rect.
    if (roomAndText(*w) && parent && !parent->rect().contains(w->geometry())) {
      out << QStringLiteral("%1 sticks out of %2").arg(name, parent->objectName());
    }
  }
  return out;
}

const QString kEnglish = QStringLiteral("English");
const QString kChinese = QString::fromUtf8("简体中文");

// The commands of the menus and the tool bar that show one of Cantivo's dialogs.
const char* const kDialogCommands[] = {
    "mnufilenew",        "mnuprintcurPage",       "mnufileopenmidi",       "mnueditauto",
    "mnueditLiShi",      "mnufilesp(1)",          "mnuoptmore2(1)",        "mnuoptHXYFSX",
    "mnuoptJSXST",       "mnuoptpre",             "mnuoptxxx(0)",          "mnuoptnoselectmore(0)",
    "mnuoptnoselectmore(1)", "mnuoptnoselectmore(2)", "mnuOptYueQi",       "imgToolCmd(12)",
    "mnuinsertDiao",     "mnuinsertPageNum",      "mnuinsertTTF",          "mnuinsertdly",
    "mnueditselall",     "mnuintertpicKu",        "mnuhelpabout(0)",       "mnuhelpabout(2)",
    "mnuoptlang",
};

// The three-page window started in each shipped language; the dialogs it shows are checked as
// they come up and closed.
class CaptionRoomTest : public testing::ProgramFolderWindowTest {
 protected:
  void startIn(const QString& language) {
    // The old window goes first, before its language file is replaced. QFile::copy does not
    // overwrite, so the old file is removed.
    window_.reset();
    QFile::remove(home_ + "/language.ini");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/" + language + "/language.ini",
                            home_ + "/language.ini"));
    showWindow([](const QString&, const QString&) {});
    const QString path = dir_.filePath("song.cvd");
    // The document is made once in the temporary folder and reused for the second language.
    if (!QFile::exists(path)) render::output::testing::makeThreePageDocument(path, home_);
    ASSERT_TRUE(window_->openDocumentPath(path));
    QApplication::processEvents();
  }

  // Runs the command and returns what the dialog it shows cuts, or a line saying none showed.
  QStringList dialogOf(const QString& id) {
    // This line is the result if no modal dialog appears; the timer replaces it with the
    // measurements.
    QStringList cut{id + " showed no dialog"};
    QTimer watch;
    watch.setInterval(10);
    // The command may block in the dialog's exec, so the check runs from a 10 ms timer that keeps
    // firing inside that loop. It stops at the first modal dialog and rejects it, so trigger can
    // return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      watch.stop();
      cut = cutCaptions(*dialog);
      dialog->reject();
    });
    watch.start();
    window_->commands().trigger(id);
    QApplication::processEvents();
    return cut;
  }
};

TEST_F(CaptionRoomTest, EveryDialogOfTheMenusShowsItsCaptionsWhole) {
  // Each language starts a fresh window, so every check runs once per language.
  for (const QString& language : {kEnglish, kChinese}) {
    SCOPED_TRACE(qPrintable(language));
    startIn(language);
    for (const char* id : kDialogCommands) {
      const QStringList cut = dialogOf(QLatin1String(id));
      EXPECT_TRUE(cut.isEmpty()) << id << ":\n" << qPrintable(cut.join('\n'));
    }
  }
}

TEST_F(CaptionRoomTest, DialogsShownFromTheEditorShowTheirCaptionsWhole) {
  for (const QString& language : {kEnglish, kChinese}) {
    SCOPED_TRACE(qPrintable(language));
    startIn(language);
    const lang::LanguageService& lang = window_->language();
    // Dialogs that need a mailbox or a shortcut table get ones of their own here.
    dialogs::DialogMailbox mailbox;
    editor::ShortcutKeyTable keys;
    // Factories let each dialog be built, shown, checked and destroyed before the next one is
    // made.
    const std::vector<std::function<std::unique_ptr<QWidget>()>> dialogs = {
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<editor::marking_ui::frmffstr>(lang, "Msg_InputHouseName", "1.", window_.get()); },
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<editor::beat_ui::frmchgbeat>(mailbox, lang, window_.get()); },
        [&]() -> std::unique_ptr<QWidget> {
          return std::make_unique<editor::frmJianJU>(editor::SpacingBracesModel("1\r\n2\r\n3", true, "0,", ""), lang,
                                                     window_.get());
        },
        [&]() -> std::unique_ptr<QWidget> {
          return std::make_unique<editor::frmhangZiTi>(editor::LineSettingsModel("1 2\r\n3 4", true, "0,"),
                                                       QStringList{"ZUvo2"}, lang, window_.get());
        },
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<editor::frmQKey>(lang, keys, window_.get()); },
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<dialogs::frmInput>(mailbox, lang, window_.get()); },
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<dialogs::frmStrInput>(mailbox, lang, window_.get()); },
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<dialogs::frmshowmsg>(mailbox, lang, window_.get()); },
    };
    for (const auto& make : dialogs) {
      std::unique_ptr<QWidget> dialog = make();
      // The dialog is shown first, so its layout has sized the controls before they are measured.
      dialog->show();
      const QStringList cut = cutCaptions(*dialog);
      EXPECT_TRUE(cut.isEmpty()) << qPrintable(dialog->objectName()) << ":\n" << qPrintable(cut.join('\n'));
    }
  }
}

TEST_F(CaptionRoomTest, EveryToolWindowShowsItsCaptionsWhole) {
  for (const QString& language : {kEnglish, kChinese}) {
    SCOPED_TRACE(qPrintable(language));
    startIn(language);
    // Each tool window of the main window is shown and checked in turn, whether or not it was
    // visible before.
    for (ToolWindow* tool : window_->findChildren<ToolWindow*>()) {
      tool->show();
      const QStringList cut = cutCaptions(*tool);
      EXPECT_TRUE(cut.isEmpty()) << qPrintable(tool->objectName()) << ":\n" << qPrintable(cut.join('\n'));
    }
  }
}

}  // namespace
}  // namespace cantivo::shell
