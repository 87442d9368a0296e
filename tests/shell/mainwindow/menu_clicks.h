#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "shell/mainwindow/frm_main.h"
#include "support/hang_guard.h"

namespace cantivo::shell::testing {

// An item of a menu of the menu bar chosen with the mouse: the menu opened from the bar, the
// item clicked in it. A modal dialog the item opens runs inside the click.
inline void clickMenuItem(frmmain& window, const char* menuId, const char* commandId) {
  QMenuBar* bar = window.menuBar();
  QMenu* menu = window.commands().menu(QLatin1String(menuId));
  QAction* item = window.commands().action(QLatin1String(commandId));
  ASSERT_NE(menu, nullptr) << menuId;
  ASSERT_NE(item, nullptr) << commandId;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kHangGuardMs)) << menuId;
  ASSERT_TRUE(item->isVisible()) << commandId;
  ASSERT_TRUE(item->isEnabled()) << commandId;
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
  ASSERT_FALSE(menu->isVisible()) << commandId;
}

}  // namespace cantivo::shell::testing
