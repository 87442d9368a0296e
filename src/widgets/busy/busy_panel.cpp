/*
 * Shows a framed message over the main work area and holds the work area and tab strip disabled
 * while it stays up. It pumps the event loop kPaintRounds times so the panel paints while the
 * caller is busy. During those rounds, an application-wide filter drops user input. ShowMsg and
 * HideMsg are paired through holding_. The focus taken from the disabled areas is remembered and
 * given back when the panel hides.
 */
#include "widgets/busy/busy_panel.h"

#include "widgets/dialogs/widget_captions.h"
#include "core/lang/language_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace cantivo::busy {

namespace {

// These are the mouse, key, shortcut, wheel, context menu, touch and tablet events that the hold
// discards.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Swallows every user input event of the application while it lives.
class InputHold : public QObject {
 public:
  // The filter covers the whole application from construction to destruction. RunRounds scopes it
  // to its loop.
  InputHold() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
  // Returning true for these types discards the event before any object sees it.
  bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

void RunRounds(QEventLoop::ProcessEventsFlags flags) {
  // Without an application object there is no loop to pump.
  if (!QCoreApplication::instance()) return;
  const InputHold hold;
  for (int i = 0; i < BusyPanel::kPaintRounds; ++i) QCoreApplication::processEvents(flags);
}

}  // namespace

BusyPanel::BusyPanel(QWidget* host, QWidget* workArea, QWidget* tabStrip)
    : QFrame(host), workArea_(workArea), tabStrip_(tabStrip) {
  using dialogs::TwipsRect;
  setObjectName("Picmsg");
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  resize(TwipsRect(0, 0, 4095, 735).size());
  labmsg = new QLabel(this);
  labmsg->setTextFormat(Qt::PlainText);
  labmsg->setObjectName("labmsg");
  labmsg->setGeometry(TwipsRect(600, 240, 3015, 255));
  labmsg->setAttribute(Qt::WA_TranslucentBackground);
  // The panel starts hidden until the first ShowMsg.
  hide();
}

void BusyPanel::placeOverWorkArea() {
  QWidget* host = parentWidget();
  if (!host) return;
  QRect area = host->rect();
  // The work area is mapped into the host's coordinates. Without a work area, or when it is the
  // host itself, the host's whole rect is used.
  if (workArea_ && workArea_ != host) {
    area = QRect(workArea_->mapTo(host, QPoint(0, 0)), workArea_->size());
  }
  QRect panel = rect();
  panel.moveCenter(area.center());
  move(panel.topLeft());
}

void BusyPanel::ShowMsg(const QString& text) {
  labmsg->setText(lang::LanguageService::ToDisplayText(text));
  // The text is always updated. A hidden window that is not already holding only keeps the new
  // text.
  if (!holding_ && !window()->isVisible()) return;
  holding_ = true;
  placeOverWorkArea();
  show();
  raise();
  // Disabling the work area moves the focus out of it; it comes back when the panel goes.
  QWidget* focus = QApplication::focusWidget();
  const auto inside = [focus](QWidget* area) { return area && focus && (focus == area || area->isAncestorOf(focus)); };
  // Only the first ShowMsg of a hold records the focus, so later messages do not overwrite it with
  // a widget that has no focus.
  if (!focus_ && (inside(workArea_) || inside(tabStrip_))) focus_ = focus;
  if (workArea_) workArea_->setEnabled(false);
  if (tabStrip_) tabStrip_->setEnabled(false);
  // Input from the window system stays queued; posted input is swallowed.
  RunRounds(QEventLoop::ExcludeUserInputEvents);
}

void BusyPanel::HideMsg() {
  if (!holding_) return;
  holding_ = false;
  hide();
  // With AllEvents, input queued during the busy time is fetched now. The hold swallows it before
  // the areas are enabled again.
  RunRounds(QEventLoop::AllEvents);
  if (workArea_) workArea_->setEnabled(true);
  if (tabStrip_) tabStrip_->setEnabled(true);
  // The focus returns only to a widget that is still visible and enabled.
  if (focus_ && focus_->isVisible() && focus_->isEnabled()) focus_->setFocus(Qt::OtherFocusReason);
  focus_ = nullptr;
}

}  // namespace cantivo::busy
