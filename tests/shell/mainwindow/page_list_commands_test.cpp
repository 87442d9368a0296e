/*
 * Checks the page list and its three page buttons on a document with three pages. Choosing a row
 * shows that page, and showing a page by other means moves the row. Buttons imgnote26 and
 * imgnote27 add an empty page after or before the current one, and imgnote25 deletes it. Records
 * on later pages move along with each change, and each change is one undo step. The gate, the
 * document lock and the last remaining page each stop these changes without marking the document
 * modified.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/window_fixture.h"
#include "shell/mainwindow/page_list_commands.h"
#include "shell/mainwindow/message_box_capture.h"

namespace cantivo::shell {
namespace {

class PageListCommandsTest : public testing::ThreePageWindowTest {
 protected:
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    // Stops here after a failed fixture setup, so the list lookup never runs on a window that is
    // not there.
    if (HasFatalFailure()) return;
    list_ = pageListWidget(*window_);
    ASSERT_NE(list_, nullptr);
  }
  // Record count by page, bar-count records left out.
  std::map<int, int> recordsByPage() {
    std::map<int, int> out;
    db::Recordset mem(*window_->workingCopy(), document::memTable(), db::Query());
    for (; !mem.eof(); mem.moveNext()) {
      // Rows marked "BC" in bak are the bar-count records, left out so only page content is
      // counted.
      if (mem.value("bak").toText() == "BC") continue;
      ++out[int(mem.value("p").toInt())];
    }
    return out;
  }
  void click(int imgnote) {
    auto* button = window_->findChild<QToolButton*>(QStringLiteral("imgnote%1").arg(imgnote));
    ASSERT_NE(button, nullptr);
    // Asserted first, so a disabled button fails the test instead of quietly doing nothing.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  int current() const { return window_->pageList().CurrentPage(); }
  bool modified() { return window_->documents().current().DocModified; }

  QListWidget* list_ = nullptr;
};

TEST_F(PageListCommandsTest, TheListShowsEveryPageAndChoosingOneShowsIt) {
  ASSERT_EQ(list_->count(), 3);
  EXPECT_EQ(list_->item(2)->text(), "Page 3");
  EXPECT_EQ(list_->currentRow(), 0);
  list_->setCurrentRow(2);
  EXPECT_EQ(current(), 2);
  EXPECT_TRUE(window_->statusText()->text().endsWith("Page 3"));
  // A page shown by other means moves the list with it.
  window_->showPage(1);
  EXPECT_EQ(list_->currentRow(), 1);
}

TEST_F(PageListCommandsTest, AnUnsavedEditCancelledAtTheGateKeepsThePage) {
  // Opens the editor at twips (9000, 15000) on page 0, and the typing below leaves unsaved text.
  window_->editing().openRecordAt(QPointF(9000, 15000));
  ASSERT_TRUE(window_->editing().session().visible);
  QTest::keyClicks(&window_->editing().TxtTemp(), "1 2");
  window_->editing().setGateQuestion([] { return GateAnswer::kCancel; });
  list_->setCurrentRow(1);
  EXPECT_EQ(current(), 0);
  // The cancelled change also moves the list's row back to page 0.
  EXPECT_EQ(list_->currentRow(), 0);
  EXPECT_TRUE(window_->editing().session().visible);
  // Nor is a page added or deleted past it.
  window_->commands().trigger(QStringLiteral("imgnote26"));
  EXPECT_EQ(list_->count(), 3);
  EXPECT_FALSE(modified());
}

TEST_F(PageListCommandsTest, PagesAreAddedBeforeAndAfterAndDeletedWithOneUndoStepEach) {
  const std::map<int, int> start = recordsByPage();
  ASSERT_EQ(start.size(), 3u);

  // After page 1: the new empty page 2 is shown, page 2's records are on page 3.
  list_->setCurrentRow(1);
  // Page rows are 0, 1 and 2: adding after row 1 puts the empty page at 2 and moves page 2's
  // records to 3.
  click(26);
  EXPECT_EQ(list_->count(), 4);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(list_->currentRow(), 2);
  std::map<int, int> now = recordsByPage();
  EXPECT_EQ(now.count(2), 0u);
  EXPECT_EQ(now[3], start.at(2));
  EXPECT_TRUE(modified());
  const int undo = window_->documents().current().undo.UndoPosition;

  // Before page 0: the shown page is the new empty one, everything moves on.
  list_->setCurrentRow(0);
  // Adding before row 0 moves every page up by one: the old pages 0 and 2 become 1 and 4, and the
  // empty page from the last step becomes 3.
  click(27);
  EXPECT_EQ(list_->count(), 5);
  EXPECT_EQ(current(), 0);
  now = recordsByPage();
  EXPECT_EQ(now.count(0), 0u);
  EXPECT_EQ(now[1], start.at(0));
  EXPECT_EQ(now[4], start.at(2));
  EXPECT_EQ(window_->documents().current().undo.UndoPosition, undo + 1);

  // Deleting page 1 (the fixture's first page) closes the gap: its second page is shown there.
  list_->setCurrentRow(1);
  // Row 1 now holds the fixture's first page; deleting it leaves empty 0, old page 1 at 1, empty 2
  // and old page 2 at 3.
  click(25);
  EXPECT_EQ(list_->count(), 4);
  EXPECT_EQ(current(), 1);
  now = recordsByPage();
  EXPECT_EQ(now.count(0), 0u);
  EXPECT_EQ(now[1], start.at(1));
  EXPECT_EQ(now.count(2), 0u);
  EXPECT_EQ(now[3], start.at(2));

  // Deleting the last page shows the one before it.
  list_->setCurrentRow(3);
  click(25);
  EXPECT_EQ(list_->count(), 3);
  EXPECT_EQ(current(), 2);
  // No message was shown for any of these additions or deletions.
  EXPECT_TRUE(messages_.isEmpty());

  // Undo brings the deleted page back.
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnudeitundo")));
  // Undo restores the last deleted page, old page 2, with its records on page 3.
  EXPECT_EQ(recordsByPage()[3], start.at(2));
  EXPECT_EQ(list_->count(), 4);
}

TEST_F(PageListCommandsTest, TheOnlyPageIsNotDeletedAndTheDocumentStaysUnchanged) {
  list_->setCurrentRow(0);
  click(25);
  // Two deletes leave a single page, and the check that follows confirms the undo position has
  // moved.
  click(25);
  ASSERT_EQ(list_->count(), 1);
  ASSERT_TRUE(window_->documents().current().undo.UndoPosition > 0);
  // Cleared by hand so the refused delete can be seen to leave the document unmodified.
  window_->documents().current().DocModified = false;
  const int undo = window_->documents().current().undo.UndoPosition;
  // The message dialog with "Msg_OprTips" over the text.
  window_->setMessageSink({});
  testing::ShownMessageDialog shown;
  QTimer answer;
  testing::answerMessageDialogs(answer, shown);
  // The click blocks while the modal dialog is open, so a timer answers it every 20 ms.
  answer.start(20);
  click(25);
  answer.stop();
  EXPECT_EQ(shown.title, lang_.GetLangText("Msg_OprTips"));
  EXPECT_EQ(shown.text, lang_.GetLangText("Err_PageRemoveError"));
  EXPECT_EQ(list_->count(), 1);
  EXPECT_EQ(recordsByPage().size(), 1u);
  EXPECT_FALSE(modified());
  // The refusal adds no undo step.
  EXPECT_EQ(window_->documents().current().undo.UndoPosition, undo);
}

TEST_F(PageListCommandsTest, PageButtonsAreOffWhileTheDocumentIsLocked) {
  window_->editing().context().DocEditable = false;
  // Refreshing the commands applies the lock to the buttons' enabled state.
  window_->commands().refresh();
  for (int i : {25, 26, 27}) {
    auto* button = window_->findChild<QToolButton*>(QStringLiteral("imgnote%1").arg(i));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << i;
    // A trigger by name is refused as well, not just the button.
    EXPECT_FALSE(window_->commands().trigger(QStringLiteral("imgnote%1").arg(i))) << i;
  }
  EXPECT_EQ(list_->count(), 3);
  // Pages can still be looked at.
  list_->setCurrentRow(2);
  EXPECT_EQ(current(), 2);
}

}  // namespace
}  // namespace cantivo::shell
