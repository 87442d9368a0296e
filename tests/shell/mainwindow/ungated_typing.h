#pragma once

#include <gtest/gtest.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstring>

#include "shell/mainwindow/page_editing.h"

namespace cantivo::shell::testing {

// Typing in the inline editor emptied, or met by a page draw, without the gate being asked
// fails the test that did it; every other message goes on to the handler before.
class UngatedTypingTripwire : public ::testing::Environment {
 public:
  void SetUp() override { before() = qInstallMessageHandler(&UngatedTypingTripwire::handle); }
  void TearDown() override { qInstallMessageHandler(before()); }

 private:
  static QtMessageHandler& before() {
    static QtMessageHandler handler = nullptr;
    return handler;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::strcmp(context.category, kUngatedTypingCategory) == 0) {
      ADD_FAILURE() << text.toStdString();
      return;
    }
    if (before()) before()(type, context, text);
  }
};

}  // namespace cantivo::shell::testing
