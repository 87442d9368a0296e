/*
 * Tests how `AddPictureToDB` places a picture record, and how `ImagePictureSize` reads picture
 * dimensions. Gallery pictures are looked up under the folder named by CANTIVO_HOME plus "/wmf",
 * with sizes taken from the fixture's `pictures.sizes` map. Paths that leave that folder are
 * refused with a message. File pictures take a path as given and are refused when it names no
 * readable picture. A placed picture gets a box from the session position, the zoom and the
 * context's picture size in pixels. It takes one undo snapshot and notifies the host; a cancelled
 * gate or an unknown size adds nothing and shows no message.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

#include <gmock/gmock.h>

#include "document/records/image_picture_size.h"
#include "document/schema/document_schema.h"
#include "records_fixture.h"
#include "support/test_files.h"
#include "support/wmf_file.h"

namespace cantivo::document::records_testing {
namespace {

using ::testing::ElementsAre;

// The program folder is the test's own folder, with a gallery picture and one outside it.
class AddPictureTest : public RecordsTest {
 protected:
  // The fixture's home holds a gallery picture two folders deep and one directly in "wmf". A third
  // file lies outside home. Each gets a fake size keyed by its full path: wide 200x100, tall
  // 50x100, outside 100x100.
  void SetUp() override {
    RecordsTest::SetUp();
    home = QString::fromStdString((dir / "home").string());
    ASSERT_TRUE(QDir().mkpath(home + "/wmf/cat"));
    ::setenv("CANTIVO_HOME", home.toUtf8().constData(), 1);
    touch(home + "/wmf/cat/wide.png");
    touch(home + "/wmf/tall.png");
    outside = QString::fromStdString((dir / "outside.png").string());
    touch(outside);
    pictures.sizes[(home + "/wmf/cat/wide.png").toStdString()] = {200, 100};
    pictures.sizes[(home + "/wmf/tall.png").toStdString()] = {50, 100};
    pictures.sizes[outside.toStdString()] = {100, 100};
    // Session position 2000/1000 at zoom 2 gives the record's x 1000 and y 500 below.
    session.Left = 2000;
    session.Top = 1000;
    session.font.sizePoints = 9;
    context.zoomX = 2;
    context.zoomY = 2;
    context.sysFont = "Sans";
    context.CurrentPage = 1;
    context.pictureWidthPx = 40;
    context.pictureHeightPx = 20;
  }
  // The variable is removed so later tests do not resolve gallery paths under this test's folder.
  void TearDown() override {
    ::unsetenv("CANTIVO_HOME");
    RecordsTest::TearDown();
  }
  // Opening for writing creates an empty file, enough for the existence checks; the fake map
  // supplies the size.
  void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString home;
  QString outside;
};

// The wide picture's width is its larger side, so it gets the context's 40 px (600 twips) and a
// height of 600*100/200 = 300. The stored w and h are right and bottom edges: (2000+600)/2 = 1300
// and (1000+300)/2 = 650.
TEST_F(AddPictureTest, GalleryPictureGetsItsBoxFromTheLargerSide) {
  const RecordId score = add({.t = 1, .p = 1, .y = 100});
  ASSERT_TRUE(ops->AddPictureToDB("cat\\wide.png", PictureKind::kGallery));

  db::Recordset rs(*file, memTable(), db::Query().where("t", db::Op::kEq, 3));
  ASSERT_FALSE(rs.eof());
  // The gallery kind is kept as a prefix on the relative path, with the backslash left as typed.
  EXPECT_EQ(rs.value("datap").toText(), ">img3cat\\wide.png");
  EXPECT_DOUBLE_EQ(rs.value("x").toDouble(), 1000);
  EXPECT_DOUBLE_EQ(rs.value("y").toDouble(), 500);
  // 40 pixels wide = 600 twips at the zoom, half as high.
  EXPECT_DOUBLE_EQ(rs.value("w").toDouble(), (600 + 2000) / 2.0);
  EXPECT_DOUBLE_EQ(rs.value("h").toDouble(), (300 + 1000) / 2.0);
  EXPECT_EQ(rs.value("bak").toText(), "DQY");
  EXPECT_EQ(rs.value("fn").toText(), "Sans");
  EXPECT_EQ(rs.value("p").toInt(), 1);
  EXPECT_FALSE(rs.value("note").toBool());
  EXPECT_EQ(field(score, "draw"), "");  // it snaps to the line above
  // The picture goes on layer 3 after one pass through the host's gate, and the snapshot is taken
  // while the table still has only the score row.
  EXPECT_THAT(host.layers, ElementsAre(3));
  EXPECT_EQ(host.gates, 1);
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.redraws, 1);
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(1));

  // Tall 50x100: the height is the larger side and takes the 20 px (300 twips), so the width is
  // 300*50/100 = 150, both halved by the zoom.
  ASSERT_TRUE(ops->AddPictureToDB("tall.png", PictureKind::kGallery));
  rs.open(memTable(), db::Query().where("datap", db::Op::kEq, ">img3tall.png"));
  ASSERT_FALSE(rs.eof());
  EXPECT_DOUBLE_EQ(rs.value("h").toDouble() - rs.value("y").toDouble(), 300 / 2.0);
  EXPECT_DOUBLE_EQ(rs.value("w").toDouble() - rs.value("x").toDouble(), 150 / 2.0);
}

TEST_F(AddPictureTest, PathsOutsideTheirFolderAreRefusedWithAMessage) {
  // The escape paths use both separators, plus an absolute path outside home.
  const std::string escapes[] = {"..\\..\\outside.png", "../../outside.png", outside.toStdString()};
  for (const std::string& path : escapes) {
    SCOPED_TRACE(path);
    // A fresh UI per path, so each refusal must produce exactly its own message.
    ui = FakeUi();
    EXPECT_FALSE(ops->AddPictureToDB(path, PictureKind::kGallery));
    EXPECT_THAT(ui.messages, ElementsAre("Err_FileNotExist|Msg_Tips"));
  }
  ui = FakeUi();
  // A folder and a device file given as file pictures are both refused, each with a message, and
  // no row or snapshot is made.
  EXPECT_FALSE(ops->AddPictureToDB(home.toStdString() + "/wmf", PictureKind::kFile));
  EXPECT_FALSE(ops->AddPictureToDB("/dev/zero", PictureKind::kFile));
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_TRUE(undo.rowsAtSnapshot.empty());

  // The same outside file is accepted as a file picture, since only gallery paths are confined to
  // home.
  ASSERT_TRUE(ops->AddPictureToDB(outside.toStdString(), PictureKind::kFile));
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(AddPictureTest, CancelledGateOrUnreadablePictureAddsNothing) {
  // A refused gate stops the add before anything is written.
  host.gateAnswer = false;
  EXPECT_FALSE(ops->AddPictureToDB("tall.png", PictureKind::kGallery));
  host.gateAnswer = true;
  // With no known sizes the picture counts as unreadable; this path adds nothing and shows no
  // message.
  pictures.sizes.clear();
  EXPECT_FALSE(ops->AddPictureToDB("tall.png", PictureKind::kGallery));
  EXPECT_EQ(rowCount(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// Uses the real reader on files written here, not the fake map.
TEST(ImagePictureSizeTest, ReadsSizesOfImageFiles) {
  QTemporaryDir dir;
  const QString png = dir.filePath("p.png");
  ASSERT_TRUE(QImage(30, 12, QImage::Format_RGB32).save(png));
  const std::optional<PictureSize> size = ImagePictureSize().pictureSize(png);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 30);
  EXPECT_EQ(size->height, 12);

  const QString junk = dir.filePath("junk.png");
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  // Bytes that are no image give no size rather than a zero size.
  EXPECT_FALSE(ImagePictureSize().pictureSize(junk));

  // Metafiles, which the image readers do not know, at the size they are drawn.
  const QString wmf = dir.filePath("p.WMF");
  // The upper-case extension still reads as a metafile, at the 48x20 the blank file was written
  // with.
  test_support::writeFile(wmf, test_support::blankWmf(48, 20));
  const std::optional<PictureSize> metafile = ImagePictureSize().pictureSize(wmf);
  ASSERT_TRUE(metafile);
  EXPECT_EQ(metafile->width, 48);
  EXPECT_EQ(metafile->height, 20);
  const QString broken = dir.filePath("broken.wmf");
  // Cut to 30 bytes, the metafile cannot be read and gives no size.
  test_support::writeFile(broken, test_support::blankWmf(48, 20).left(30));
  EXPECT_FALSE(ImagePictureSize().pictureSize(broken));
}

}  // namespace
}  // namespace cantivo::document::records_testing
