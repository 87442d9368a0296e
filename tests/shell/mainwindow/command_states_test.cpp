/*
 * Checks that commands are enabled or disabled as the editor, the selection and the clipboard
 * change, while no menu is open. Each state is read from the action's isEnabled and from toolbar
 * buttons looked up by index. Each test starts from the three-page window fixture with the window
 * active. It then drives the editor, the selection or the copy button and reads the states
 * straight after.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/window_fixture.h"
#include "shell/mainwindow/main_toolbar.h"

namespace cantivo::shell {
namespace {

// The enabled states of commands follow what happens on the page without a menu being opened,
// so their keys and toolbar buttons work at once.
class CommandStatesTest : public testing::ThreePageWindowTest {
 protected:
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    // A fatal failure in the base setup leaves no usable window, so nothing more runs.
    if (HasFatalFailure()) return;
    window_->activateWindow();
    // The window must be active before keys such as Ctrl+Z are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  bool enabled(const char* id) { return window_->commands().action(QLatin1String(id))->isEnabled(); }

};

TEST_F(CommandStatesTest, UndoComesAliveWithTheEditorAndAfterACommitAndItsKeyUndoes) {
  ASSERT_FALSE(enabled("mnudeitundo"));
  ASSERT_FALSE(window_->toolbar().button(9)->isEnabled());
  // Opening the editor already enables undo, before anything is typed.
  window_->editing().openRecordAt(QPointF(9000, 15000));
  EXPECT_TRUE(enabled("mnudeitundo"));
  QTest::keyClicks(&window_->editing().TxtTemp(), "1 2 3");
  window_->editing().commit();
  EXPECT_FALSE(window_->editing().session().visible);
  EXPECT_TRUE(enabled("mnudeitundo"));
  EXPECT_TRUE(window_->toolbar().button(9)->isEnabled());

  // Counts every row of the records table, with no filter on tag or page.
  const auto records = [this] {
    db::Recordset mem(*window_->workingCopy(), document::memTable(), db::Query());
    int n = 0;
    for (; !mem.eof(); mem.moveNext()) ++n;
    return n;
  };
  const int after = records();
  // Ctrl+Z on the canvas takes away the one record the commit added. After that, redo and toolbar
  // button 14 are on.
  QTest::keyClick(window_->canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(records(), after - 1);
  EXPECT_TRUE(enabled("mnueditredo"));
  EXPECT_TRUE(window_->toolbar().button(14)->isEnabled());
}

TEST_F(CommandStatesTest, RecordCommandsFollowTheSelection) {
  ASSERT_FALSE(enabled("mnupop2del"));
  // A layer 1 record of page 0 is the one selected.
  db::Recordset mem(*window_->workingCopy(), document::memTable(),
                    db::Query().where("p", db::Op::kEq, 0).where("t", db::Op::kEq, 1));
  ASSERT_FALSE(mem.eof());
  window_->editing().selection().ToggleSelRec(mem.value("bh").toInt(), mem.value("x").toDouble(),
                                             mem.value("y").toDouble(), mem.value("w").toDouble(),
                                             mem.value("h").toDouble(), 0);
  // printdata is called after each selection change, before the states are read.
  window_->editing().printdata();
  EXPECT_TRUE(enabled("mnupop2del"));
  EXPECT_TRUE(enabled("mnueditdel"));
  EXPECT_TRUE(enabled("mnupop2BianJi"));
  window_->editing().selection().ClearSel();
  window_->editing().printdata();
  EXPECT_FALSE(enabled("mnupop2BianJi"));
}

TEST_F(CommandStatesTest, CopyNeedsASelectionAndPasteSomethingCopied) {
  QGuiApplication::clipboard()->clear();
  window_->commands().refresh();
  EXPECT_FALSE(enabled("mnueditcopy"));
  EXPECT_FALSE(enabled("mnueditvoicecopy"));
  EXPECT_FALSE(enabled("mnueditpaste"));
  EXPECT_FALSE(window_->toolbar().button(21)->isEnabled());
  EXPECT_FALSE(window_->toolbar().button(22)->isEnabled());

  db::Recordset mem(*window_->workingCopy(), document::memTable(),
                    db::Query().where("p", db::Op::kEq, 0).where("t", db::Op::kEq, 1));
  ASSERT_FALSE(mem.eof());
  window_->editing().selection().ToggleSelRec(mem.value("bh").toInt(), mem.value("x").toDouble(),
                                             mem.value("y").toDouble(), mem.value("w").toDouble(),
                                             mem.value("h").toDouble(), 0);
  window_->editing().printdata();
  EXPECT_TRUE(enabled("mnueditcopy"));
  EXPECT_TRUE(enabled("mnueditvoicecopy"));
  EXPECT_FALSE(enabled("mnueditpaste"));
  // Toolbar button 21 copies the selection; one copied record is enough to enable paste and button
  // 22.
  window_->toolbar().imgToolCmdMouseUp(21);
  EXPECT_TRUE(enabled("mnueditpaste"));
  EXPECT_TRUE(window_->toolbar().button(22)->isEnabled());

  // The open editor copies and pastes its own text.
  window_->editing().selection().ClearSel();
  QGuiApplication::clipboard()->clear();
  // With no selection and an empty system clipboard, the open editor alone turns copy and paste
  // on.
  window_->editing().openRecordAt(QPointF(9000, 15000));
  EXPECT_TRUE(enabled("mnueditcopy"));
  EXPECT_TRUE(enabled("mnueditpaste"));
}

}  // namespace
}  // namespace cantivo::shell
