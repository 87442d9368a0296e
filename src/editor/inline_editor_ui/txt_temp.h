#pragma once

#include <QHash>
#include <QPlainTextEdit>

#include "document/records/record_context.h"
#include "editor/inline_editor/inline_editor.h"

class QToolButton;

namespace cantivo::editor::inline_editor_ui {

// Canvas units (twips at zoom 1 times the zoom) per pixel of the page canvas.
inline constexpr double kCanvasUnitsPerPixel = 15;

// The inline editor's text box over the page canvas, with its OK and Cancel buttons under the
// lower right corner. It shows the text of an InlineEditor and hands it every key and mouse
// event; characters queued from any thread are typed on the UI thread in order.
class TxtTemp : public QPlainTextEdit, public inline_editor::TypedCharQueue {
  Q_OBJECT
 public:
  TxtTemp(inline_editor::InlineEditor& editor, const document::EditSession& session,
          QWidget* canvas);

  // Shows the session's text, font and box and takes the focus.
  void showEditor();
  // Hides the box and its buttons (the session is emptied by the caller).
  void hideEditor();
  // Box, font and buttons again from the session (after a sizing or a zoom).
  void placeBox();
  // The text, caret and selection again from the editor after it changed them.
  void syncFromModel();

  // The input method is off while typed characters are dropped.
  void applyInputMethod();

  // TypedCharQueue: typed after the key event in progress; safe from any thread.
  void queueChar(char32_t c) override;

  QToolButton* okButton() const { return ok_; }
  QToolButton* cancelButton() const { return cancel_; }

 signals:
  // After every change of the text or caret, for the mirrors of the editor.
  void editChanged();
  // The open editor got the focus: the tool box shows its font and size.
  void focusGained();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void syncToModel();
  void applyText(const QString& text);
  void scheduleFlush();
  void flush();

  inline_editor::InlineEditor& editor_;
  const document::EditSession& session_;
  QToolButton* ok_ = nullptr;
  QToolButton* cancel_ = nullptr;
  int shownRevision_ = -1;
  bool syncing_ = false;
  bool flushPending_ = false;
  // The shift state each held key was pressed with: a modifier let go a moment before the key
  // still counts for its release.
  QHash<int, int> pressShift_;
};

}  // namespace cantivo::editor::inline_editor_ui
