/*
 * Floating panel frame for the work area. A press on the frame itself, or on a child marked as a
 * drag handle, records the shared dragOrigin and emits activated. Later moves pass the window's
 * top-left, that origin, the current point and the buttons to dragToolWindow, which returns a new
 * position or nothing. A move therefore relies on the origin stored by the last press. Widget
 * children get this window as their event filter when they are added, so a press on any of them
 * also emits activated, and a release on the title label emits titleClicked.
 */
#include "shell/mainwindow/tool_window.h"

#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>

#include "shell/mainlayout/tool_windows.h"

namespace cantivo::shell {
namespace {

// Shared by every tool window, as one drag is going on at a time.
QPoint dragOrigin;

}  // namespace

// Only the left, right and middle buttons are mapped; any other button is dropped.
int ruleButtons(Qt::MouseButtons buttons) {
  int out = 0;
  if (buttons & Qt::LeftButton) out |= kLeftButton;
  if (buttons & Qt::RightButton) out |= kRightButton;
  if (buttons & Qt::MiddleButton) out |= kMiddleButton;
  return out;
}

ToolWindow::ToolWindow(shell::Panel panel, QWidget* desk) : QFrame(desk), panel_(panel) {
  const PanelInfo& info = panelInfo(panel);
  setObjectName(QLatin1String(info.control));
  setProperty("PanelName", QLatin1String(info.name));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  // The work area's colour is not inherited: a tool window has the colour of a button face.
  QPalette face = palette();
  face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::ClickFocus);
  // The panel's design size is given in twips and converted to pixels.
  resize(twipsToPixels(info.designSize.width), twipsToPixels(info.designSize.height));
  // Only these two panels get a title label. Its object name is both the language key and its text
  // until translateTitle runs.
  if (panel == Panel::kTinyOprBox || panel == Panel::kMouseBox) {
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);  // a language text
    title_->setObjectName(panel == Panel::kTinyOprBox ? QStringLiteral("TinyOprWin")
                                                      : QStringLiteral("MouseInputWin"));
    title_->setText(title_->objectName());
    title_->setGeometry(2, 2, width() - 4, 16);
    title_->setMargin(2);
    // Only the tiny-operations title moves its window; the mouse-input title still activates the
    // window and reports clicks.
    if (panel == Panel::kTinyOprBox) addDragHandle(title_);
    title_->installEventFilter(this);
  }
  setVisible(info.shownAtStart);
}

void ToolWindow::translateTitle(const lang::LanguageService& lang) {
  if (title_) title_->setText(lang.GetLangText(title_->objectName()));
}

void ToolWindow::addDragHandle(QWidget* handle) {
  handle->setProperty("cantivoDragHandle", true);
  handle->installEventFilter(this);
}

// local is in this window's coordinates; moveTo compares later points against it.
void ToolWindow::pressAt(QPoint local) {
  dragOrigin = local;
  setFocus(Qt::MouseFocusReason);
  emit activated(this);
}

void ToolWindow::moveTo(QPoint local, Qt::MouseButtons buttons) {
  // An empty result from the rules leaves the window where it is.
  const auto next = dragToolWindow({x(), y()}, {dragOrigin.x(), dragOrigin.y()},
                                   {local.x(), local.y()}, ruleButtons(buttons));
  if (next) move(next->x, next->y);
}

void ToolWindow::mousePressEvent(QMouseEvent* event) { pressAt(event->position().toPoint()); }

void ToolWindow::mouseMoveEvent(QMouseEvent* event) {
  moveTo(event->position().toPoint(), event->buttons());
}

void ToolWindow::childEvent(QChildEvent* event) {
  // Presses anywhere in the window bring it to the front.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  QFrame::childEvent(event);
}

// Always returns false, so the watched widget still gets every event. A press on a handle goes
// through pressAt, which also emits activated. A press elsewhere only emits activated. Moves are
// followed only on handles.
bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  const bool handle = widget->property("cantivoDragHandle").toBool();
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (handle) {
      // The origin in the window's coordinates, so the handle moves its window.
      pressAt(widget->mapTo(this, mouse->position().toPoint()));
      return false;
    }
    emit activated(this);
  } else if (event->type() == QEvent::MouseMove && handle) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    moveTo(widget->mapTo(this, mouse->position().toPoint()), mouse->buttons());
  } else if (event->type() == QEvent::MouseButtonRelease && widget == title_) {
    emit titleClicked(this);
  }
  return false;
}

}  // namespace cantivo::shell
