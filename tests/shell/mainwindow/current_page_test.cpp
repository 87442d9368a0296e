// The page the window shows is the page every command acts on: the page list's entry, the status
// bar, a tab's kept page, page insertion, undo and Save As as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "document/properties_ui/frm_picsiz.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/recordset.h"
#include "shell/mainlayout/twips.h"
#include "shell/mainlayout/zoom.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/page_list_commands.h"
#include "shell/mainwindow/window_fixture.h"
#include "document/tabstrip/tab_strip.h"

namespace cantivo::shell {
namespace {

constexpr int kPngFilter = 5;  // Save As's "PNG" type

// Two tabs: a four-page document (the three-page fixture and a text record on page 4), then an
// untitled one; the four-page one is shown at zoom 1.
class CurrentPageTest : public testing::ProgramFolderWindowTest {
 protected:
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    showWindow([this](const QString&, const QString& text) { messages_ << text; });
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    FileDialogs dialogs;
    dialogs.save = [this](const QString&, const QStringList&, int* filter, const QString&) {
      *filter = kPngFilter;
      return savePath_;
    };
    dialogs.open = [](const QString&, const QStringList&) { return QString(); };
    setFileDialogs(*window_, dialogs);
    window_->setZoomFactor({1, 1});
    path_ = dir_.filePath("four.cvd");
    makeFourPageDocument(path_);
    ASSERT_TRUE(window_->openDocumentPath(path_));
    ASSERT_TRUE(window_->openUntitled());
    clickTab(0);
    ASSERT_EQ(window_->pageCount(), 4);
    list_ = pageListWidget(*window_);
    ASSERT_NE(list_, nullptr);
  }

  void makeFourPageDocument(const QString& path) {
    db::Database db = render::output::testing::makeThreePageDocument(path, home_);
    db::Recordset mem(db, document::memTable());
    testing::addRecord(mem, {.page = 3, .layer = 0, .y = 4000, .w = 8000, .h = 1400,
                             .text = "Fourth page", .size = 28});
  }

  void clickTab(int tab) {
    QTest::mouseClick(window_->tabStrip()->labTab(tab), Qt::LeftButton);
    QApplication::processEvents();
  }
  void clickPageEntry(int page) {
    QListWidgetItem* item = list_->item(page);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, list_->visualItemRect(item).center());
  }
  // Page 4 chosen in the list, then away to the untitled tab and back: page 4 shows again.
  void onPageFourAfterATabRoundTrip() {
    clickPageEntry(3);
    ASSERT_EQ(window_->pageIndex(), 3);
    clickTab(1);
    clickTab(0);
    ASSERT_EQ(window_->CurrentPage(), 3);
  }

  // The page drawn by the page tool from a copy of the working copy as it stands.
  QImage toolPage(int page) {
    const QString copy = dir_.filePath(QStringLiteral("copy%1.cvd").arg(++copies_));
    if (!QFile::copy(window_->documents().WorkingCopyPath(), copy)) return {};
    const QString png = copy + ".png";
    QProcess tool;
    tool.start(QStringLiteral(CANTIVO_RENDER_PAGE_TOOL), {copy, QString::number(page), "1", png});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  // The page shown, the list's entry, the status bar and the page Save As writes are page.
  void expectShows(int page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(window_->pageIndex(), page);
    EXPECT_EQ(window_->CurrentPage(), page);
    EXPECT_EQ(list_->currentRow(), page);
    EXPECT_TRUE(window_->statusText()->text().endsWith(QStringLiteral("Page %1").arg(page + 1)))
        << window_->statusText()->text().toStdString();
    savePath_ = dir_.filePath(QStringLiteral("saved%1.png").arg(++saves_));
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
    const QImage saved = QImage(savePath_).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    const QImage expected = toolPage(page);
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(saved == expected);
  }

  int recordsOn(int page) {
    db::Recordset mem(*window_->workingCopy(), document::memTable(), db::Query().where("p", db::Op::kEq, page));
    int n = 0;
    for (; !mem.eof(); mem.moveNext()) n += mem.value("bak").toText() != "BC";
    return n;
  }

  QString path_;
  QString savePath_;
  QListWidget* list_ = nullptr;
  int saves_ = 0;
  int copies_ = 0;
};

TEST_F(CurrentPageTest, ATabKeepsItsPageOverEveryRoundTrip) {
  onPageFourAfterATabRoundTrip();
  clickTab(1);
  EXPECT_EQ(window_->CurrentPage(), 0);
  clickTab(0);
  expectShows(3);
}

TEST_F(CurrentPageTest, APageAddedBeforeTheShownPageIsShown) {
  onPageFourAfterATabRoundTrip();
  const int fourth = recordsOn(3);
  ASSERT_GT(fourth, 0);
  auto* before = window_->findChild<QToolButton*>(QStringLiteral("imgnote27"));
  ASSERT_NE(before, nullptr);
  QTest::mouseClick(before, Qt::LeftButton);
  ASSERT_EQ(window_->pageCount(), 5);
  EXPECT_EQ(recordsOn(3), 0);
  EXPECT_EQ(recordsOn(4), fourth);
  expectShows(3);
}

TEST_F(CurrentPageTest, UndoOfARecordTypedOnThePageKeepsThePage) {
  onPageFourAfterATabRoundTrip();
  const int fourth = recordsOn(3);
  // An empty place of page 4, well below its text.
  testing::doubleClickCanvas(window_->canvas(), QPoint(300, 700));
  auto& box = window_->editing().TxtTemp();
  ASSERT_TRUE(box.isVisible());
  QTest::keyClicks(&box, "1 2 3");
  QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(recordsOn(3), fourth + 1);
  QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(recordsOn(3), fourth);
  expectShows(3);
}

TEST_F(CurrentPageTest, SaveAsAPictureWritesThePageShown) {
  onPageFourAfterATabRoundTrip();
  expectShows(3);
}

TEST_F(CurrentPageTest, ADocumentOpenedWhileAnotherShowsALaterPageShowsItsFirst) {
  clickPageEntry(2);
  ASSERT_EQ(window_->pageIndex(), 2);
  const QString other = dir_.filePath("other.cvd");
  makeFourPageDocument(other);
  ASSERT_TRUE(window_->openDocumentPath(other));
  expectShows(0);
  // An open stores no page for the tab it leaves: back there by a click, the index carries over.
  clickTab(0);
  expectShows(0);
}

TEST_F(CurrentPageTest, ZoomAutoFitsThePaperThePropertiesDialogChose) {
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<document::frmpicsiz*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->setNotifier([d](QWidget*, const QString& key) {
      ADD_FAILURE() << key.toStdString();
      d->reject();
    });
    d->txtname->setText("Four");
    d->txtcopyright->setText("Words: A");
    d->txtwidth->setText("297");
    d->txtheight->setText("420");
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
  });
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptpre")));
  ASSERT_FLOAT_EQ(window_->settings().PageWidth, 16840);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("imgToolCmd(34)")));
  const double available = pixelsToTwips(window_->deskTop()->width()) -
                           pixelsToTwips(window_->panel(Panel::kLeftBox)->width()) -
                           pixelsToTwips(window_->panel(Panel::kToolBox)->width());
  EXPECT_DOUBLE_EQ(window_->zoomFactor().x, fitWidthFactor(available, 16840, 1));
  EXPECT_EQ(window_->canvas()->width(), twipsToPixels(16840 * window_->zoomFactor().x));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace cantivo::shell
