#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

namespace cantivo::shell::testing {

// What a message box showed.
struct ShownMessageBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the message box that opens next into shown and accepts it; fails the test when the next
// modal widget is no message box.
inline void captureNextMessageBox(ShownMessageBox& shown) {
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    box->accept();
  });
}

}  // namespace cantivo::shell::testing
