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
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"

namespace {

using namespace cantivo;

int run(const QString& midiPath, const QString& outPath) {
  const QString temporary = outPath + QStringLiteral(".part");
  QFile::remove(temporary);
  document::createEmptyDocument(temporary.toStdString());
  bool imported = false;
  {
    db::Database file = db::Database::open(temporary.toStdString());
    layout::FontMeasurer measurer;
    imported = midi::midiload::importMidiFile(midiPath.toStdString(), file, {},
                                              render::kScoreFontFamily, measurer);
  }
  if (!imported) {
    QFile::remove(temporary);
    std::fprintf(stderr, "%s: not a readable MIDI file of format 1\n", qPrintable(midiPath));
    return 1;
  }
  QFile::remove(outPath);
  if (!QFile::rename(temporary, outPath)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
    QFile::remove(temporary);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: cantivo_import_midi <in.mid> <out.cvd>\n");
    return 2;
  }
  const auto fonts = render::registerNotationFonts(render::notationFontDir());
  if (!fonts.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(fonts.error));
    return 1;
  }
  int code = 1;
  try {
    code = run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const db::DbError& error) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.what());
  }
  render::draw::TextFont::releaseCachedFonts();
  return code;
}
