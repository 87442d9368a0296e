// A MIDI file written by the program's own export imports with the same notes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/code/utf.h"
#include "document/schema/document_schema.h"
#include "midi/midiload/load_midi_file.h"
#include "midi/walk/midi_export.h"
#include "platform/db/recordset.h"
#include "render/layout/fixed_measurer.h"

namespace cantivo::midi::midiload {
namespace {

// Two score lines on page 0 at heights 2000 and 3000 are exported to one MIDI file and parsed
// again. The notes come back as one track whose text is the first line's text followed directly by
// the second's.
TEST(MidiExportRoundTrip, ExportedScoreLinesImportWithTheirNotes) {
  QTemporaryDir dir;
  const std::string docPath = dir.filePath("song.cvd").toStdString();
  document::createEmptyDocument(docPath);
  db::Database doc = db::Database::open(docPath);
  const struct {
    double y;
    const char* datap;
  } lines[] = {{2000, "1 2 3 4/5 6 7 81/"}, {3000, "z1z2 z3z4 5:/6 <4 3 2/1:::/"}};
  for (const auto& line : lines) {
    db::Recordset mem(doc, document::memTable());
    mem.addNew();
    mem.set("x", 500.0);
    mem.set("y", line.y);
    mem.set("w", 9000.0);
    mem.set("h", line.y + 400);
    mem.set("t", 1);
    mem.set("p", 0);
    mem.set("fn", "rododudarodo");
    mem.set("fs", 16.0);
    mem.set("datap", line.datap);
    mem.set("note", true);
    mem.set("bak", "");
    mem.update();
  }
  const std::string midiPath = dir.filePath("song.mid").toStdString();
  PlainPageWalkHost host(doc);
  layout::testing::FixedMeasurer measurer;
  bool busy = false;
  std::string error;
  ASSERT_TRUE(exportMidiFile(doc, midiPath, layout::LayoutSettings{}, measurer, host, busy, error)) << error;

  ImportTracks tracks;
  // ParseMidiFile runs with default options. Tracks whose text is empty are skipped, so exactly
  // one track may hold notes.
  ASSERT_TRUE(ParseMidiFile(midiPath, {}, tracks));
  std::vector<std::string> texts;
  for (int i = 0; i < tracks.count; ++i) {
    const std::string text = textcode::u32ToUtf8(tracks.tracks[static_cast<std::size_t>(i)].text);
    if (!text.empty()) texts.push_back(text);
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "1 2 3 4/5 6 7 81/z1z2 z3z4 5:/6 <4 3 2/1:::/");
}

}  // namespace
}  // namespace cantivo::midi::midiload
