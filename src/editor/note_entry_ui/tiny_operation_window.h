#pragma once

#include <QWidget>

#include <functional>

#include "editor/inline_editor/inline_editor.h"

class QLabel;
class QToolButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::note_entry_ui {

// The contents of the tiny operation window `picwt`: `labcur` shows the character before the
// editor's caret and the digit keys replace it; images 0, 1, 2 and 9 step back, step forward,
// delete and close.
class TinyOperationWindow : public QWidget {
  Q_OBJECT
 public:
  TinyOperationWindow(inline_editor::InlineEditor& editor, const lang::LanguageService& lang,
                      QWidget* parent);

  // `Cursign`: labcur again from the editor (its font, the character before the caret).
  void Cursign(const QString& fontName);
  QLabel* labcur() const { return labcur_; }
  QToolButton* image(int index) const;

 signals:
  // The editor's text or caret was changed from here; the text box shows it again.
  void editorChanged();
  // Image 9: the window hides.
  void closeRequested();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setLabelColour(const QColor& colour);
  void deleteBefore();
  void step(bool forward);

  inline_editor::InlineEditor& editor_;
  QLabel* labcur_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* delete_ = nullptr;
  QToolButton* close_ = nullptr;
  QString fontName_;
};

}  // namespace cantivo::editor::note_entry_ui
