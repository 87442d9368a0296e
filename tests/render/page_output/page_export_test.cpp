/*
 * Tests how a page leaves the program: as an EMF metafile, as raster pictures in several formats,
 * and as clipboard data for an area of the page. The PageExport fixture builds a three-page
 * document in a temporary folder in SetUp and puts a DocumentPageOutput over it. Expected sizes
 * follow from A4 at 96 pixels per inch, where 1440 / 96 = 15 twips make one pixel. Each test also
 * checks one of three things: the scene's zoom, output mode and flags come back unchanged; every
 * failure is reported with an error text and leaves no file; unreadable records or missing picture
 * files draw nothing.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImageReader>
#include <QMimeData>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <set>

#include "output_test_support.h"
#include "platform/emf/emf_test_reader.h"
#include "render/page_output/area_clipboard.h"
#include "render/page_output/document_page_output.h"
#include "render/page_output/page_export.h"
#include "render/page_output/picture_save.h"
#include "support/hostile_documents.h"
#include "support/test_files.h"
#include "fixture_document.h"
#include "document/schema/document_schema.h"
#include "platform/db/recordset.h"
#include "three_page_document.h"

namespace cantivo::render::output {
namespace {

using test_support::readFile;

class PageExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The temporary folder also serves as the program folder, so the fixture's picture is written
    // where the output looks for pictures.
    db_.emplace(testing::makeThreePageDocument(dir_.filePath("song.cvd"), dir_.path()));
    pages_ = std::make_unique<DocumentPageOutput>(*db_, PageOutputOptions{"Liberation Sans", dir_.path()});
  }
  void TearDown() override {
    // The output is built over *db_, so it is released before the database it was given.
    pages_.reset();
    db_.reset();
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  // Held in an optional so the database is made only after the folder check and is destroyed in
  // the order TearDown sets.
  std::optional<db::Database> db_;
  std::unique_ptr<DocumentPageOutput> pages_;
};

TEST_F(PageExport, WritesAnA4PageAsAMetafileOfThePageFrameThatLibemf2svgReads) {
  QString error;
  ASSERT_TRUE(pages_->saveEmf(0, path("page.emf"), &error)) << error.toStdString();
  const QByteArray bytes = readFile(path("page.emf"));
  const cantivo::testing::EmfContents c = cantivo::testing::readEmf({bytes.begin(), bytes.end()});
  ASSERT_TRUE(c.error.empty()) << c.error;
  // 794 x 1123 reference pixels in 0.01 mm.
  EXPECT_EQ(c.i32(32), 21008);
  EXPECT_EQ(c.i32(36), 29713);
  // An empty string here means libemf2svg could not read the metafile.
  const QString svg = testing::emfToSvg(bytes);
  ASSERT_FALSE(svg.isEmpty());
  EXPECT_TRUE(QSvgRenderer(svg.toUtf8()).isValid());
  // The title's words, as texts of the picture.
  EXPECT_TRUE(svg.contains(QLatin1String("[Fixture]")));
  EXPECT_TRUE(svg.contains(QLatin1String("[Song]")));
}

TEST_F(PageExport, LeavesTheZoomAndTheOutputModeOfTheSceneAsTheyWere) {
  compositor::PageScene& scene = pages_->scene();
  // The scene is left zoomed, as a window showing it would be, to prove that the export puts this
  // zoom back.
  scene.ctx.zoom = {1.5f, 1.5f};
  compositor::PageView view = pages_->view(1, 1.5f);
  ASSERT_TRUE(SaveEMF(scene, view, path("zoomed.emf")));
  EXPECT_EQ(scene.ctx.zoom, (draw::ZoomFactor{1.5f, 1.5f}));
  EXPECT_EQ(scene.ctx.MetaOutputMode, 0);
  EXPECT_EQ(scene.ctx.metafileTarget, nullptr);
  EXPECT_EQ(view.ZoomFactor, 1.5f);
  // The metafile itself is the page at zoom 1 whatever the window shows.
  const QByteArray bytes = readFile(path("zoomed.emf"));
  const cantivo::testing::EmfContents c = cantivo::testing::readEmf({bytes.begin(), bytes.end()});
  // Same width as the unzoomed export: the metafile is drawn at zoom 1.
  EXPECT_EQ(c.i32(32), 21008);
  // And a picture afterwards is drawn at the zoom it is asked for.
  EXPECT_EQ(pages_->picture(1, 1.5f).size(), QSize(1191, 1684));
}

TEST_F(PageExport, ReportsAMetafileThatCannotBeWrittenAndLeavesNothing) {
  QString error;
  // The folder does not exist, so the file cannot be opened.
  const QString target = path("no/such/folder/page.emf");
  EXPECT_FALSE(pages_->saveEmf(0, target, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(target));
}

// A page whose record cannot be read is no page: the metafile is not written (an earlier one
// stays), and the figures and the picture are refused with the reason.
TEST_F(PageExport, APageThatCannotBeDrawnIsRefusedWithTheReason) {
  // Writes a non-numeric x into the rows of page 0, so reading that page fails with "not a number:
  // abc".
  test_support::hostileSql(path("song.cvd"), "UPDATE mem SET x = 'abc' WHERE p = 0");
  const QString target = path("page.emf");
  // These bytes must survive, which holds only if the failed drawing is found before the target
  // file is replaced.
  test_support::writeFile(target, QByteArray("an earlier metafile"));
  QString error;
  EXPECT_FALSE(pages_->saveEmf(0, target, &error));
  EXPECT_TRUE(error.contains(QLatin1String("not a number: abc"))) << error.toStdString();
  EXPECT_EQ(readFile(target), QByteArray("an earlier metafile"));
  EXPECT_THROW(pages_->exportFigures(0), PageDrawError);
  EXPECT_THROW(pages_->picture(0, 1), PageDrawError);
  // Only page 0 holds the bad value, so page 1 must still draw.
  EXPECT_NO_THROW(pages_->exportFigures(1)) << "the other pages are drawn";
}

TEST_F(PageExport, EachPictureTypeInAnyLetterCaseDecodesAtThePageSize) {
  const QImage picture = pages_->picture(0, 1);
  // 11906 / 15 = 793.7 and 16838 / 15 = 1122.5, so the page is 794 × 1123 pixels.
  ASSERT_EQ(picture.size(), QSize(794, 1123));
  struct Case {
    const char* extension;
    QByteArray decodedAs;
  };
  // QImageReader names the decoder it picked, so both ".jpg" and ".JPG" must read back as "jpeg".
  const Case cases[] = {{".bmp", "bmp"}, {".BMP", "bmp"}, {".jpg", "jpeg"}, {".JPG", "jpeg"},
                        {".png", "png"}, {".Png", "png"}, {".gif", "gif"},  {".GIF", "gif"}};
  int n = 0;
  for (const Case& k : cases) {
    // The counter gives each case its own name (page0.bmp, page1.BMP, ...), so extensions that
    // differ only in case never share a file on a case-insensitive file system.
    const QString file = path(QStringLiteral("page%1%2").arg(n++).arg(QLatin1String(k.extension)));
    QString error;
    ASSERT_TRUE(SavePictureAs(picture, file, QLatin1String(k.extension), kPictureQuality, kPictureColourDepth,
                              kPictureCompressionNone, &error))
        << k.extension << ": " << error.toStdString();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), k.decodedAs) << k.extension;
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(794, 1123)) << k.extension;
    // The title's ink is where the page has it.
    int ink = 0;
    // Rows 30–94 and columns 60–739 hold the title; more than 50 pixels with lightness below 128
    // show it survived each format, lossy JPEG included.
    for (int y = 30; y < 95; ++y)
      for (int x = 60; x < 740; ++x) ink += QColor(back.pixel(x, y)).lightness() < 128;
    EXPECT_GT(ink, 50) << k.extension;
  }
}

TEST_F(PageExport, AGifHoldsAtMost256ColoursOfTheAntiAliasedPage) {
  const QImage picture = pages_->picture(0, 1);
  ASSERT_TRUE(SavePictureAs(picture, path("page.gif"), ".gif", 80, 24, 6));
  const QImage back(path("page.gif"));
  std::set<QRgb> colours;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) colours.insert(back.pixel(x, y));
  // A GIF palette holds at most 256 entries, so the page's colours must be reduced to fit.
  EXPECT_LE(colours.size(), 256u);
  // More than two colours means the reduction kept intermediate greys rather than only black and
  // white.
  EXPECT_GT(colours.size(), 2u);  // grey levels of the anti-aliased edges survive
}

TEST_F(PageExport, EveryFailedPictureSaveIsReported) {
  const QImage picture = pages_->picture(0, 1);
  for (const char* extension : {".bmp", ".jpg", ".png", ".gif"}) {
    QString error;
    const QString file = path(QStringLiteral("missing/page") + QLatin1String(extension));
    EXPECT_FALSE(SavePictureAs(picture, file, QLatin1String(extension), 80, 24, 6, &error)) << extension;
    EXPECT_FALSE(error.isEmpty()) << extension;
    EXPECT_FALSE(QFile::exists(file)) << extension;
  }
  QString error;
  // An extension with no known format is refused, and no file is written.
  EXPECT_FALSE(SavePictureAs(picture, path("page.xyz"), ".xyz", 80, 24, 6, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(path("page.xyz")));
}

TEST_F(PageExport, APicturePageShowsNoFrameAndKeepsTheCurveFlag) {
  compositor::PageView view = pages_->view(0, 1);
  view.showFrame = true;
  // A frame is asked for, with its left edge at 1190 twips.
  view.PageFrame = {1190, 841, 10716, 15997};
  compositor::PageScene& scene = pages_->scene();
  scene.ctx.ThinCurves = true;
  const QImage picture = pagePicture(scene, view);
  EXPECT_TRUE(scene.ctx.ThinCurves);
  // The frame's line would run down the left at x = 1190 / 15.
  int frame = 0;
  // 1190 / 15 = 79.3, so column 79 is where the frame line would fall; rows 300–999 are searched
  // for kFrameColor.
  for (int y = 300; y < 1000; ++y) frame += QColor(picture.pixel(79, y)) == compositor::kFrameColor;
  EXPECT_EQ(frame, 0);
}

TEST_F(PageExport, TheClipboardAreaComesAsMetafileSvgAndPngOfTheBand) {
  compositor::PageView view = pages_->view(0, 1);
  // The score line's band, in twips at zoom 1.
  const QRectF band(600, 1200, 9000, 1800);
  QString error;
  std::unique_ptr<QMimeData> data = areaMimeData(pages_->scene(), view, band, &error);
  ASSERT_TRUE(data) << error.toStdString();
  EXPECT_EQ(areaFramePixels(band), QRect(40, 80, 600, 120));

  const QByteArray emf = data->data(kEmfMimeType);
  const cantivo::testing::EmfContents c = cantivo::testing::readEmf({emf.begin(), emf.end()});
  ASSERT_TRUE(c.error.empty()) << c.error;
  EXPECT_FALSE(testing::emfToSvg(emf).isEmpty());
  // The alias MIME type carries byte for byte the same metafile.
  EXPECT_EQ(data->data(kEmfMimeTypeAlias), emf);

  QSvgRenderer svg(data->data(kSvgMimeType));
  ASSERT_TRUE(svg.isValid());
  // The SVG's origin is moved to the band's top-left corner, so its view box is just the band's
  // size in pixels.
  EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 600, 120));

  QImage png;
  ASSERT_TRUE(png.loadFromData(data->data(kPngMimeType), "PNG"));
  EXPECT_EQ(png.size(), QSize(600, 120));
  int ink = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) ink += QColor(png.pixel(x, y)).lightness() < 128;
  EXPECT_GT(ink, 100);  // the digits of the score line
  // Building the clipboard data also puts the scene's output mode back.
  EXPECT_EQ(pages_->scene().ctx.MetaOutputMode, 0);

  // A band of zero width gives no data at all.
  EXPECT_FALSE(areaMimeData(pages_->scene(), view, QRectF(600, 1200, 0, 1800)));
}

}  // namespace
}  // namespace cantivo::render::output

namespace cantivo::render::output {
namespace {

// A picture record whose file is missing or unreadable is simply missing from every way a page
// leaves the program: no figure in the metafile, not one pixel in the picture.
TEST(PageExportOfMissingPictures, LeaveNothingOnThePage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath(QStringLiteral("pic"));
  // The file holds four bytes that no image reader decodes, while none.png is never created: one
  // record points at an unreadable file, the other at a missing one.
  test_support::writeFile(dir.filePath(QStringLiteral("pic/junk.png")), QByteArray("junk"));
  db::Database db = compositor::testing::makeDocument(dir.filePath(QStringLiteral("doc.cvd")).toStdString());
  {
    db::Recordset mem(db, cantivo::document::memTable());
    compositor::testing::addRow(mem, {.layer = 3, .x = 1500, .y = 3000, .w = 4500, .h = 4500, .text = ">img2none.png"});
    compositor::testing::addRow(mem, {.layer = 3, .x = 6000, .y = 3000, .w = 9000, .h = 4500, .text = ">img2junk.png"});
  }
  DocumentPageOutput pages(db, PageOutputOptions{"Liberation Sans", dir.path()});
  // Empty device bounds mean the metafile export drew no figure for either record.
  EXPECT_TRUE(pages.exportFigures(0).deviceBounds().isEmpty());
  const QImage picture = pages.picture(0, 1);
  ASSERT_FALSE(picture.isNull());
  int marked = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) marked += picture.pixel(x, y) != picture.pixel(0, 0);
  EXPECT_EQ(marked, 0);
}

}  // namespace
}  // namespace cantivo::render::output
