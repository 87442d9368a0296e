#include "shell/mainwindow/beat_commands.h"

#include <QLabel>

#include "editor/beat/beat_commands.h"
#include "editor/beat_ui/beat_window.h"
#include "editor/beat_ui/frm_chg_beat.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/tool_window.h"

namespace cantivo::shell {
namespace {

// The beat window's view of the inline editor: text goes in at the selection and the text box
// shows it at once, with the focus back in it. Lives as long as the window's contents.
class BeatWindowEditor : public QObject, public editor::beat::BeatEditor {
 public:
  BeatWindowEditor(PageEditing& editing, QObject* owner) : QObject(owner), editing_(editing) {}

  bool editorVisible() const override { return editing_.session().visible; }
  std::u32string selectedText() const override { return editing_.editor().selectedText(); }
  void replaceSelection(std::u32string_view text) override {
    editing_.editor().replaceSelection(text);
    editing_.TxtTemp().syncFromModel();
    editing_.TxtTemp().setFocus(Qt::OtherFocusReason);
  }
  void showMessage(const std::string& textKey, const std::string& titleKey) override {
    editing_.showMessage(textKey, titleKey);
  }

 private:
  PageEditing& editing_;
};

}  // namespace

void addBeatWindow(frmmain& window) {
  ToolWindow* panel = window.toolWindow(Panel::kPitchBox);  // `picJiePai`
  if (!panel) return;
  auto* editor = new BeatWindowEditor(window.editing(), panel);
  auto* contents = new editor::beat_ui::BeatWindow(*editor, window.language(), panel);
  contents->setGeometry(0, 0, panel->width(), panel->height());
  panel->addDragHandle(contents->title);
  QObject::connect(contents, &editor::beat_ui::BeatWindow::closeRequested, panel, &QWidget::hide);
}

std::optional<QString> showBeatDigitDialog(frmmain& window, const QString& initial) {
  const std::optional<std::u32string> codes = editor::beat_ui::askBeatDigits(
      window.mailbox(), window.language(), &window, initial.toStdU32String());
  if (!codes) return std::nullopt;
  return QString::fromStdU32String(*codes);
}

}  // namespace cantivo::shell
