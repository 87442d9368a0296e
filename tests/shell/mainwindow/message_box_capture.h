#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "widgets/dialogs/frm_show_msg.h"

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

// What the message dialog showed, and whether another dialog opened instead.
struct ShownMessageDialog {
  QString title;
  QString text;
  bool otherDialog = false;
};

// Each time timer fires, the message dialog over the window is noted in shown and closed with OK;
// any other dialog is noted and rejected.
inline void answerMessageDialogs(QTimer& timer, ShownMessageDialog& shown) {
  QObject::connect(&timer, &QTimer::timeout, [&shown] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<dialogs::frmshowmsg*>(modal)) {
      shown.title = box->windowTitle();
      shown.text = box->Text1->toPlainText();
      box->cmdOK->click();
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      shown.otherDialog = true;
      other->reject();
    }
  });
}

}  // namespace cantivo::shell::testing
