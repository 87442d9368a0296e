/*
 * Tests the start dialog `frmOpenrecentFile`, which lists recent files as links and offers a row
 * of images. The pointer hovering an image marks it as the pending choice, which Enter or Space
 * confirms as "CMD<n>". Clicking a link or an image chooses at once. Closing by the frame, or
 * confirming with nothing hovered, leaves the choice empty. Whether the main window is visible
 * decides whether the history and import images are enabled. Each test opens a fresh dialog from
 * `recent` and hovers through real mouse moves.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include "core/lang/language_service.h"
#include "document/recent_ui/frm_open_recent_file.h"

namespace cantivo::document {
namespace {

class StartDialogTest : public ::testing::Test {
 protected:
  // Replacing `dialog` destroys any earlier one, so tests can reopen in a loop. Waiting for
  // exposure makes sure later mouse moves and key clicks are delivered.
  void open(bool mainWindowVisible = true) {
    // Away from the images, wherever an earlier dialog left the pointer.
    QCursor::setPos(0, 0);
    dialog = std::make_unique<frmOpenrecentFile>(recent, mainWindowVisible, lang);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // Processing events lets the enter and hover handlers run before the test asserts on the
  // highlight.
  void hover(int image) {
    QWidget* w = dialog->images[size_t(image)];
    QTest::mouseMove(w, w->rect().center());
    QApplication::processEvents();
  }
  lang::LanguageService lang;
  // The second path has a comma in a folder name and a space in the file name; the link test
  // checks it comes back whole.
  QStringList recent{"/music/songs/Spring.cvd", "/music/a,b/Two parts.cvd"};
  std::unique_ptr<frmOpenrecentFile> dialog;
};

TEST_F(StartDialogTest, LinksShowTheNamesWithoutExtensionAndStopAtTheFirstEmptyEntry) {
  // The empty entry ends the list, so "After the gap" gets no link even though it is not empty.
  recent = QStringList{"/a/Spring.cvd", "", "/a/After the gap.cvd"};
  open();
  EXPECT_EQ(dialog->links[0]->text(), "Spring");
  EXPECT_EQ(dialog->links[0]->toolTip(), "/a/Spring.cvd");
  EXPECT_TRUE(dialog->links[0]->isVisible());
  // Links are drawn as pure blue, underlined text.
  EXPECT_EQ(dialog->links[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(dialog->links[0]->font().underline());
  for (int i = 1; i < frmOpenrecentFile::kLinkCount; ++i) {
    EXPECT_FALSE(dialog->links[size_t(i)]->isVisible()) << i;
  }
}

// A file name that looks like markup is shown as it is, in the link and its tool tip.
TEST_F(StartDialogTest, NamesThatLookLikeMarkupAreShownAsTheyAre) {
  recent = QStringList{"/a/<b>bold & <i>co.cvd"};
  open();
  EXPECT_EQ(dialog->links[0]->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog->links[0]->text(), "<b>bold & <i>co");
  // The tool tip holds the path escaped as HTML, while the link itself uses plain-text format, so
  // neither form turns the name into markup.
  EXPECT_TRUE(dialog->links[0]->toolTip().contains(recent[0].toHtmlEscaped()))
      << qPrintable(dialog->links[0]->toolTip());
}

TEST_F(StartDialogTest, HoverThenEnterChoosesTheImageAndOnlyItHasABorder) {
  open();
  // Only the last hovered image stays highlighted and is the one Enter confirms: image 1 gives
  // "CMD1".
  hover(3);
  hover(1);
  EXPECT_TRUE(dialog->images[1]->highlighted());
  EXPECT_FALSE(dialog->images[3]->highlighted());
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->StartDialogChoice(), "CMD1");
}

TEST_F(StartDialogTest, EnterOrSpaceWithoutHoverCloseWithAnEmptyChoice) {
  // A new dialog per key; with no hover, either key closes it without a choice.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    open();
    QTest::keyClick(dialog.get(), key);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->StartDialogChoice(), "") << key;
  }
}

TEST_F(StartDialogTest, ClickingALinkChoosesItsFullPath) {
  open();
  hover(0);
  // A link click overrides the hovered image 0 and returns the full path.
  QTest::mouseClick(dialog->links[1], Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->StartDialogChoice(), "/music/a,b/Two parts.cvd");
}

TEST_F(StartDialogTest, ClickingAnImageClosesWithIt) {
  open();
  // Hovering before the click makes sure the pointer has entered image 4.
  hover(4);
  QTest::mouseClick(dialog->images[4], Qt::LeftButton);
  EXPECT_EQ(dialog->StartDialogChoice(), "CMD4");
}

TEST_F(StartDialogTest, ClosingByTheFrameForgetsAHoveredChoice) {
  open();
  hover(0);
  // Closing by the frame rejects and drops the image hovered at that moment.
  dialog->close();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(dialog->StartDialogChoice(), "");
}

TEST_F(StartDialogTest, HistoryAndImportWaitForTheMainWindow) {
  // With the main window hidden both images are disabled, and hovering a disabled image and
  // pressing Enter chooses nothing.
  open(false);
  EXPECT_FALSE(dialog->images[frmOpenrecentFile::kHistoryImage]->isEnabled());
  EXPECT_FALSE(dialog->images[frmOpenrecentFile::kImportImage]->isEnabled());
  hover(frmOpenrecentFile::kHistoryImage);
  QTest::keyClick(dialog.get(), Qt::Key_Return);
  EXPECT_EQ(dialog->StartDialogChoice(), "");
  // Reopening with the main window visible enables them again.
  open(true);
  EXPECT_TRUE(dialog->images[frmOpenrecentFile::kHistoryImage]->isEnabled());
}

}  // namespace
}  // namespace cantivo::document
