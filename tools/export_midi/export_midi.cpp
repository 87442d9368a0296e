// Usage: cantivo_export_midi <document.cvd> <out.mid>
// Walks every page of the document and writes the MIDI file as Export MIDI does.
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "document/schema/document_schema.h"
#include "midi/walk/midi_export.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/files/atomic_file.h"
#include "platform/files/scratch_folder.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "tool_run/tool_run.h"

namespace {

using namespace cantivo;

int run(const char* docPath, const char* outPath)
{
    // The walk reads the document through a private copy; the document itself is never written.
    const platform::ScratchFolder work(platform::temporaryFolder(), QStringLiteral("cantivo_export_midi"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder in %s\n", qPrintable(platform::temporaryFolder()));
        return 1;
    }
    db::Database db = db::Database::openCopy(docPath, work.filePath(QStringLiteral("export.cvd")).toStdString());
    document::requireDocumentFields(db);
    const layout::LayoutSettings settings = midi::documentLayoutSettings(db);
    layout::FontMeasurer measurer;
    midi::PlainPageWalkHost host(db);
    bool busy = false;
    std::string error;
    if (!midi::exportMidiFile(db, outPath, settings, measurer, host, busy, error)) {
        std::fprintf(stderr, "cannot export %s: %s\n", docPath, error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    platform::reportFileSizeLimitAsError();
    if (argc != 3) {
        std::fprintf(stderr, "usage: cantivo_export_midi <document.cvd> <out.mid>\n");
        return 2;
    }
    return tools::runTool(argv[1], [&] { return run(argv[1], argv[2]); });
}
