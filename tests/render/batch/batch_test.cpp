/*
 * Tests the batch converter, from its path rules up to whole runs over a score tree. The path
 * helpers map a score below root/gp to its picture folder below root/pic, and write one script
 * line for each picture folder. BatchJob walks the gp tree, hands each file to a ScoreConverter,
 * and counts what it converted and what it could not open. The tree fixture builds real scores, a
 * too-short file, a binary file and a link loop. These run through either the real document
 * converter or a spy that only records calls and can stop the job mid-run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "output_test_support.h"
#include "render/batch/batch_job.h"
#include "render/batch/batch_paths.h"
#include "render/layout_measure/font_measurer.h"

namespace cantivo::render::batch {
namespace {

// Creates every missing parent folder first, so a fixture can name a deep path in one call; a
// failed open stops this helper and marks the test failed.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A text score of one page, or two when `second` is set; at least 256 characters.
QByteArray score(bool second) {
  // PICW and PICH give an A4 page in twips, 11907 x 16840, which at 15 twips a pixel is the 794 x
  // 1123 picture the tests below expect.
  QByteArray t = "NAME(A score for the batch converter, long enough to be a text score file at all)="
                 "JIEPAI(31)=DIAO(0)=SPEED(120)=PICW(11907)=PICH(16840)=VER(5;)=";
  // Builds one score-line record for the given page index; its H is always 400 past its Y, and the
  // notes string goes into DATAP.
  const auto record = [](int page, int y, const char* notes) {
    return QByteArray("X(1200)=Y(") + QByteArray::number(y) + ")=W(10700)=H(" + QByteArray::number(y + 400) +
           ")=T(1)=P(" + QByteArray::number(page) +
           ")=FN(rododudarodo)=FS(16)=FC(0)=FB(0)=FI(0)=BAK()=EXP(0,)=NOTE(True)=DATAP(" + notes + ")=";
  };
  t += record(0, 2000, "1 2 3 4/5 6 7 1/");
  // The second record sits at the same Y but on page index 1, so the converter writes a second
  // picture for this score.
  if (second) t += record(1, 2000, "3 3 2 2/1:::/");
  return t;
}

// Only the gp folder directly under the root becomes pic. A gpx in the root itself stays, and a
// trailing slash on the root is accepted. gp in the file name is replaced whatever its case, while
// the extension and a folder such as b.asp keep their spelling.
TEST(BatchPaths, PicturesGoBelowTheRootOnly) {
  const struct {
    const char* root;
    const char* file;
    const char* folder;
  } cases[] = {
      {"/d", "/d/gp/gpx.txt", "/d/pic/picx.txt"},
      {"/d", "/d/gp/a/GPx.TXT", "/d/pic/a/picx.TXT"},
      {"/data/gpx", "/data/gpx/gp/s.txt", "/data/gpx/pic/s.txt"},
      {"/d/", "/d/gp/b.asp/gp.txt", "/d/pic/b.asp/pic.txt"},
  };
  // The file is streamed with a failure, so the report names which case broke.
  for (const auto& c : cases) EXPECT_EQ(pictureFolderFor(c.root, c.file), c.folder) << c.file;
}

// Each folder holds something that could break a quoted script string: non-ASCII text, a double
// quote, a backslash, a line break, or an .asp name.
TEST(BatchPaths, ScriptLinesKeepEveryPathInsideItsString) {
  const QString paths[] = {"/r/pic/春天", "/r/pic/say \"hi\"", "/r/pic/back\\slash", "/r/pic/two\r\nlines",
                           "/r/pic/song.asp"};
  for (const QString& folder : paths) {
    const QString line = jsflLine("/r", folder, 3);
    ASSERT_TRUE(line.endsWith("\");\r\n")) << line.toStdString();
    // Drops only the trailing CR LF, so any other line break or backslash left in the body means a
    // path came through unencoded.
    const QString body = line.chopped(2);
    EXPECT_FALSE(body.contains('\r') || body.contains('\n') || body.contains('\\')) << line.toStdString();
    // Both paths must be quoted strings with no double quote inside, around the page count 3
    // passed in.
    const QRegularExpression form(R"re(^createFla\("([^"]*)",3,"([^"]*)"\);$)re");
    const auto m = form.match(body);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    // Read back as a URL, the first string gives the exact folder, so special characters travel as
    // URL encoding.
    EXPECT_EQ(QUrl(m.captured(1)).toLocalFile(), folder);
    // The second path is the flash output: the same folder with .asp dropped and pic swapped for
    // swf, e.g. /r/pic/song.asp becomes /r/swf/song.
    QString flash = folder;
    flash.remove(".asp");
    flash.replace("/r/pic", "/r/swf");
    EXPECT_EQ(QUrl(m.captured(2)).toLocalFile(), flash);
  }
}

// Stands in for the real converter. It remembers every file and folder it is given, always reports
// one page written, and can stop the job from inside a conversion.
class SpyConverter : public ScoreConverter {
 public:
  ScoreResult Txt2Pic(const QString& scoreFile, const QString& folder, const QString&, bool) override {
    opened << scoreFile;
    folders << folder;
    // Calling stop while the job is mid-step shows whether the job ends after the current score
    // rather than before it.
    if (job && stopAfter && opened.size() == stopAfter) job->stop();
    ScoreResult r;
    r.opened = true;
    r.pagesWritten = 1;
    return r;
  }
  QStringList opened, folders;
  BatchJob* job = nullptr;
  int stopAfter = 0;
};

// The tree holds three real scores and a 255-byte file, one short of the 256 characters score()
// guarantees. It also holds 400 bytes of binary and a link back to gp inside gp/a.
class BatchTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path();
    // b is written before a; the order test still expects a first.
    write(root + "/gp/b/two.txt", score(true));
    write(root + "/gp/a/one.txt", score(false));
    write(root + "/gp/top.txt", score(true));
    write(root + "/gp/short.txt", QByteArray(255, 'x'));
    write(root + "/gp/junk.bin", QByteArray(400, '\x01'));
    QFile::link(root + "/gp", root + "/gp/a/loop");  // a link loop the walk must not follow
  }
  QTemporaryDir dir;
  QString root;
};

// Runs the real converter over the tree once per output type, reusing the same converter object.
TEST_F(BatchTreeTest, EveryScoreBecomesAFolderOfPagePictures) {
  layout::FontMeasurer measurer;
  // Built from the shared template data file, the root given twice, a fallback font family and a
  // pointer to the measurer above.
  DocumentScoreConverter converter({QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", root, root, "Liberation Sans",
                                    &measurer});
  for (const char* ext : {".png", ".emf"}) {
    BatchJob job(root, ext, false, converter);
    ASSERT_TRUE(job.start());
    // Three scores, the short file and the binary file.
    EXPECT_EQ(job.total(), 5);  // the link is not walked
    while (job.step()) {
    }
    // converted counts all five files handed over, including the two that end up in problems
    // below.
    EXPECT_EQ(job.converted(), 5);
    const QString e = ext;
    for (const char* page : {"/pic/a/one.txt/1", "/pic/b/two.txt/1", "/pic/b/two.txt/2", "/pic/top.txt/1",
                                "/pic/top.txt/2"}) {
      EXPECT_TRUE(QFile::exists(root + page + e)) << page << ext;
    }
    // one.txt has a single page record, so no second picture exists for it.
    EXPECT_FALSE(QFile::exists(root + "/pic/a/one.txt/2" + e));
    // The short file and the junk are listed as not opened, once per run.
    ASSERT_EQ(job.problems().size(), 2) << job.problems().join("|").toStdString();
    EXPECT_TRUE(job.problems().join("|").contains("short.txt"));
  }
  // 794 x 1123 is the A4 page of 11907 x 16840 twips at 15 twips a pixel, rounded.
  const QImage page(root + "/pic/top.txt/1.png");
  EXPECT_EQ(page.size(), QSize(794, 1123));
  QFile emf(root + "/pic/top.txt/1.emf");
  ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
  const QByteArray bytes = emf.readAll();
  // An EMF header record carries the signature " EMF" at byte offset 40.
  EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
  EXPECT_TRUE(output::testing::emfToSvg(bytes).contains("<svg")) << "libemf2svg reads the page";
}

// A score of another system names fonts this one has under other names: the pictures show its
// text record, its score line titled in that font and its bar numbers all the same.
TEST(BatchFonts, RecordsInForeignFontsAreInThePictures) {
  QTemporaryDir dir;
  const QString root = dir.path();
  // Arial appears in the SIGN field, in the text record's FN and inside the score line's EXP
  // title; the picture must still show ink in each place.
  QByteArray t = "NAME(A score written elsewhere, its texts, title and bar numbers in fonts of that system)="
                 "JIEPAI(31)=DIAO(0)=SPEED(120)=PICW(11907)=PICH(16840)=VER(5;)="
                 "SIGN(|||||||||||||||||||||||||||1||1||||1|Arial|10|)=";
  // Text record: left 900, top 600, right 6000, bottom 1400 twips, which are pixels 60, 40, 400
  // and 93, the first box below.
  t += "X(900)=Y(600)=W(6000)=H(1400)=T(0)=P(0)=FN(Arial)=FS(16)=FC(0)=FB(0)=FI(0)=BAK(JJ)=EXP(0,)=NOTE(False)="
       "DATAP(Arial text)=";
  // Score line: left 3000 and top 2000 twips are pixels 200 and 133, and its right edge 11000 is
  // pixel 733. The title box ends where the line starts, and the last-bars box ends at its right
  // edge.
  t += "X(3000)=Y(2000)=W(11000)=H(3400)=T(1)=P(0)=FN(rododudarodo)=FS(16)=FC(0)=FB(0)=FI(0)=BAK(DQY)="
       "EXP(0,1,,,,,Vln.%RN%\\Arial\\12\\TTShow\\0\\0|,)=NOTE(True)=DATAP(1 2 3 1 / 3 4 5 0 / 5 5 6 6 / 5 0 0 0 \")=";
  write(root + "/gp/foreign.txt", t);
  layout::FontMeasurer measurer;
  DocumentScoreConverter converter({QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", root, root, "Liberation Sans",
                                    &measurer});
  BatchJob job(root, ".png", false, converter);
  ASSERT_TRUE(job.start());
  while (job.step()) {
  }
  ASSERT_EQ(job.converted(), 1) << job.problems().join("|").toStdString();
  // Converted to RGB32 so qGray reads each pixel the same way, whatever format the PNG loaded in.
  const QImage page = QImage(root + "/pic/foreign.txt/1.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(page.size(), QSize(794, 1123));
  const struct {
    const char* what;
    QRect box;  // pixels, 15 twips each
  } boxes[] = {{"text", QRect(60, 40, 340, 53)},
               {"line title", QRect(60, 133, 140, 93)},
               {"the line's last bars", QRect(500, 133, 233, 93)}};
  // Counts dark pixels, gray below 128, in each box; more than 30 means something was drawn there.
  for (const auto& b : boxes) {
    int ink = 0;
    for (int y = b.box.top(); y <= b.box.bottom(); ++y)
      for (int x = b.box.left(); x <= b.box.right(); ++x) ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 30) << b.what;
  }
}

// Skip mode is on and two.txt already has a picture, so it must not reach the converter. The rest
// come subfolder first, then the root's files in name order. The short and binary files are
// included, since the spy accepts anything.
TEST_F(BatchTreeTest, TheWalkTakesSubFoldersFirstAndSkipsScoresAlreadyDone) {
  write(root + "/pic/b/two.txt/1.jpg", "done");
  SpyConverter spy;
  BatchJob job(root, ".jpg", true, spy);
  ASSERT_TRUE(job.start());
  while (job.step()) {
  }
  const QStringList expected = {root + "/gp/a/one.txt", root + "/gp/junk.bin", root + "/gp/short.txt",
                                root + "/gp/top.txt"};
  EXPECT_EQ(spy.opened, expected);
  // The picture folder for a/one.txt follows the gp-to-pic rule, with the score's file name as the
  // last folder.
  EXPECT_EQ(spy.folders.first(), root + "/pic/a/one.txt");
}

// The spy stops the job inside its first conversion. That step still counts the score, and every
// later step returns false.
TEST_F(BatchTreeTest, StopEndsAfterTheCurrentScore) {
  SpyConverter spy;
  BatchJob job(root, ".png", false, spy);
  spy.job = &job;
  spy.stopAfter = 1;
  ASSERT_TRUE(job.start());
  EXPECT_FALSE(job.step());
  EXPECT_FALSE(job.step());
  EXPECT_EQ(spy.opened.size(), 1);
  EXPECT_EQ(job.converted(), 1);

  // A root that does not exist gives nothing to start.
  BatchJob none(root + "/nothing", ".png", false, spy);
  EXPECT_FALSE(none.start());
}

// One picture folder with two EMF pages gives one createFla line carrying the count 2; the empty
// pic/nothing gets no line.
TEST_F(BatchTreeTest, TheScriptListsFoldersWithPictures) {
  write(root + "/pic/a/one.txt/1.emf", "x");
  write(root + "/pic/a/one.txt/2.emf", "x");
  QDir().mkpath(root + "/pic/nothing");
  QString error;
  ASSERT_TRUE(writeFlashScript(root, &error)) << error.toStdString();
  QFile script(root + "/CVEMF2SWF.jsfl");
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(script.readAll());
  EXPECT_EQ(text.count("createFla("), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(",2,")) << text.toStdString();
  // The matching folder under swf is created for a.
  EXPECT_TRUE(QFileInfo(root + "/swf/a").isDir());
  // A root with no pictures fails and fills error.
  EXPECT_FALSE(writeFlashScript(root + "/none", &error));
}

// The swf tree holds an upper-case .SWF, a plain .swf, a file with .swf only inside its name, and
// a link to a folder outside the root.
TEST_F(BatchTreeTest, DeletingLeavesFlashFilesAndWhatALinkPointsTo) {
  QTemporaryDir outside;
  write(outside.path() + "/keep.txt", "outside");
  write(root + "/swf/A.SWF", "a");
  write(root + "/swf/x/b.swf", "b");
  write(root + "/swf/x/c.swf.txt", "c");
  QFile::link(outside.path(), root + "/swf/linked");
  // Only a file whose last suffix is not swf, in any case, is listed. The linked folder is not
  // walked, so keep.txt never appears.
  const QStringList doomed = nonFlashFiles(root);
  EXPECT_EQ(doomed, QStringList{root + "/swf/x/c.swf.txt"});
  // deleteFiles returns an empty list here, and afterwards only the listed file is gone.
  EXPECT_TRUE(deleteFiles(doomed).isEmpty());
  EXPECT_TRUE(QFile::exists(root + "/swf/A.SWF"));
  EXPECT_TRUE(QFile::exists(root + "/swf/x/b.swf"));
  EXPECT_FALSE(QFile::exists(root + "/swf/x/c.swf.txt"));
  EXPECT_TRUE(QFile::exists(outside.path() + "/keep.txt"));
}

}  // namespace
}  // namespace cantivo::render::batch
