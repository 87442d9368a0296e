#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace cantivo::shell::testing {

// One event of the left button at a time (ms) of its own, delivered as the application delivers it.
inline void sendLeftButton(QWidget* widget, QEvent::Type type, QPoint pos, quint64 time,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton, held, modifiers);
  event.setTimestamp(time);
  QApplication::sendEvent(widget, &event);
}

// A time after every mouse event QTest has sent, and far enough from them to begin no double click.
inline quint64 nextMouseTime() {
  QTest::lastMouseTimestamp += 1000;
  return quint64(QTest::lastMouseTimestamp);
}

// A double click on the canvas as the application delivers one to the widget under the pointer:
// press, release, then the second press as the double click itself, release.
inline void doubleClickCanvas(QWidget* canvas, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const quint64 t = nextMouseTime();
  sendLeftButton(canvas, QEvent::MouseButtonPress, pos, t, modifiers);
  sendLeftButton(canvas, QEvent::MouseButtonRelease, pos, t + 1, modifiers);
  sendLeftButton(canvas, QEvent::MouseButtonDblClick, pos, t + 2, modifiers);
  sendLeftButton(canvas, QEvent::MouseButtonRelease, pos, t + 3, modifiers);
  QTest::lastMouseTimestamp += 1000;
}

}  // namespace cantivo::shell::testing
