/*
 * Times TxtToPic2 on three kinds of record. The first is two verses of lyrics aligned to sixteen
 * note positions and recorded into a display list. The second is a small PNG picture, drawn with
 * and without the picture cache kept between draws. The third is a generated metafile of 1 or 12
 * MB of pen records, read from its file on every draw. Each benchmark builds a TextRecordScene
 * from a fresh context, a NullDrawTarget, a PageTextMeasurer, the empty NoMarks and a
 * PictureCache. The picture benchmarks point the scene at a temporary home whose pic folder gets
 * the named file first.
 */
#include "render/draw/draw_target.h"
#include "render/fonts/notation_fonts.h"
#include "render/records/page_text_measurer.h"
#include "render/records/text_record.h"

#include <benchmark/benchmark.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace cantivo;
using namespace cantivo::render::records;

// Every override is empty, so records that draw marks spend nothing on them here.
class NoMarks final : public MarkDrawings {
public:
    void ShowLineTitle(render::draw::DrawingContext&, render::draw::DrawTarget&, double, double, double,
                       const QString&, int, qint32) override {}
    void lianyinxian(render::draw::DrawingContext&, render::draw::DrawTarget&, double, double, double, double,
                     const QString&, int, bool, qint32) override {}
    void lianyinxian2(render::draw::DrawingContext&, render::draw::DrawTarget&, double, double, double, double,
                      const QString&, int, qint32) override {}
    void fangfuxian(render::draw::DrawingContext&, render::draw::DrawTarget&, double, double, double, double, int,
                    const QString&, qint32) override {}
    void printline(render::draw::DrawingContext&, render::draw::DrawTarget&, double, double, double, double, int,
                   int, qint32) override {}
};

QGuiApplication& app()
{
    // argc and argv are static because QGuiApplication keeps referring to them for as long as it
    // exists; the instance is made once, on the first call.
    static int argc = 1;
    static char name[] = "textrec_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

layout::NotePositions sixteenNotes()
{
    layout::NotePositions notes;
    notes.LastVoiceLine = 0;
    notes.LyricBandTop = {0};
    std::vector<double> xs;
    for (int i = 0; i < 16; ++i)
        xs.push_back(1000 + 700 * i);
    notes.NoteCounts = {16};
    notes.NoteDigitWidths = {std::vector<double>(16, 180)};
    notes.NoteXPositions = {xs};
    return notes;
}

// Two verses of sixteen aligned syllables, recorded into a display list as the compositor does.
void BM_AlignedLyricRecord(benchmark::State& state)
{
    app();
    render::draw::DrawingContext ctx;
    render::draw::NullDrawTarget target;
    PageTextMeasurer measurer;
    NoMarks marks;
    PictureCache pictures;
    const layout::NotePositions notes = sixteenNotes();
    TextRecordScene scene{ctx, target, measurer, marks, pictures, QString(), true, &notes};
    TextRecordFields record;
    record.fontName = QStringLiteral("Noto Sans CJK SC");
    record.fontSize = 12;
    record.layer = kLyricLayer;
    record.text = QStringLiteral("一 闪 一 闪 亮 晶 晶，满 天 都 是 小 星 星。/ 挂\r\n"
                                 "Twin kle twin kle lit tle star, how I won der what you are");
    for (auto _ : state) {
        // Each iteration records a fresh list, and the string endRecording returns goes to
        // DoNotOptimize so the recording is kept.
        ctx.beginRecording();
        benchmark::DoNotOptimize(TxtToPic2(record, scene));
        benchmark::DoNotOptimize(ctx.endRecording());
    }
}
BENCHMARK(BM_AlignedLyricRecord)->UseRealTime();

// A picture record redrawn from the cache, against reading its file every time.
void BM_PictureRecord(benchmark::State& state)
{
    app();
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("pic"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(QDir(home.path()).filePath(QStringLiteral("pic/p.png")));

    render::draw::DrawingContext ctx;
    render::draw::NullDrawTarget target;
    PageTextMeasurer measurer;
    NoMarks marks;
    PictureCache pictures;
    TextRecordScene scene{ctx, target, measurer, marks, pictures, home.path(), true, nullptr};
    TextRecordFields record;
    record.x = 1000;
    record.y = 1000;
    record.right = 4000;
    record.bottom = 3000;
    record.layer = kSymbolLayer;
    record.text = QStringLiteral(">img2p.png");
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        // With Arg(0), ImgSpPicInit runs before every draw. With Arg(1) it never runs, so pictures
        // keeps whatever the earlier draws left in it.
        if (!cached)
            pictures.ImgSpPicInit();
        benchmark::DoNotOptimize(TxtToPic2(record, scene));
    }
}
BENCHMARK(BM_PictureRecord)->Arg(0)->Arg(1)->UseRealTime();

// A metafile of nothing but pen create records (the object table full after 65,535), `bytes` long.
QByteArray createRecordsMetafile(qint64 bytes)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Each pen record is 16 bytes, so the size sets the count: 1 MB (1 << 20) gives 65,536 records
    // and 12 MB gives 786,432.
    const quint32 records = quint32(bytes / 16);
    // The size field counts the whole file in 16-bit words: 9 for this header, 5 for the extent
    // record, 8 per pen record and 3 for the end record.
    s << quint16(1) << quint16(9) << quint16(0x0300) << quint32(9 + records * 8 + 5 + 3) << quint16(65535)
      << quint32(8) << quint16(0);
    s << quint32(5) << quint16(0x020C) << qint16(100) << qint16(100);  // window extent
    for (quint32 i = 0; i < records; ++i)  // CreatePenIndirect: style, width, colour
        s << quint32(8) << quint16(0x02FA) << quint16(0) << qint16(1) << qint16(0) << quint32(0x0000FF);
    s << quint32(3) << quint16(0);  // end
    return out;
}

// A picture record of a metafile of so many MB of create records, read from its file each time.
void BM_CreateRecordsMetafile(benchmark::State& state)
{
    app();
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("pic"));
    QFile file(QDir(home.path()).filePath(QStringLiteral("pic/many.wmf")));
    // A failed open or write skips the benchmark rather than timing a picture whose file is
    // absent.
    if (!file.open(QIODevice::WriteOnly) || file.write(createRecordsMetafile(state.range(0) << 20)) < 0) {
        state.SkipWithError("cannot write the metafile");
        return;
    }
    file.close();

    render::draw::DrawingContext ctx;
    render::draw::NullDrawTarget target;
    PageTextMeasurer measurer;
    NoMarks marks;
    PictureCache pictures;
    TextRecordScene scene{ctx, target, measurer, marks, pictures, home.path(), true, nullptr};
    TextRecordFields record;
    record.x = 1000;
    record.y = 1000;
    record.right = 4000;
    record.bottom = 3000;
    record.layer = kSymbolLayer;
    record.text = QStringLiteral(">img2many.wmf");
    for (auto _ : state) {
        pictures.ImgSpPicInit();
        benchmark::DoNotOptimize(TxtToPic2(record, scene));
    }
}
BENCHMARK(BM_CreateRecordsMetafile)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
