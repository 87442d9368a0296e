// Usage: cantivo_import_midi <in.mid> <out.cvd>
// Reads a format-1 MIDI file with the import dialog's default options (4/4, every track, ties,
// bars fitted to the width) and writes a new document of its score lines; an existing output
// file is replaced.
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "document/schema/document_schema.h"
#include "midi/midiload/midi_document.h"
#include "platform/db/db_error.h"
#include "platform/files/atomic_file.h"
#include "platform/files/scratch_journal.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "tool_run/tool_run.h"

namespace {

using namespace cantivo;

int run(const QString& midiPath, const QString& outPath) {
  // The document is made under a scratch name of its own and replaces an earlier one whole.
  platform::AtomicFileTarget out(outPath);
  if (out.scratchPath().isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(out.error()));
    return 1;
  }
  const QString part = out.scratchPath();
  // The store makes its own file there, with a side file that a kill may leave too.
  const QByteArray sideFile = QFile::encodeName(part + QStringLiteral("-journal"));
  platform::ScratchJournal::note(sideFile);
  QFile::remove(part);
  bool imported = false;
  std::string why;
  {
    document::createEmptyDocument(part.toStdString());
    db::Database file = db::Database::open(part.toStdString());
    layout::FontMeasurer measurer;
    imported = midi::midiload::importMidiFile(midiPath.toStdString(), file, {},
                                              render::kScoreFontFamily, measurer, why);
  }
  QFile::remove(part + QStringLiteral("-journal"));
  platform::ScratchJournal::forget(sideFile);
  if (!imported) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(midiPath), why.c_str());
    return 1;
  }
  QString error;
  if (!out.commit(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  platform::reportFileSizeLimitAsError();
  if (argc != 3) {
    std::fprintf(stderr, "usage: cantivo_import_midi <in.mid> <out.cvd>\n");
    return 2;
  }
  return tools::runTool(argv[2], [&] { return run(QFile::decodeName(argv[1]), QFile::decodeName(argv[2])); });
}
