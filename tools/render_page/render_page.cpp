// Usage: cantivo_render_page <document.cvd> <page> <zoom> <out.png|out.emf>
// Draws the page (0-based) of the document through the page compositor. A path ending in
// ".emf" is written through the metafile recorder; any other as a picture. Cached display
// lists found in the document are replayed and new ones written back, as the editor does.
#include <QGuiApplication>
#include <QImageWriter>
#include <QString>
#include <cstdio>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/meta/enh_meta.h"

namespace {

using namespace cantivo;

int run(const QString& docPath, int page, float zoom, const QString& outPath)
{
    db::Database db = db::Database::open(docPath.toStdString());
    db::Recordset cursor(db, document::headerTable());
    render::compositor::PageView view;
    if (!cursor.eof()) {
        view.PageWidth = cursor.value("picw").toDouble();
        view.PageHeight = cursor.value("pich").toDouble();
    }
    view.currentPage = page;
    view.ExportPage = page;
    view.ZoomFactor = zoom;
    view.sysFont = "Liberation Sans";

    render::compositor::EngravingOptions options;
    options.systemFont = view.sysFont;
    options.programFolder = platform::programFolder();
    options.barNumbers = {"Liberation Sans", 8, 0, true};
    render::compositor::EngravingLayouter layouter(options);
    editor::SelectionSet selection;
    document::BarNumberSettings barNumbers;
    render::draw::DrawingContext ctx;
    render::compositor::PageCanvas canvas;
    render::compositor::PageScene scene{cursor, layouter, selection, barNumbers, ctx, canvas};

    if (outPath.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive)) {
        render::meta::EnhMeta meta;
        const int right = render::compositor::zoomedPixels(view.PageWidth, 1);
        const int bottom = render::compositor::zoomedPixels(view.PageHeight, 1);
        if (!meta.OpenMeta(outPath, 0, 0, right, bottom)) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(outPath), qPrintable(meta.lastError()));
            return 1;
        }
        ctx.metafileTarget = &meta;
        ctx.MetaOutputMode = 1;
        view.ZoomFactor = 1;
        const auto result = render::compositor::printdata(scene, view);
        ctx.metafileTarget = nullptr;
        ctx.MetaOutputMode = 0;
        if (!meta.CloseMeta()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(outPath), qPrintable(meta.lastError()));
            return 1;
        }
        std::printf("page %d: %d laid out, %d replayed, %d bars\n", result.page, result.laidOut, result.replayed,
                    result.barsOnPage);
        return 0;
    }
    const auto result = render::compositor::printdata(scene, view);
    // The selection code paints the canvas only for a page with rows.
    const QImage& image = result.empty ? canvas.Piczoom : canvas.pic;
    // The page is opaque: written without its alpha channel, and as PNG at a fast compression
    // level (compressing took two thirds of the tool's time at the default level).
    QImageWriter writer(outPath);
    if (outPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        writer.setQuality(85);  // zlib level 1
    // A page of grey notation only is written as grey: a third of the bytes to filter and pack.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(opaque.allGray() ? opaque.convertToFormat(QImage::Format_Grayscale8) : opaque)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    std::printf("page %d: %d laid out, %d replayed, %d bars\n", result.page, result.laidOut, result.replayed,
                result.barsOnPage);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: cantivo_render_page <document.cvd> <page> <zoom> <out.png|out.emf>\n");
        return 2;
    }
    bool pageOk = false;
    bool zoomOk = false;
    const int page = QString::fromLocal8Bit(argv[2]).toInt(&pageOk);
    const float zoom = QString::fromLocal8Bit(argv[3]).toFloat(&zoomOk);
    if (!pageOk || page < 0 || !zoomOk || !(zoom > 0) || zoom > 16) {
        std::fprintf(stderr, "page must be a whole number from 0 and zoom a number above 0 up to 16\n");
        return 2;
    }
    const auto fonts = render::registerNotationFonts(render::notationFontDir());
    if (!fonts.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(fonts.error));
        return 1;
    }
    int code = 1;
    try {
        code = run(QString::fromLocal8Bit(argv[1]), page, zoom, QString::fromLocal8Bit(argv[4]));
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    }
    render::draw::TextFont::releaseCachedFonts();
    return code;
}
