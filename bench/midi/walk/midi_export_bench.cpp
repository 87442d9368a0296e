// Export MIDI of a 50-page document: 12 score lines of four bars a page, two of them with two
// voice lines, measured with the real fonts. Goal: under 0.2 s.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "document/schema/document_schema.h"
#include "midi/walk/midi_export.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "support/bench_application.h"

namespace {

using namespace cantivo;

constexpr int kPages = 50;

// Builds a 50-page document of 600 score records once; exportOnce then writes it to fifty.mid,
// overwriting the file on each call.
class FiftyPages {
public:
    FiftyPages()
    {
        cantivo::bench::benchApplication();
        // The static makes the font registration happen once per process.
        static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
        (void)fonts;
        path_ = dir_.filePath(QStringLiteral("fifty.cvd")).toStdString();
        document::createEmptyDocument(path_);
        db_ = std::make_unique<db::Database>(db::Database::open(path_));
        db::Recordset mem(*db_, document::memTable());
        db::Transaction transaction(mem);
        for (int page = 0; page < kPages; ++page) {
            for (int line = 0; line < 12; ++line) {
                const char* text = line % 6 == 5 ? "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /\r\n"
                                                   "q135w : 5 3 / <4 4 2 : / Tz1z2Vz3 3 4 / 5 : : : /"
                                                 : "1 2 3 1 / z1z2 3 5 : / 6; z5 4 3 / 2 5 1 0 /";
                mem.addNew();
                mem.set("p", page);
                mem.set("t", 1);
                mem.set("x", 900);
                // Lines start at y 900 and step 1250 down to 14650; each ends 600 lower.
                mem.set("y", 900 + line * 1250);
                mem.set("w", 11000);
                mem.set("h", 900 + line * 1250 + 600);
                mem.set("datap", text);
                mem.set("note", true);
                mem.set("fn", "rododudarodo");
                mem.set("fs", 16);
                mem.update();
            }
        }
        transaction.commit();
        out_ = dir_.filePath(QStringLiteral("fifty.mid")).toStdString();
    }

    bool exportOnce()
    {
        // A new page-walk host is made on each call; the busy flag and error text are discarded,
        // and only the returned success counts.
        midi::PlainPageWalkHost host(*db_);
        bool busy = false;
        std::string error;
        return midi::exportMidiFile(*db_, out_, midi::documentLayoutSettings(*db_), measurer_, host, busy, error);
    }

private:
    QTemporaryDir dir_;
    std::string path_, out_;
    std::unique_ptr<db::Database> db_;
    layout::FontMeasurer measurer_;
};

void BM_ExportFiftyPages(benchmark::State& state)
{
    FiftyPages doc;
    for (auto _ : state) {
        if (!doc.exportOnce()) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportFiftyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
