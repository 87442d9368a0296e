// Draws one page with a score line, two verses of aligned lyrics, a crescendo, a slur, a
// section bracket, a bracket, a wavy line, a snapped picture and a missing picture, and saves it as PNG.
#include "render/draw/painter_target.h"
#include "render/draw/primitives.h"
#include "render/draw/text_font.h"
#include "render/layout/score_layout.h"
#include "render/fonts/notation_fonts.h"
#include "render/record_marks/engraved_marks.h"
#include "render/records/page_text_measurer.h"
#include "render/records/text_record.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace cantivo;
using render::records::TextRecordFields;

// Used only for the note-head strips drawn directly with the painter.
constexpr double kTwipsPerPixel = 15;

// Builds a text record whose box is x, y, right, bottom in twips, with a fixed 12-point font and
// the given layer.
TextRecordFields record(const QString& text, int layer, double x, double y, double right, double bottom)
{
    TextRecordFields r;
    r.x = x;
    r.y = y;
    r.right = right;
    r.bottom = bottom;
    r.fontName = QStringLiteral("Noto Sans CJK SC");
    r.fontSize = 12;
    r.text = text;
    r.layer = layer;
    r.bak = QStringLiteral("DQY");
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    // Notation fonts must be registered before the layout or any drawing; a failure exits with 1.
    const render::FontRegistration fonts = render::registerNotationFonts(render::notationFontDir());
    if (!fonts.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(fonts.error));
        return 1;
    }

    // A program folder with one gallery picture.
    QTemporaryDir home;
    // The temporary folder acts as the program folder, and its "pic" gallery holds sun.png. It is
    // removed when home goes out of scope at the end of main.
    QDir(home.path()).mkpath(QStringLiteral("pic"));
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(255, 220, 120));
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 60, 40));
        p.drawEllipse(QRectF(14, 6, 36, 36));
    }
    // Only sun.png is written, so ">img2sun.png" finds its picture and ">img2missing.png" does
    // not.
    picture.save(QDir(home.path()).filePath(QStringLiteral("pic/sun.png")));

    // At 15 twips per pixel the page spans 15000 by 8400 twips, so the text record at 7300–7600
    // twips falls at about 487–507 pixels.
    QImage page(1000, 560, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    // Held in a unique_ptr so it can be destroyed before painter.end().
    auto target = std::make_unique<render::draw::PainterTarget>(painter);
    render::draw::DrawingContext ctx;

    render::records::PageTextMeasurer measurer;

    // The score line's positions come from the layout; its digits are drawn plainly at them.
    layout::ScoreLineInput score;
    const std::u32string notes = U"1 2 3 1 1 2 3 1 3 4 5 0";
    score.text = notes;
    score.record.xTwips = 1500;
    score.record.yTwips = 1500;
    score.record.rightTwips = 13500;
    score.record.bottomTwips = 2100;
    const layout::ScoreLineLayout laid = layout::layoutScoreLine(score, measurer);
    const layout::NotePositions& positions = laid.positions;
    // Both lists must be non-empty, because the drawing below indexes voice 0 of each.
    if (positions.NoteCounts.empty() || positions.VoiceLineTops.empty()) {
        std::fprintf(stderr, "the score line was not laid out\n");
        return 1;
    }
    const QString scoreFont = QString::fromLatin1(render::kScoreFontFamily);
    std::size_t n = 0;
    // Spaces are skipped without advancing n, so each digit takes the next note position of voice
    // 0. Digits beyond the laid-out positions are skipped.
    for (char32_t c : notes) {
        if (c == U' ' || n >= positions.NoteXPositions[0].size())
            continue;
        render::draw::DrawAntiAliasText(ctx, *target, QString(QChar(c)), float(positions.NoteXPositions[0][n]),
                                        float(positions.VoiceLineTops[0]), 1, 1, scoreFont, 16, 0);
        ++n;
    }

    render::records::EngravedMarks marks(
        measurer, {"Noto Sans CJK SC", {}, layout::FontSpec{"Noto Sans CJK SC", 10}, &positions});
    render::records::PictureCache pictures;
    render::records::TextRecordScene scene{ctx, *target, measurer, marks, pictures, home.path(), true, &positions};

    // Both lyric verses are placed 60 twips below the laid-out score line.
    const double below = laid.bottomTwips + 60;
    const std::vector<TextRecordFields> records = {
        record(QStringLiteral("“两 只 老 虎，两 只 老 虎，跑 得 快！ / 跑 得"),
               render::records::kLyricLayer, 1500, below, 13500, below + 300),
        record(QStringLiteral("|Two ti-| gers, two ti gers, run so fast, <H> run <S> so\r\n"
                              "(Bro ther John, are you sleep ing? Morn ing bells are ring ing extra"),
               render::records::kLyricLayer, 1500, below + 320, 13500, below + 900),
        record(QStringLiteral(">jianqiang"), render::records::kSymbolLayer, 1800, 4700, 5800, 4950),
        record(QStringLiteral(">jianruo2"), render::records::kSymbolLayer, 6400, 4700, 9400, 4950),
        record(QStringLiteral(">lianyinxian1"), render::records::kSymbolLayer, 1600, 1150, 4400, 1350),
        record(QStringLiteral(">yueduanxian1"), render::records::kSymbolLayer, 9500, 800, 13400, 1000),
        record(QStringLiteral(">BLX1"), render::records::kSymbolLayer, 1800, 5300, 6800, 5500),
        record(QStringLiteral(">zhixian3"), render::records::kSymbolLayer, 7200, 5200, 10200, 5520),
        record(QStringLiteral(">zpkh"), render::records::kSymbolLayer, 700, 1400, 1000, 3400),
        record(QStringLiteral(">shux"), render::records::kSymbolLayer, 10600, 5100, 10900, 6300),
        record(QStringLiteral(">img2sun.png"), render::records::kSymbolLayer, 6150, 6200, 7110, 6920),
        record(QStringLiteral(">img2missing.png"), render::records::kSymbolLayer, 11200, 6200, 12160, 6920),
        record(QStringLiteral("A text record spread over its box"), render::records::kTextLayer, 1500, 7300, 13500,
               7600),
    };
    // Each record is copied, so setting exp changes only the copy passed to TxtToPic2. Text-layer
    // records get "1,".
    for (TextRecordFields r : records) {
        if (r.layer == render::records::kTextLayer)
            r.exp = QStringLiteral("1,");
        const render::records::RecordBoxUpdate box = render::records::TxtToPic2(r, scene);
        // Prints the first 24 characters with CR and LF turned into spaces, and "-" for each box
        // field that TxtToPic2 left unset.
        std::printf("%-24s x=%s w=%s h=%s\n", qPrintable(r.text.left(24).replace(u'\n', u' ').replace(u'\r', u' ')),
                    box.x ? qPrintable(QString::number(*box.x)) : "-",
                    box.right ? qPrintable(QString::number(*box.right)) : "-",
                    box.bottom ? qPrintable(QString::number(*box.bottom)) : "-");
    }
    // The note heads' boxes, to check the alignment by eye.
    painter.setPen(QColor(0, 160, 220, 120));
    // Each note gets a 2-pixel strip 3 pixels above the lyric top, converted from twips. A note at
    // 1500 twips starts at 100 pixels.
    for (std::size_t n = 0; n < positions.NoteXPositions[0].size(); ++n)
        painter.drawRect(QRectF(positions.NoteXPositions[0][n] / kTwipsPerPixel, below / kTwipsPerPixel - 3,
                                positions.NoteDigitWidths[0][n] / kTwipsPerPixel, 2));
    // The target goes first, then the painter ends, and cached fonts are released before the page
    // is saved.
    target.reset();
    painter.end();
    render::draw::TextFont::releaseCachedFonts();
    if (!page.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
