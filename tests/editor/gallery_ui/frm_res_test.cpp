/*
 * Tests frmres, the picture gallery dialog, and the gallery listing helpers it relies on. The
 * fixture builds a gallery inside a temporary home folder: a root picture and a non-picture, a
 * Birds category holding a valid, a mislabelled and a damaged file, and an empty category named by
 * a language key. The dialog's question, message and file chooser are replaced by hooks that write
 * into the fixture, so tests read asked_, messages_ and added_ instead of real dialogs.
 */
#include "editor/gallery_ui/frm_res.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/lang/language_service.h"
#include "editor/gallery/picture_gallery.h"

namespace cantivo::editor {
namespace {

// The ASSERT here only ends this helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Writes a plain 8 by 6 BMP of one colour, so the preview can be checked by a single pixel.
void writePicture(const QString& path, QColor colour) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP"));
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  // An unreadable file gives empty bytes, not an error.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList rows(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

class FrmResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    // galleryFolder resolves to the home's wmf folder, which is why the categories are made under
    // wmf and then written to through gallery_.
    gallery_ = galleryFolder(home_.path());
    QDir dir(home_.path());
    ASSERT_TRUE(dir.mkpath("wmf/Birds"));
    ASSERT_TRUE(dir.mkpath("wmf/Sym_Flowers"));
    // Writes a small GIF at the gallery root.
    writeBytes(gallery_ + "/star.gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
    writeBytes(gallery_ + "/notes.txt", "not a picture");
    writePicture(gallery_ + "/Birds/owl.wmf", Qt::red);  // listed by name, whatever it holds
    writePicture(gallery_ + "/Birds/Robin.BMP", Qt::green);
    writeBytes(gallery_ + "/Birds/broken.jpg", "damaged");
    lang_.LoadItems({"Cap_General=General", "Sym_Flowers=Flowers", "Err_FileOpened=Cannot write: "});
  }
  std::unique_ptr<frmres> make() {
    // Each chosen picture reaches the callback as its stored name and is collected in added_.
    auto d = std::make_unique<frmres>(lang_, gallery_, [this](const QString& s) { added_ << s; });
    d->setQuestion([this](const QString& key) {
      asked_ << key;
      return answer_;
    });
    d->setMessage([this](const QString& text) { messages_ << text; });
    // The chooser ignores its arguments and returns chosen_; an empty chosen_ stands for a
    // cancelled choice.
    d->setChooseFile([this](const QString&, const QString&) { return chosen_; });
    d->show();
    return d;
  }
  void pick(frmres& d, const QString& name) {
    const auto found = d.File1->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    d.File1->setCurrentItem(found.first());
  }

  QTemporaryDir home_;
  QString gallery_;
  lang::LanguageService lang_;
  QStringList added_, asked_, messages_;
  QString chosen_;
  bool answer_ = true;
};

TEST_F(FrmResTest, CategoriesAndTheStoredNamesPassedOn) {
  auto d = make();
  // The root shows as General, followed by each category folder; Sym_Flowers takes its language
  // text, while Birds, having none, shows its own name.
  ASSERT_EQ(d->Combo1->count(), 3);
  EXPECT_EQ(d->Combo1->itemText(0), "General");
  EXPECT_EQ(d->Combo1->itemText(1), "Birds");  // no language text: the name itself
  EXPECT_EQ(d->Combo1->itemText(2), "Flowers");
  // notes.txt is left out, so the root lists star.gif only.
  EXPECT_EQ(rows(*d->File1), QStringList{"star.gif"});
  pick(*d, "star.gif");
  QTest::mouseClick(d->Command2, Qt::LeftButton);
  d->Combo1->setCurrentIndex(1);
  // Pictures are listed by extension, whatever the letter case or content, and sorted without
  // regard to case.
  EXPECT_EQ(rows(*d->File1), (QStringList{"broken.jpg", "owl.wmf", "Robin.BMP"}));
  pick(*d, "owl.wmf");
  QTest::mouseClick(d->Command2, Qt::LeftButton);
  // A root picture is stored by its name alone, a category picture as category, backslash, name.
  EXPECT_EQ(added_, (QStringList{"star.gif", "Birds\\owl.wmf"}));
}

TEST_F(FrmResTest, NothingChosenAddsNothing) {
  auto d = make();
  d->File1->setCurrentRow(-1);
  QTest::mouseClick(d->Command2, Qt::LeftButton);
  EXPECT_TRUE(added_.isEmpty());
}

TEST_F(FrmResTest, DamagedPictureKeepsPreviewAndList) {
  auto d = make();
  d->Combo1->setCurrentIndex(1);
  pick(*d, "Robin.BMP");
  // The valid BMP shows green at its corner.
  ASSERT_FALSE(d->Image1->pixmap().isNull());
  const QImage before = d->Image1->pixmap().toImage();
  EXPECT_EQ(before.pixelColor(0, 0), QColor(Qt::green));
  pick(*d, "broken.jpg");
  // A file that will not load leaves the previous preview, the category and the list as they were,
  // and raises no message.
  EXPECT_EQ(d->Image1->pixmap().toImage(), before);
  EXPECT_EQ(d->Combo1->currentIndex(), 1);
  EXPECT_EQ(rows(*d->File1), (QStringList{"broken.jpg", "owl.wmf", "Robin.BMP"}));
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FrmResTest, NamesTheStoredFormCannotCarryAndLinksOutAreNotListed) {
  QTemporaryDir outside;
  writePicture(outside.path() + "/secret.bmp", Qt::blue);
  // QFile::link makes symbolic links: one to a folder and one to a file outside the gallery, and
  // one to a folder inside it.
  ASSERT_TRUE(QFile::link(outside.path(), gallery_ + "/Away"));
  ASSERT_TRUE(QFile::link(outside.path() + "/secret.bmp", gallery_ + "/leak.bmp"));
  ASSERT_TRUE(QFile::link(gallery_ + "/Birds", gallery_ + "/Inside"));
  ASSERT_TRUE(QDir(gallery_).mkdir("Back\\slash"));
  writePicture(gallery_ + "/odd\\name.bmp", Qt::blue);
  // Links that leave the gallery and names holding a backslash are skipped, since the stored form
  // uses backslash as its separator; Inside stays because it points within.
  EXPECT_EQ(galleryCategories(gallery_), (QStringList{"Birds", "Inside", "Sym_Flowers"}));
  // leak.bmp at the root links to a file outside, so only star.gif remains.
  EXPECT_EQ(galleryPictures(gallery_, QString()), QStringList{"star.gif"});
}

TEST_F(FrmResTest, LoadPicCopiesAndAsksBeforeReplacing) {
  QTemporaryDir source;
  chosen_ = source.path() + "/owl.wmf";
  writeBytes(chosen_, "new owl");
  auto d = make();
  d->Combo1->setCurrentIndex(1);
  const QString target = gallery_ + "/Birds/owl.wmf";
  const QByteArray old = readBytes(target);

  answer_ = false;
  // Replacing owl.wmf needs a yes to Msg_OverwriteFiles; with a no, the old bytes stay.
  d->mnufileload_Click();
  EXPECT_EQ(asked_, QStringList{"Msg_OverwriteFiles"});
  EXPECT_EQ(readBytes(target), old);

  answer_ = true;
  d->mnufileload_Click();
  EXPECT_EQ(readBytes(target), "new owl");
  EXPECT_TRUE(messages_.isEmpty());

  chosen_ = source.path() + "/wren.gif";
  writeBytes(chosen_, "wren");
  // A new name is copied without a question and appears in the list at once.
  d->mnufileload_Click();
  EXPECT_EQ(asked_.size(), 2) << "a new name is not asked about";
  EXPECT_TRUE(rows(*d->File1).contains("wren.gif"));
  // No file with .tmp in its name is left in the category after the copies.
  EXPECT_TRUE(QDir(gallery_ + "/Birds").entryList(QDir::Files | QDir::Hidden).filter(".tmp").isEmpty());
}

TEST_F(FrmResTest, LoadPicOntoItselfAndOntoAFolder) {
  auto d = make();
  d->Combo1->setCurrentIndex(1);
  chosen_ = gallery_ + "/Birds/Robin.BMP";
  const QByteArray old = readBytes(chosen_);
  // Loading a file onto itself asks nothing, changes nothing and raises no message.
  d->mnufileload_Click();
  EXPECT_TRUE(asked_.isEmpty());
  EXPECT_EQ(readBytes(chosen_), old);
  EXPECT_TRUE(messages_.isEmpty());

  QTemporaryDir source;
  // A folder named like the target makes the write fail, which raises Err_FileOpened's text with
  // the target name appended.
  ASSERT_TRUE(QDir(gallery_ + "/Birds").mkdir("heron.bmp"));
  chosen_ = source.path() + "/heron.bmp";
  writeBytes(chosen_, "heron");
  d->mnufileload_Click();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith("Cannot write: "));
  EXPECT_TRUE(messages_[0].endsWith("heron.bmp"));
  EXPECT_TRUE(QFileInfo(gallery_ + "/Birds/heron.bmp").isDir());

  chosen_.clear();  // cancelled
  // An empty chosen path adds no new message.
  d->mnufileload_Click();
  EXPECT_EQ(messages_.size(), 1);
}

// Receives file URLs in place of the desktop, so the test can read them.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST_F(FrmResTest, OpenDirHandsTheFolderToTheDesktop) {
  UrlCatcher catcher;
  // Unsetting before the assertions keeps a failed check from leaving the handler in place for
  // other tests.
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  auto d = make();
  d->mnufiledir->trigger();
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(catcher.urls.size(), 1);
  // The Open Dir action hands over the gallery folder as a local file URL.
  EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(gallery_));
}

}  // namespace
}  // namespace cantivo::editor

#include "frm_res_test.moc"
