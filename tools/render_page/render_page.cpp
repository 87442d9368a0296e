// Usage: cantivo_render_page <document.cvd> <page> <zoom> <out.png|out.emf>
// Draws the page (0-based) of the document through the page compositor. A path ending in
// ".emf" is written through the metafile recorder; any other as a picture. Cached display
// lists found in the document are replayed and new ones written back, as the editor does.
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "render/compositor/printdata.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/meta/enh_meta.h"
#include "render/page_output/document_page_output.h"
#include "tool_run/tool_run.h"

namespace {

using namespace cantivo;

// The page without its alpha channel, as grey levels when it holds only grey. An opaque pixel
// keeps its value and a grey one its level, as under QImage's own conversions; those build
// colour-space tables (grey) and start a pool of threads (RGB32), which took longer than
// compressing the page. A page with a translucent pixel goes through QImage's conversion.
QImage opaquePage(const QImage& page)
{
    const bool premultiplied = page.format() == QImage::Format_ARGB32_Premultiplied;
    const bool opaqueFormat = page.format() == QImage::Format_RGB32;
    if (!premultiplied && !opaqueFormat && page.format() != QImage::Format_ARGB32)
        return page.convertToFormat(QImage::Format_RGB32);
    QImage grey(page.size(), QImage::Format_Grayscale8);
    bool isGrey = true;
    const int width = page.width();
    for (int y = 0; y < page.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        uchar* to = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = from[x];
            if (!opaqueFormat && qAlpha(pixel) != 255) {
                const QImage opaque = page.convertToFormat(QImage::Format_RGB32);
                return opaque.allGray() ? opaque.convertToFormat(QImage::Format_Grayscale8) : opaque;
            }
            const int level = qRed(pixel);
            isGrey = isGrey && qGreen(pixel) == level && qBlue(pixel) == level;
            to[x] = uchar(level);
        }
    }
    if (isGrey)
        return grey;
    QImage opaque = page;
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    return opaque;
}

// Writes the page without its alpha channel: as grey when it holds only grey (a third of the
// bytes to filter and pack), and as PNG at zlib level 1 (compressing took two thirds of the
// tool's time at the default level).
bool writePagePicture(const QImage& page, const QString& outPath, QString* error)
{
    const QImage opaque = opaquePage(page);
    const bool png = outPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    // PNG is built into QtGui. Without plugin folders the writer does not load every
    // image-format plugin (and the libraries behind them) to ask whether one of them writes PNG;
    // the page has been drawn, so no picture needs a plugin any more.
    if (png)
        QCoreApplication::setLibraryPaths({});
    // The picture is made in memory and replaces an earlier file only once it is on the disk whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? QByteArrayLiteral("png") : QFileInfo(outPath).suffix().toLatin1());
    if (png)
        writer.setQuality(85);  // zlib level 1
    if (!writer.write(opaque)) {
        *error = writer.errorString();
        return false;
    }
    return platform::writeFileAtomically(outPath, bytes, error);
}

int run(const QString& docPath, int page, float zoom, const QString& outPath)
{
    db::Database db = db::Database::open(docPath.toStdString());
    document::requireDocumentFields(db);
    // The page engraves with the document's own options (bar numbers, spacing, slurs, brackets)
    // and its bar-count record, as the window draws it.
    render::output::DocumentPageOutput pages(
        db, {.sysFont = "Liberation Sans", .programFolder = platform::programFolder()});
    render::compositor::PageScene& scene = pages.scene(page);
    render::compositor::PageView view = pages.view(page, zoom);
    render::draw::DrawingContext& ctx = scene.ctx;
    render::compositor::PageCanvas& canvas = scene.canvas;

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
        if (!result.error.empty()) {
            std::fprintf(stderr, "cannot draw page %d of %s: %s\n", page, qPrintable(docPath), result.error.c_str());
            return 1;
        }
        if (!meta.CloseMeta()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(outPath), qPrintable(meta.lastError()));
            return 1;
        }
        std::printf("page %d: %d laid out, %d replayed, %d bars\n", result.page, result.laidOut, result.replayed,
                    result.barsOnPage);
        return 0;
    }
    const auto result = render::compositor::printdata(scene, view);
    if (!result.error.empty()) {
        std::fprintf(stderr, "cannot draw page %d of %s: %s\n", page, qPrintable(docPath), result.error.c_str());
        return 1;
    }
    // The selection code paints the canvas only for a page with rows.
    const QImage& image = result.empty ? canvas.Piczoom : canvas.pic;
    QString why;
    if (!writePagePicture(image, outPath, &why)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(outPath), qPrintable(why));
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
    platform::reportFileSizeLimitAsError();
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
    return tools::runTool(argv[1], [&] {
        return run(QString::fromLocal8Bit(argv[1]), page, zoom, QString::fromLocal8Bit(argv[4]));
    });
}
