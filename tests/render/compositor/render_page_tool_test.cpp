/*
 * Tests a separate page-rendering tool, and the in-process compositor it relies on, against a
 * fixture document written into a folder. Each test sets up the fixture, then either runs the tool
 * as a child process and checks its exit code, summary text and output file, or lays out and draws
 * the page with printdata in this process. Two tests compare the tool's PNG or replayed lists with
 * pictures drawn in-process, down to exact or nearly equal pixel values. Notation fonts must be
 * registered before any in-process layout.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "document/schema/document_schema.h"
#include "fixture_document.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/fonts/notation_fonts.h"
#include "render/page_output/document_page_output.h"
#include "support/hang_guard.h"
#include "support/image_difference.h"

namespace cantivo::render::compositor {
namespace {

// The fixture document on disk, with its picture in a private program folder. Set
// CANTIVO_FIXTURE_OUT to a folder to keep the document and the tool's pictures for a look.
class RenderPageTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When the variable is set, files go to that folder and outlive the test. The temporary
        // directory is still created but goes unused.
        const QString keep = qEnvironmentVariable("CANTIVO_FIXTURE_OUT");
        folder_ = keep.isEmpty() ? dir_.path() : keep;
        testing::writeFixturePicture(folder_);
        docPath_ = folder_ + QStringLiteral("/fixture.cvd");
        db::Database db = testing::makeDocument(docPath_.toStdString());
        // The added rows' keys are kept so tests can look them up later by the "bh" field.
        db::Recordset mem(db, document::memTable());
        rows_ = testing::addFixtureRows(mem);
    }

    int runTool(const QStringList& args, QString* output = nullptr)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the tool at the folder holding the fixture picture, the same folder the
        // in-process tests pass as programFolder.
        env.insert(QStringLiteral("CANTIVO_HOME"), folder_);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(CANTIVO_RENDER_PAGE_TOOL), args);
        // A tool that hangs past the guard yields -1 instead of blocking the test run. A crash
        // also yields -1 below.
        if (!tool.waitForFinished(kHangGuardMs))
            return -1;
        // Standard output and standard error are joined, so both the tool's summary and any error
        // text reach the assertion message.
        if (output)
            *output = QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QTemporaryDir dir_;
    QString folder_;
    QString docPath_;
    testing::FixtureRows rows_;
};

TEST_F(RenderPageTool, RendersTheFixtureToPngAndCachesItsRecords)
{
    const QString png = folder_ + QStringLiteral("/fixture.png");
    QString output;
    ASSERT_EQ(runTool({docPath_, QStringLiteral("0"), QStringLiteral("1"), png}, &output), 0) << output.toStdString();
    // On the first run nothing is cached yet, so all six records are laid out and none are
    // replayed.
    EXPECT_TRUE(output.contains(QLatin1String("6 laid out, 0 replayed, 4 bars"))) << output.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(794, 1123));  // A4 at 96 dpi
    int inked = 0;
    // Counts pixels darker than mid-lightness in a band near the top of the page, x 60 to 739 and
    // y 90 to 149.
    for (int y = 90; y < 150; ++y)
        for (int x = 60; x < 740; ++x)
            inked += QColor(image.pixel(x, y)).lightness() < 128;
    EXPECT_GT(inked, 100);  // the score line's digits

    // Second run replays the five cached lists; the picture is drawn again.
    ASSERT_EQ(runTool({docPath_, QStringLiteral("0"), QStringLiteral("2"), folder_ + QStringLiteral("/fixture2.png")},
                      &output), 0);
    // The cached lists live in the document, so a second process replays five of them. The third
    // argument "2" in place of "1" gives roughly double each side: 1588 x 2245 against 794 x 1123.
    EXPECT_TRUE(output.contains(QLatin1String("1 laid out, 5 replayed, 4 bars"))) << output.toStdString();
    EXPECT_EQ(QImage(folder_ + QStringLiteral("/fixture2.png")).size(), QSize(1588, 2245));
}

TEST_F(RenderPageTool, WritesAMetafile)
{
    const QString emf = folder_ + QStringLiteral("/fixture.emf");
    QString output;
    ASSERT_EQ(runTool({docPath_, QStringLiteral("0"), QStringLiteral("1"), emf}, &output), 0) << output.toStdString();
    QFile file(emf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(48);
    ASSERT_EQ(head.size(), 48);
    // Bytes 40 to 43 of an EMF header hold the " EMF" signature.
    EXPECT_EQ(head.mid(40, 4), QByteArray(" EMF"));
    EXPECT_GT(file.size(), 1000);
}

TEST_F(RenderPageTool, RefusesBadArguments)
{
    // A non-numeric second argument and a third argument of zero are rejected with exit code 2. A
    // missing document gives exit code 1.
    EXPECT_EQ(runTool({docPath_, QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("a.png")}), 2);
    EXPECT_EQ(runTool({docPath_, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("a.png")}), 2);
    EXPECT_EQ(runTool({folder_ + QStringLiteral("/missing.cvd"), QStringLiteral("0"), QStringLiteral("1"),
                       folder_ + QStringLiteral("/a.png")}), 1);
}

// The engraver and the record drawings over the fixture, inside the test process.
TEST_F(RenderPageTool, RealLayoutWritesBoxesAndCaches)
{
    const auto fonts = registerNotationFonts(notationFontDir());
    ASSERT_TRUE(fonts.ok()) << fonts.error.toStdString();
    // Layout writes draw lists and heights into its rows, so it works on a copy and leaves the
    // tool's document untouched.
    const QString copy = docPath_ + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(docPath_, copy));
    db::Database db = db::Database::open(copy.toStdString());
    db::Recordset cursor(db, document::memTable());
    EngravingOptions options;
    options.systemFont = "Liberation Sans";
    options.programFolder = folder_;
    EngravingLayouter layouter(options);
    editor::SelectionSet selection;
    document::BarNumberSettings bars;
    draw::DrawingContext ctx;
    PageCanvas canvas;
    PageScene scene{cursor, layouter, selection, bars, ctx, canvas};
    PageView view;
    const PrintResult result = printdata(scene, view);
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.barsOnPage, 4);
    // Queries the row afresh on each call, so it sees what printdata wrote to the copy.
    auto field = [&](std::int64_t key, const char* name) {
        db::Recordset row(db, document::memTable(), db::Query().where("bh", db::Op::kEq, key));
        return row.value(name);
    };
    EXPECT_FALSE(field(rows_.score, "draw").toText().empty());
    EXPECT_FALSE(field(rows_.lyric1, "draw").toText().empty());
    // The picture row receives no draw list, unlike the score and lyric rows.
    EXPECT_TRUE(field(rows_.picture, "draw").isNull());
    EXPECT_NE(field(rows_.score, "h").toDouble(), 2100);  // the engraver's bottom
    EXPECT_EQ(layouter.notePositions().NoteCounts.empty(), false);
}

// The page the tool writes holds the pixels the compositor draws for it: grey levels for a page
// of notation only, the colours of a page with a picture.
TEST_F(RenderPageTool, WritesThePixelsOfThePageItDraws)
{
    const auto fonts = registerNotationFonts(notationFontDir());
    ASSERT_TRUE(fonts.ok()) << fonts.error.toStdString();
    // The colour pass must run first, because the grey pass deletes the picture row from the
    // original document for good.
    for (const bool withPicture : {true, false}) {
        if (!withPicture) {
            db::Database db = db::Database::open(docPath_.toStdString());
            db::Recordset row(db, document::memTable(), db::Query().where("bh", db::Op::kEq, rows_.picture));
            ASSERT_FALSE(row.eof());
            row.remove();
        }
        // The same pass as the tool's (the document's own options), on a copy laid out afresh as
        // the tool lays out the document.
        const QString copy = docPath_ + (withPicture ? QStringLiteral(".colour") : QStringLiteral(".grey"));
        ASSERT_TRUE(QFile::copy(docPath_, copy));
        db::Database db = db::Database::open(copy.toStdString());
        output::DocumentPageOutput pages(db, {.sysFont = "Liberation Sans", .programFolder = folder_});
        PageScene& scene = pages.scene(0);
        const PrintResult drawn = printdata(scene, pages.view(0, 1));
        ASSERT_TRUE(drawn.completed);
        // Converted so that it compares like for like with the written PNG, which is converted to
        // RGB32 as well.
        const QImage expected = scene.canvas.pic.convertToFormat(QImage::Format_RGB32);

        const QString png = folder_ + (withPicture ? QStringLiteral("/colour.png") : QStringLiteral("/grey.png"));
        QString output;
        ASSERT_EQ(runTool({docPath_, QStringLiteral("0"), QStringLiteral("1"), png}, &output), 0) << output.toStdString();
        const QImage written(png);
        ASSERT_EQ(written.size(), expected.size()) << withPicture;
        // The tool writes an 8-bit grey PNG exactly when the page has no picture.
        EXPECT_EQ(written.format() == QImage::Format_Grayscale8, !withPicture);
        EXPECT_EQ(largestChannelDifference(written.convertToFormat(QImage::Format_RGB32), expected), 0)
            << withPicture;
    }
}

// Composing the records' kept images gives the page that replaying their lists draws.
TEST_F(RenderPageTool, ComposedPageLooksLikeTheReplayedPage)
{
    const auto fonts = registerNotationFonts(notationFontDir());
    ASSERT_TRUE(fonts.ok()) << fonts.error.toStdString();
    db::Database db = db::Database::open(docPath_.toStdString());
    db::Recordset cursor(db, document::memTable());
    EngravingOptions options;
    options.systemFont = "Liberation Sans";
    options.programFolder = folder_;
    EngravingLayouter layouter(options);
    editor::SelectionSet selection;
    document::BarNumberSettings bars;
    draw::DrawingContext ctx;
    PageCanvas canvas;
    RecordImageCache images;
    PageScene scene{cursor, layouter, selection, bars, ctx, canvas};
    for (const float zoom : {1.0f, 1.5f}) {
        PageView view;
        view.ZoomFactor = zoom;
        // Without a cache, the first pass lays the records out and the second replays their lists.
        // The replayed page is then copied, because the canvas is reused.
        scene.recordImages = nullptr;
        printdata(scene, view);
        printdata(scene, view);
        const QImage replayed = canvas.Piczoom.copy();

        scene.recordImages = &images;
        // The pass that fills the cache composes nothing. This also holds at zoom 1.5, since zoom
        // is part of the cache key and the images kept at 1.0 miss.
        const PrintResult making = printdata(scene, view);
        EXPECT_EQ(making.composed, 0);
        // All five cached records are composed from their kept images.
        const PrintResult composed = printdata(scene, view);
        EXPECT_EQ(composed.composed, 5) << zoom;
        ASSERT_EQ(canvas.Piczoom.size(), replayed.size());
        // Layers blended in another order round differently by a level at most.
        EXPECT_LE(largestChannelDifference(canvas.Piczoom, replayed), 2) << zoom;
    }
}

}  // namespace
}  // namespace cantivo::render::compositor
