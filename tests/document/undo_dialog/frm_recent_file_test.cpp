/*
 * Tests the snapshot history dialog, which is built from a SnapshotHistory and a LanguageService.
 * The dialog lists the snapshots newest first, re-sorts when either sort button is clicked, and
 * emits snapshotChosen with the file name of the clicked entry. A global gtest environment creates
 * the one QApplication before any test runs, because widgets cannot exist without it, and deletes
 * it after the last test. historyDialogPosition is checked on its own, as a pure function of the
 * work area and the dialog size.
 */
#include "document/undo_dialog/frm_recent_file.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

class QtApp : public ::testing::Environment {
 public:
  void SetUp() override {
    // argc and argv are static because QApplication keeps references to them for its whole life,
    // and locals would dangle once SetUp returns.
    static int argc = 1;
    static char name[] = "undo_dialog_test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};
// Registering during static initialisation makes gtest call SetUp before the first test and
// TearDown after the last; the pointer is kept only so that the call runs.
[[maybe_unused]] ::testing::Environment* const kApp =
    ::testing::AddGlobalTestEnvironment(new QtApp);

// Timestamps differ only by minute, so the order by time follows the minute: t0_1 (9) is newest,
// then t0_0 (3), then t1_0 (1).
QDateTime at(int minute) { return QDateTime(QDate(2026, 12, 1), QTime(9, minute), Qt::UTC); }

// Passes each row's text through fileNameOf, so the checks compare bare names and do not depend on
// the rest of a row's text.
QStringList shown(const QListWidget& list) {
  QStringList names;
  for (int i = 0; i < list.count(); ++i) names << SnapshotHistory::fileNameOf(list.item(i)->text());
  return names;
}

class HistoryDialogTest : public ::testing::Test {
 protected:
  HistoryDialogTest() {
    // Supplies the three keys that the dialog reads for its title and its sort buttons; the title
    // check expects the HistoryRecord value.
    lang.LoadItems({"HistoryRecord=History", "SortByName=By name", "SortByTime=By time"});
  }
  lang::LanguageService lang;
  SnapshotHistory history = SnapshotHistory::fromEntries(
      {{"t0_0.udo", at(3)}, {"t0_1.udo", at(9)}, {"t1_0.udo", at(1)}});
};

// By time the order is t0_1, t0_0, t1_0; by name it is alphabetical; switching back brings the
// newest, t0_1, to the front again.
TEST_F(HistoryDialogTest, OpensByTimeNewestFirstAndSwitchesToNames) {
  frmrecentfile dialog(history, lang);
  EXPECT_EQ(dialog.windowTitle(), "History");
  EXPECT_TRUE(dialog.SortByTime->isChecked());
  EXPECT_EQ(shown(*dialog.lstHistory), (QStringList{"t0_1.udo", "t0_0.udo", "t1_0.udo"}));
  dialog.SortByName->click();
  EXPECT_EQ(shown(*dialog.lstHistory), (QStringList{"t0_0.udo", "t0_1.udo", "t1_0.udo"}));
  dialog.SortByTime->click();
  EXPECT_EQ(shown(*dialog.lstHistory).front(), "t0_1.udo");
}

TEST_F(HistoryDialogTest, ClickingAnEntryChoosesItsFile) {
  frmrecentfile dialog(history, lang);
  dialog.show();
  QSignalSpy chosen(&dialog, &frmrecentfile::snapshotChosen);
  // The third row in time order is the oldest entry, t1_0.udo; the dialog is shown first so the
  // viewport has geometry for visualItemRect.
  QListWidgetItem* item = dialog.lstHistory->item(2);
  QTest::mouseClick(dialog.lstHistory->viewport(), Qt::LeftButton, {},
                    dialog.lstHistory->visualItemRect(item).center());
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.front().front().toString(), "t1_0.udo");
}

TEST(HistoryDialogPositionTest, RightEdgeOnTheWorkAreaAndBelowItsTop) {
  // x = 100 + 1800 - 360 = 1540, which puts the dialog's right edge on the work area's right edge;
  // y is a fixed 66 below the work area's top, giving 106.
  const QPoint p = historyDialogPosition(QRect(100, 40, 1800, 1000), QSize(360, 340));
  EXPECT_EQ(p, QPoint(100 + 1800 - 360, 40 + 66));
}

}  // namespace
}  // namespace cantivo::document
