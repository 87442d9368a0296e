// Engraves score lines to a PNG picture.
// Usage: cantivo_engrave_png <score.txt> <out.png> [zoom]
// The score file holds one record per paragraph; its lines are the record's voice lines. A
// paragraph may start with "#exp <value>" to set the record's `exp` field.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

#include "core/code/utf.h"
#include "render/draw/gdip_startup.h"
#include "render/draw/painter_target.h"
#include "render/layout_measure/font_measurer.h"
#include "render/engrave/txttopic.h"
#include "render/fonts/notation_fonts.h"

namespace {

using namespace cantivo;

// Page geometry is kept in twips and turned into pixels by dividing by kTpp and multiplying by the
// zoom: at the default zoom of 1.5 the image is int(11907 / 15 * 1.5) = 1190 pixels wide.
constexpr double kPageWidthTwips = 11907;
constexpr double kMarginTwips = 900;
constexpr double kRecordGapTwips = 500;
constexpr double kTpp = 15;

struct Paragraph {
    QStringList lines;
    std::optional<std::string> exp;
};

// Returns an empty list when the file cannot be opened. A whitespace-only line ends a paragraph,
// and a paragraph is kept only if it has at least one voice line, so a lone "#exp" paragraph is
// dropped. The last paragraph is kept even without a trailing blank line.
QList<Paragraph> readParagraphs(const QString& path) {
    QFile file(path);
    QList<Paragraph> out;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    QTextStream in(&file);
    Paragraph current;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty()) {
            if (!current.lines.isEmpty()) out.append(current);
            current = Paragraph{};
        } else if (line.startsWith(QLatin1String("#exp "))) {
            // Everything after the five-character prefix is kept as is. A later "#exp" line in the
            // same paragraph replaces the earlier value.
            current.exp = line.mid(5).toStdString();
        } else if (!line.startsWith(QLatin1Char('#'))) {
            // Any other line starting with '#' is skipped.
            current.lines.append(line);
        }
    }
    if (!current.lines.isEmpty()) out.append(current);
    return out;
}

}  // namespace

// Exits with 2 on wrong usage and 1 when fonts, the score or the output file fail.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: cantivo_engrave_png <score.txt> <out.png> [zoom]\n");
        return 2;
    }
    const double zoom = argc > 3 ? QString::fromLocal8Bit(argv[3]).toDouble() : 1.5;
    const auto fonts = render::registerNotationFonts(render::notationFontDir());
    if (!fonts.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(fonts.error));
        return 1;
    }
    // GDI+ starts before any drawing and is shut down only after the painter's scope has closed.
    render::draw::InitGdip();
    const QList<Paragraph> records = readParagraphs(QString::fromLocal8Bit(argv[1]));
    if (records.isEmpty()) {
        std::fprintf(stderr, "no score lines in %s\n", argv[1]);
        return 1;
    }

    layout::FontMeasurer measurer;
    // Lay out once to learn the height, then draw.
    QImage image(int(kPageWidthTwips / kTpp * zoom), int(records.size() * 2400 / kTpp * zoom) + 100,
                 QImage::Format_ARGB32);
    // The height allows 2400 twips per record plus 100 pixels: three records at zoom 1.5 give 3 *
    // 2400 / 15 * 1.5 + 100 = 820 pixels.
    image.fill(Qt::white);
    {
        // The painter lives in this inner scope so it finishes with the image before GDI+ is shut
        // down and the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        render::draw::PainterTarget target(painter);
        render::draw::DrawingContext ctx;
        ctx.zoom = {float(zoom), float(zoom)};
        ctx.RecordFirstBar = 0;
        double y = kMarginTwips;
        for (const Paragraph& record : records) {
            std::u32string text;
            // The paragraph's lines are joined with CR LF into one UTF-32 text, forming one
            // record's voice lines.
            for (int i = 0; i < record.lines.size(); ++i) {
                if (i) text += U"\r\n";
                text += textcode::utf8ToU32(record.lines[i].toStdString());
            }
            engrave::TxtTopicInput input;
            input.line.text = text;
            input.line.record.xTwips = kMarginTwips;
            input.line.record.yTwips = y;
            input.line.record.rightTwips = kPageWidthTwips - kMarginTwips;
            input.line.record.exp = record.exp;
            input.barNumbers = {"Liberation Sans", 8, 0, true};
            const auto result = engrave::txttopic(ctx, target, input, measurer);
            // A record that does not complete is reported, and the remaining records are still
            // drawn.
            if (!result.completed) std::fprintf(stderr, "record at y %.0f did not complete\n", y);
            // When no bottom is returned, the record is taken as 600 twips tall. For example, y =
            // 900 gives a next top of 900 + 600 + 500 = 2000.
            y = result.bottomTwips.value_or(y + 600) + kRecordGapTwips;
        }
    }
    render::draw::TerminateGdip();
    // QImage picks the file format from the output name's extension.
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
