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

}  // namespace
}  // namespace cantivo::shell
