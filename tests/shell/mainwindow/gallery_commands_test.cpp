/*
 * Drives the picture gallery and the shortcut key window through the main window, against a
 * three-page document opened from a freshly seeded program folder. The fixture seeds that folder
 * with one picture category holding one bitmap and opens the document. TearDown destroys the
 * window before the cached fonts are released. pictureLines reads the picture records back from
 * the working copy, so a test can tell which one a command added.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/gallery_ui/frm_res.h"
#include "editor/shortcut_keys_ui/frm_qkey.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "shell/mainwindow/gallery_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

class GalleryCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.filePath("home");
    // The gallery test expects the Birds folder under wmf as the one category next to the unnamed
    // one, with owl.bmp as its only picture.
    QDir().mkpath(home_ + "/wmf/Birds");
    QImage owl(20, 10, QImage::Format_RGB32);
    owl.fill(Qt::darkYellow);
    ASSERT_TRUE(owl.save(home_ + "/wmf/Birds/owl.bmp", "BMP"));
    seedProgramFolder(home_);
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang_.LoadLanguageFile(home_ + "/language.ini");
    window_ = std::make_unique<frmmain>(lang_);
    window_->setMessageSink([](const QString&, const QString&) {});
    window_->show();
    const QString path = dir_.filePath("song.cvd");
    render::output::testing::makeThreePageDocument(path, home_);
    ASSERT_TRUE(window_->openDocumentPath(path));
  }
  void TearDown() override {
    // The window goes first, so nothing it holds is still using the fonts released on the next
    // line.
    window_.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  QStringList pictureLines() {
    QStringList out;
    // Walks every record of the working copy's mem table and keeps, in table order, the datap
    // texts that start with the picture prefix.
    db::Recordset mem(*window_->workingCopy(), document::memTable(), db::Query());
    for (; !mem.eof(); mem.moveNext()) {
      const QString text = QString::fromStdString(mem.value("datap").toText());
      if (text.startsWith(">img")) out << text;
    }
    return out;
  }

  QTemporaryDir dir_;
  QString home_;
  lang::LanguageService lang_;
  std::unique_ptr<frmmain> window_;
};

TEST_F(GalleryCommandsTest, InsertMenuAndButton26OpenTheGallery) {
  QAction* a = window_->commands().action(QStringLiteral("mnuintertpicKu"));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(window_->commands().menu(QStringLiteral("mnuinsert"))->actions().contains(a));
  EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(toolButtonCommand(26), "imgToolCmd(26)");
  EXPECT_TRUE(window_->commands().action(QStringLiteral("imgToolCmd(26)"))->isEnabled());
}

TEST_F(GalleryCommandsTest, APictureOfACategoryBecomesAGalleryPictureRecord) {
  window_->editing().session().Left = 600;
  window_->editing().session().Top = 600;
  const QStringList before = pictureLines();
  bool seen = false;
  // The zero-delay timer fires from the event loop that keeps running while trigger shows the
  // gallery, so the lambda drives the open dialog. The seen flag proves it ran before trigger
  // returned.
  QTimer::singleShot(0, [&] {
    auto* d = window_->findChild<editor::frmres*>();
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->categories(), (QStringList{"", "Birds"}));
    d->Combo1->setCurrentIndex(1);
    d->File1->setCurrentRow(0);
    QTest::mouseClick(d->Command2, Qt::LeftButton);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
  });
  window_->commands().trigger(QStringLiteral("mnuintertpicKu"));
  ASSERT_TRUE(seen);
  QStringList added = pictureLines();
  // removeOne drops one copy for each old line, so a new record whose text matches an old one is
  // still counted once.
  for (const QString& line : before) added.removeOne(line);
  ASSERT_EQ(added.size(), 1);
  EXPECT_TRUE(added[0].startsWith(">img3Birds\\owl.bmp")) << added[0].toStdString();
}

TEST_F(GalleryCommandsTest, TheShortcutWindowEditsTheWindowsTable) {
  // Opens the shortcut key window for command 12; it is not modal, so the call returns while the
  // window stays up.
  showShortcutKeyDialog(*window_, 12, QPoint(30, 30));
  auto* d = window_->findChild<editor::frmQKey*>();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->isModal());
  QTest::keyPress(d->txtkey, Qt::Key_K);
  QTest::keyRelease(d->txtkey, Qt::Key_K);
  // Qt::Key_K has the value 75, so pressing K stores command 12 in that slot of the table.
  EXPECT_EQ(window_->editing().shortcutKeys().entries[75], 12);
  // A second call reuses the open window and retargets it to command 4 instead of opening another.
  showShortcutKeyDialog(*window_, 4, QPoint(30, 30));
  EXPECT_EQ(window_->findChildren<editor::frmQKey*>().size(), 1);
  EXPECT_EQ(d->command(), 4);
}

}  // namespace
}  // namespace cantivo::shell
