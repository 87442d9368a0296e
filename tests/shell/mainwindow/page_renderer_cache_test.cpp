// The main window's page renderer keeps each record's display list and page image across
// repaints: a record is laid out again only when it or the notes it follows changed, and
// nothing of one loaded document is shown for another.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"

namespace cantivo::shell {
namespace {

// The window's own renderer, with what each of its passes did.
class CountingRenderer : public CompositorPageRenderer {
 public:
  using CompositorPageRenderer::CompositorPageRenderer;
  QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) override {
    QImage image = CompositorPageRenderer::renderPage(workingCopy, page, pagePixels);
    passes.push_back(lastResult());
    return image;
  }
  std::vector<render::compositor::PrintResult> passes;
};

class PageRendererCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.filePath("home");
    seedProgramFolder(home);
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    auto owned = std::make_unique<CountingRenderer>(
        lang.GetLangText(QStringLiteral("SysFont")).toStdString());
    renderer = owned.get();
    window->setPageRenderer(std::move(owned));
    window->show();
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // A score line with a lyric line under it that follows its notes.
  QString song(const QString& name, const std::string& notes) {
    const QString p = dir.filePath(name);
    document::createEmptyDocument(p.toStdString());
    db::Database d = db::Database::open(p.toStdString());
    db::Recordset mem(d, document::memTable());
    const auto add = [&](int layer, double y, double bottom, const std::string& text, bool note,
                         const std::string& font, double size) {
      mem.addNew();
      mem.set("p", 0);
      mem.set("t", layer);
      mem.set("x", 900.0);
      mem.set("y", y);
      mem.set("w", 11000.0);
      mem.set("h", bottom);
      mem.set("datap", text);
      mem.set("note", note);
      mem.set("bak", std::string("DQY"));
      mem.set("fn", font);
      mem.set("fs", size);
      mem.update();
    };
    add(1, 1500, 2100, notes, true, "rododudarodo", 16);
    add(2, 2200, 2500, "one two three four five six se ven eight", false, "Liberation Sans", 11);
    return p;
  }

  // A picture record over the middle of the page, showing the picture file at `picture`.
  void addPicture(const QString& document, const QString& picture) {
    db::Database d = db::Database::open(document.toStdString());
    db::Recordset mem(d, document::memTable());
    mem.addNew();
    mem.set("p", 0);
    mem.set("t", 3);
    mem.set("x", 900.0);
    mem.set("y", 5000.0);
    mem.set("w", 3000.0);
    mem.set("h", 8000.0);
    mem.set("datap", ">img1" + picture.toStdString());
    mem.set("note", false);
    mem.set("bak", std::string("JJ"));
    mem.set("exp", std::string("0,"));
    mem.set("fn", std::string("Liberation Sans"));
    mem.set("fs", 11);
    mem.update();
  }
  static void writePicture(const QString& path, QColor colour) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
  }
  // The page's colour in the middle of the picture record's box (1950 x 6500 twips).
  QColor pictureColour() const {
    const QImage& page = window->canvas()->Piczoom();
    const double pixelsPerTwip = page.width() / 11907.0;
    return page.pixelColor(int(1950 * pixelsPerTwip), int(6500 * pixelsPerTwip));
  }
  // The band of the page that holds the score lines (1400 to 2200 twips down).
  QImage scoreBand() const {
    const QImage& page = window->canvas()->Piczoom();
    const double pixelsPerTwip = page.width() / 11907.0;
    return page.copy(0, int(1400 * pixelsPerTwip), page.width(), int(800 * pixelsPerTwip));
  }

  void redraw() { window->showPage(0); }
  const render::compositor::PrintResult& pass() const { return renderer->passes.back(); }
  // The passes that drew records since the last call (a load may draw the page before its
  // options and pages are read).
  std::vector<render::compositor::PrintResult> takePasses() {
    std::vector<render::compositor::PrintResult> drawn;
    for (const auto& p : std::exchange(renderer->passes, {}))
      if (p.laidOut + p.replayed > 0) drawn.push_back(p);
    return drawn;
  }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  CountingRenderer* renderer = nullptr;
  QStringList messages;
};

TEST_F(PageRendererCacheTest, RecordsAreLaidOutOnceThenReplayedThenComposed) {
  ASSERT_TRUE(window->openDocumentPath(song("song.cvd", "1 2 3 1 / 3 4 5 0 / 5 6 5 4 / 3 1 2 0 /")));
  for (int i = 0; i < 2; ++i) redraw();
  const auto passes = takePasses();
  ASSERT_GE(passes.size(), 3u);
  EXPECT_EQ(passes[0].laidOut, 2);
  EXPECT_EQ(passes[0].replayed, 0);
  EXPECT_EQ(passes[1].laidOut, 0);
  EXPECT_EQ(passes[1].replayed, 2);
  EXPECT_EQ(passes[1].composed, 0);
  for (size_t i = 2; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i].laidOut, 0) << i;
    EXPECT_EQ(passes[i].composed, 2) << i;
  }

  // A changed score line is laid out again, and so is the lyric line that follows its notes.
  {
    db::Recordset mem(*window->workingCopy(), document::memTable(), db::Query().where("t", db::Op::kEq, 1));
    ASSERT_FALSE(mem.eof());
    mem.edit();
    mem.set("datap", std::string("1 1 5 5 / 6 6 5 : / 4 4 3 3 / 2 2 1 0 /"));
    mem.set("draw", db::Value());
    mem.update();
  }
  redraw();
  EXPECT_EQ(pass().laidOut, 2);
  redraw();
  redraw();
  EXPECT_EQ(pass().composed, 2);
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join("|"));
}

// A score line that cannot be laid out (a chord of more notes than a chord holds) is tried
// once; the repaints after it lay out nothing until the line is edited.
TEST_F(PageRendererCacheTest, ALineThatFailedToLayOutIsNotLaidOutAgainUntilItChanges) {
  ASSERT_TRUE(window->openDocumentPath(song("song.cvd", "q111111111111111111111w 2 3 /")));
  redraw();
  takePasses();
  for (int i = 0; i < 3; ++i) {
    redraw();
    EXPECT_EQ(pass().laidOut, 0) << i;
    EXPECT_EQ(pass().failedKept, 1) << i;
  }
  {
    db::Recordset mem(*window->workingCopy(), document::memTable(), db::Query().where("t", db::Op::kEq, 1));
    ASSERT_FALSE(mem.eof());
    mem.edit();
    mem.set("datap", std::string("q11111w 2 3 /"));
    mem.update();
  }
  redraw();
  EXPECT_EQ(pass().failedKept, 0);
  EXPECT_GE(pass().laidOut, 1);
  redraw();
  EXPECT_EQ(pass().laidOut, 0);
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join("|"));
}

// Records of two documents share their ids (each rebuilt document numbers its records from 1):
// a page image kept for one must never be shown for the other.
TEST_F(PageRendererCacheTest, AnotherLoadedDocumentIsLaidOutAfresh) {
  ASSERT_TRUE(window->openDocumentPath(song("first.cvd", "1 2 3 1 / 3 4 5 0 /")));
  redraw();
  redraw();
  ASSERT_EQ(pass().composed, 2);
  const QImage first = window->canvas()->Piczoom();
  takePasses();

  ASSERT_TRUE(window->openDocumentPath(song("second.cvd", "5 5 6 6 / 7 7 i1 0 / 5 4 3 2 /")));
  auto passes = takePasses();
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes[0].laidOut, 2);
  for (const auto& p : passes) EXPECT_EQ(p.composed, 0);
  EXPECT_NE(window->canvas()->Piczoom(), first);

  // Back to the first by its tab: its records come from the working copy's own lists, and
  // the page shows that document again.
  ASSERT_TRUE(window->documents().LoadMutilFile(0));
  passes = takePasses();
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes[0].composed, 0);
  EXPECT_EQ(passes[0].replayed, 2);
  EXPECT_EQ(window->canvas()->Piczoom(), first);
}

// Opening a document, or switching to one by its tab, draws its page once; a document written
// to after its load (the placeholder title of an untitled one) is drawn again to show it.
TEST_F(PageRendererCacheTest, ADocumentOpenedOrSwitchedToIsDrawnOnce) {
  renderer->passes.clear();
  int redrawn = 0;
  QObject::connect(window.get(), &frmmain::pageRedrawn, [&redrawn] { ++redrawn; });
  ASSERT_TRUE(window->openDocumentPath(song("first.cvd", "1 2 3 1 / 3 4 5 0 /")));
  EXPECT_EQ(renderer->passes.size(), 1u);
  EXPECT_EQ(redrawn, 1);
  const QImage first = window->canvas()->Piczoom();
  ASSERT_FALSE(first.isNull());

  ASSERT_TRUE(window->openDocumentPath(song("second.cvd", "5 5 6 6 / 7 7 i1 0 / 5 4 3 2 /")));
  ASSERT_TRUE(window->documents().LoadMutilFile(0));
  EXPECT_EQ(redrawn, 3);
  EXPECT_EQ(renderer->passes.size(), 3u);
  EXPECT_EQ(window->canvas()->Piczoom(), first);

  ASSERT_TRUE(window->openUntitled());
  const QImage untitled = window->canvas()->Piczoom();
  redraw();
  EXPECT_EQ(window->canvas()->Piczoom(), untitled) << "the page shown lacked the title written after the load";
}

// The renderer keeps a loaded document's pictures, as it keeps its record images: all of it goes
// when another working copy is loaded, even one whose records have the same ids and that shows
// the same picture file, so a picture changed on disk meanwhile is read again.
TEST_F(PageRendererCacheTest, NothingKeptForOneLoadedDocumentIsDrawnForTheNext) {
  const QString picture = dir.filePath("picture.png");
  writePicture(picture, Qt::red);
  const QString first = song("first.cvd", "1 2 3 1 / 3 4 5 0 /");
  addPicture(first, picture);
  const QString second = song("second.cvd", "5 5 6 6 / 7 7 i1 0 / 5 4 3 2 /");
  addPicture(second, picture);

  ASSERT_TRUE(window->openDocumentPath(first));
  redraw();
  redraw();
  EXPECT_EQ(pictureColour(), QColor(Qt::red));
  const QImage firstNotes = scoreBand();

  writePicture(picture, Qt::green);
  redraw();
  EXPECT_EQ(pictureColour(), QColor(Qt::red)) << "within one load a picture is read once";

  ASSERT_TRUE(window->openDocumentPath(second));
  redraw();
  EXPECT_EQ(pictureColour(), QColor(Qt::green)) << "the picture kept for the first document was drawn";
  EXPECT_NE(scoreBand(), firstNotes);

  // Back to the first by its tab: its own notes, with the picture as the file has it now.
  writePicture(picture, Qt::blue);
  ASSERT_TRUE(window->documents().LoadMutilFile(0));
  redraw();
  EXPECT_EQ(pictureColour(), QColor(Qt::blue));
  EXPECT_EQ(scoreBand(), firstNotes);
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join("|"));
}

}  // namespace
}  // namespace cantivo::shell
