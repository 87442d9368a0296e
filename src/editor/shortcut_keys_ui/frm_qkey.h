#pragma once

#include <QLineEdit>
#include <QWidget>

#include "editor/shortcut_keys/shortcut_key_dialog.h"

class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The key box: types nothing, has no input method and reports each released key once (not
// its auto-repeat) as a Windows key code.
class ShortcutKeyBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit ShortcutKeyBox(QWidget* parent);

 signals:
  void keyReleased(int keyCode);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// The small, non-modal shortcut-key window: binds a letter key to one palette command.
class frmQKey : public QWidget {
  Q_OBJECT
 public:
  frmQKey(const lang::LanguageService& lang, ShortcutKeyTable& table, QWidget* owner = nullptr);

  // The palettes' way in: edits command k (palette item + 1) and shows the window at pos.
  void showFor(int k, const QPoint& pos);
  int command() const { return editor_.command(); }
  int shownKey() const { return editor_.shownKey(); }

  // What each activation of the window does.
  void Form_Activate();

  ShortcutKeyBox* txtkey = nullptr;
  QPushButton* Command2 = nullptr;  // "ResetCurSkey"
  QPushButton* Command1 = nullptr;  // "ResetAllSkeys"

 protected:
  bool event(QEvent* event) override;

 private:
  void showText(const ShortcutKeyText& text);

  const lang::LanguageService& lang_;
  ShortcutKeyEditor editor_;
};

}  // namespace cantivo::editor
