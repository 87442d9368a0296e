#include "editor/inline_editor_ui/txt_temp.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cmath>

#include "editor/inline_editor/widget_positions.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::inline_editor_ui {
namespace {

using inline_editor::EditText;

constexpr double kTwipsPerPoint = 20;
// Gap between the box and its buttons, in canvas units.
constexpr double kButtonGap = 80;
constexpr int kButtonPixels = 16;

int toPixels(double canvasUnits) { return int(std::lround(canvasUnits / kCanvasUnitsPerPixel)); }

QColor windowsColour(std::int32_t rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// A tick or a cross on a small square.
QIcon markIcon(bool ok) {
  QPixmap pixmap(kButtonPixels, kButtonPixels);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ok ? QColor(0, 128, 0) : QColor(192, 0, 0), 2.2));
  if (ok) {
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  } else {
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
  return QIcon(pixmap);
}

}  // namespace

TxtTemp::TxtTemp(inline_editor::InlineEditor& editor, const document::EditSession& session,
                 QWidget* canvas)
    : QPlainTextEdit(canvas), editor_(editor), session_(session) {
  setObjectName(QStringLiteral("TxtTemp"));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The editor keeps its own snapshot; the box's undo would fight the text set from outside.
  setUndoRedoEnabled(false);
  setTabChangesFocus(false);
  document()->setDocumentMargin(1);
  hide();

  ok_ = new QToolButton(canvas);
  ok_->setObjectName(QStringLiteral("imgnote16"));
  ok_->setIcon(markIcon(true));
  ok_->setAutoRaise(true);
  ok_->setFocusPolicy(Qt::NoFocus);
  ok_->hide();
  cancel_ = new QToolButton(canvas);
  cancel_->setObjectName(QStringLiteral("imgnote17"));
  cancel_->setIcon(markIcon(false));
  cancel_->setAutoRaise(true);
  cancel_->setFocusPolicy(Qt::NoFocus);
  cancel_->hide();
  connect(ok_, &QToolButton::clicked, this, [this] {
    if (isVisible()) editor_.commitOrHide();
  });
  connect(cancel_, &QToolButton::clicked, this, [this] {
    // Cancel discards whatever the box holds.
    if (isVisible()) editor_.discard();
  });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_) return;
    syncToModel();
    placeBox();
    emit editChanged();
  });
  // A selection that leaves the caret where it was (select all, a drag back to the caret) moves
  // no cursor position.
  for (auto signal : {&QPlainTextEdit::cursorPositionChanged, &QPlainTextEdit::selectionChanged}) {
    connect(this, signal, this, [this] {
      if (syncing_) return;
      syncToModel();
      emit editChanged();
    });
  }
}

void TxtTemp::placeBox() {
  QFont font(QString::fromStdString(session_.font.name));
  font.setPixelSize(std::max(1, int(std::lround(session_.font.sizePoints * kTwipsPerPoint /
                                                  kCanvasUnitsPerPixel))));
  font.setBold(session_.font.bold);
  font.setItalic(session_.font.italic);
  if (font != this->font()) setFont(font);
  QPalette pal = palette();
  const QColor text = windowsColour(session_.font.colour);
  if (pal.color(QPalette::Text) != text) {
    pal.setColor(QPalette::Text, text);
    setPalette(pal);
  }
  const QRect box(toPixels(session_.Left), toPixels(session_.Top),
                  std::max(toPixels(session_.Width), 8), std::max(toPixels(session_.Height), 8));
  if (geometry() != box) setGeometry(box);
  const int buttonY = box.bottom() + 1 + toPixels(kButtonGap);
  ok_->setGeometry(box.right() + 1 - kButtonPixels - 4, buttonY, kButtonPixels + 4, kButtonPixels + 4);
  cancel_->setGeometry(box.right() + 1 - 2 * (kButtonPixels + 4), buttonY, kButtonPixels + 4,
                       kButtonPixels + 4);
  if (isVisible()) {
    ok_->show();
    cancel_->show();
    ok_->raise();
    cancel_->raise();
  }
}

void TxtTemp::showEditor() {
  shownRevision_ = -1;
  show();
  raise();
  syncFromModel();
  placeBox();
  setFocus(Qt::OtherFocusReason);
  // Without a focus change (already focused) the snapshot is still taken.
  editor_.focusGained();
  applyInputMethod();
  emit focusGained();
}

void TxtTemp::applyInputMethod() {
  setAttribute(Qt::WA_InputMethodEnabled, !editor_.TypedCharsDropped());
}

void TxtTemp::hideEditor() {
  syncing_ = true;
  clear();
  syncing_ = false;
  // A hidden box would keep the keyboard (the text box never passes its focus on), and with it
  // the window's keys: the page under it takes the focus.
  if (hasFocus() && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  hide();
  ok_->hide();
  cancel_->hide();
  shownRevision_ = editor_.revision();
  emit editChanged();
}

void TxtTemp::applyText(const QString& text) {
  const QString current = toPlainText();
  if (current == text) return;
  // Only the changed middle is replaced, so the view does not jump.
  qsizetype head = 0;
  const qsizetype shorter = std::min(current.size(), text.size());
  while (head < shorter && current[head] == text[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head &&
         current[current.size() - 1 - tail] == text[text.size() - 1 - tail]) {
    ++tail;
  }
  QTextCursor cursor(document());
  cursor.setPosition(int(head));
  cursor.setPosition(int(current.size() - tail), QTextCursor::KeepAnchor);
  cursor.insertText(text.mid(head, text.size() - tail - head));
}

void TxtTemp::syncFromModel() {
  if (shownRevision_ == editor_.revision()) return;
  syncing_ = true;
  const EditText& edit = editor_.edit();
  applyText(inline_editor::widgetText(edit.text));
  QTextCursor cursor = textCursor();
  const int start = inline_editor::widgetPosition(edit.text, edit.caret);
  const int end = inline_editor::widgetPosition(edit.text, edit.caret + edit.selLength);
  cursor.setPosition(start);
  if (end != start) cursor.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  syncing_ = false;
  shownRevision_ = editor_.revision();
  placeBox();
  emit editChanged();
}

void TxtTemp::syncToModel() {
  EditText edit;
  edit.text = inline_editor::modelText(toPlainText());
  const QTextCursor cursor = textCursor();
  const std::size_t start = inline_editor::modelPosition(edit.text, cursor.selectionStart());
  const std::size_t end = inline_editor::modelPosition(edit.text, cursor.selectionEnd());
  edit.caret = start;
  edit.selLength = end - start;
  editor_.setFromWidget(edit);
  // A sizing may have undone the change.
  if (editor_.edit() != edit) {
    syncFromModel();
  } else {
    shownRevision_ = editor_.revision();
  }
}

bool TxtTemp::event(QEvent* event) {
  // Ctrl+Z is the editor's own one-step undo, not the box's.
  if (event->type() == QEvent::ShortcutOverride && isVisible()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
      event->accept();
      return true;
    }
    // F1 to F4 set the note length and Ctrl with a digit moves a note, whatever the window binds.
    const bool lengthKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F4;
    const bool semitone = key->modifiers() == Qt::ControlModifier &&
                          key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
    if (editor_.TypedCharsDropped() && (lengthKey || semitone)) {
      event->accept();
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

void TxtTemp::keyPressEvent(QKeyEvent* event) {
  const int code = platform::windowsKeyCode(*event);
  const int shift = platform::shiftState(event->modifiers());
  if (event->key() == Qt::Key_Z && event->modifiers() == Qt::ControlModifier) {
    editor_.restoreSnapshot();
    syncFromModel();
    return;
  }
  if (!event->isAutoRepeat()) pressShift_.insert(code, shift);
  const inline_editor::KeyDownResult result = editor_.keyDown(code, shift);
  if (!isVisible()) return;  // committed or discarded
  syncFromModel();
  if (!result.swallow) QPlainTextEdit::keyPressEvent(event);
}

void TxtTemp::keyReleaseEvent(QKeyEvent* event) {
  const int code = platform::windowsKeyCode(*event);
  // A release whose press went elsewhere (a window shortcut, another widget) is no key here.
  if (!event->isAutoRepeat() && !pressShift_.contains(code)) {
    QPlainTextEdit::keyReleaseEvent(event);
    return;
  }
  int shift = platform::shiftState(event->modifiers());
  if (!event->isAutoRepeat()) shift = pressShift_.take(code);
  editor_.keyUp(code, shift, event->isAutoRepeat());
  editor_.flushQueue();
  if (isVisible()) syncFromModel();
  QPlainTextEdit::keyReleaseEvent(event);
}

void TxtTemp::mousePressEvent(QMouseEvent* event) {
  const int button = buttonOf(event->button());
  // The middle button commits; it does not paste.
  if (button != 4) {
    QPlainTextEdit::mousePressEvent(event);
    syncToModel();
  }
  editor_.mouseDown(button);
  if (isVisible()) syncFromModel();
}

void TxtTemp::mouseReleaseEvent(QMouseEvent* event) {
  const int button = buttonOf(event->button());
  if (button == 4) return;
  QPlainTextEdit::mouseReleaseEvent(event);
  syncToModel();
  editor_.mouseUp(button);
  syncFromModel();
}

void TxtTemp::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  editor_.focusGained();
  applyInputMethod();
  if (isVisible()) emit focusGained();
}

void TxtTemp::queueChar(char32_t c) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, c] { queueChar(c); }, Qt::QueuedConnection);
    return;
  }
  editor_.queueChar(c);
  scheduleFlush();
}

void TxtTemp::scheduleFlush() {
  if (flushPending_) return;
  flushPending_ = true;
  QTimer::singleShot(0, this, [this] { flush(); });
}

void TxtTemp::flush() {
  flushPending_ = false;
  if (!editor_.hasQueued()) return;
  if (!isVisible()) {
    // Nothing open to type into: the characters are dropped.
    editor_.dropQueued();
    return;
  }
  editor_.flushQueue();
  syncFromModel();
}

}  // namespace cantivo::editor::inline_editor_ui
