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
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "tool_run/tool_run.h"

namespace {

using namespace cantivo;

// The document under its scratch name, removed unless it was put in place.
struct PartFile {
  QString path;
  bool kept = false;
  ~PartFile() {
    if (!kept) {
      QFile::remove(path);
      QFile::remove(path + QStringLiteral("-journal"));
    }
  }
};

int run(const QString& midiPath, const QString& outPath) {
  PartFile part{outPath + QStringLiteral(".part")};
  QFile::remove(part.path);
  document::createEmptyDocument(part.path.toStdString());
  bool imported = false;
  std::string why;
  {
    db::Database file = db::Database::open(part.path.toStdString());
    layout::FontMeasurer measurer;
    imported = midi::midiload::importMidiFile(midiPath.toStdString(), file, {},
                                              render::kScoreFontFamily, measurer, why);
  }
  if (!imported) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(midiPath), why.c_str());
    return 1;
  }
  QFile::remove(outPath);
  if (!QFile::rename(part.path, outPath)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
    return 1;
  }
  part.kept = true;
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
  return tools::runTool(argv[2], [&] { return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])); });
}
