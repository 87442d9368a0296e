/*
 * Puts imported MIDI tracks into a document store. importMidiFile parses the file, chooses every
 * track and hands over to importTracks. importTracks reads the page size from the header row
 * through pageLayoutOf and lays the tracks out as lines. It then checks the tallest system against
 * the voice lines a page holds. Only after that check does writeImportedLines add the lines in one
 * transaction.
 */
#include "midi/midiload/midi_document.h"

#include "core/code/utf.h"
#include "document/schema/document_schema.h"
#include "midi/midiload/load_midi_file.h"
#include "platform/db/recordset.h"

#include <string>

namespace cantivo::midi::midiload {

MidiPageLayout pageLayoutOf(db::Database& document, std::string notationFont) {
  MidiPageLayout page;
  page.notationFont = std::move(notationFont);
  db::Recordset header(document, document::headerTable());
  // With no header row, or a null or non-positive width or height, the MidiPageLayout defaults
  // stay.
  if (header.eof()) return page;
  const db::Value width = header.value("picw");
  const db::Value height = header.value("pich");
  if (!width.isNull() && width.toDouble() > 0) page.pageWidthTwips = width.toDouble();
  if (!height.isNull() && height.toDouble() > 0) page.pageHeightTwips = height.toDouble();
  return page;
}

void writeImportedLines(db::Database& document, const std::vector<ImportedLine>& lines,
                        const std::string& notationFont, long textColour) {
  db::Recordset mem(document, document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
  // commit is reached only after every row's update, so a throw from set or update leaves the
  // transaction uncommitted.
  db::Transaction commit(mem);
  for (const ImportedLine& line : lines) {
    mem.addNew();
    mem.set("x", line.x);
    mem.set("y", line.y);
    mem.set("w", line.w);
    mem.set("h", line.h);
    mem.set("t", 1);
    mem.set("p", line.page);
    mem.set("fn", notationFont);
    mem.set("fs", kImportedFontSize);
    mem.set("fc", textColour);
    mem.set("datap", textcode::u32ToUtf8(line.text));
    // Score lines are drawn as notation only when marked so.
    mem.set("note", true);
    mem.set("bak", "");
    mem.set("exp", "");
    mem.update();
  }
  commit.commit();
}

bool importMidiFile(const std::string& midiPath, db::Database& document,
                    const ImportOptions& options, const std::string& notationFont,
                    const layout::TextMeasurer& measurer, std::string& error) {
  ImportTracks tracks;
  if (!ParseMidiFile(midiPath, options, tracks)) {
    error = "not a readable MIDI file of format 1";
    return false;
  }
  if (tracks.count == 0) {
    error = "the MIDI file holds no track";
    return false;
  }
  // Every track read is chosen, as the import tool offers no choice.
  for (int i = 0; i < tracks.count; ++i) tracks.tracks[static_cast<std::size_t>(i)].selected = true;
  return importTracks(tracks, document, options, notationFont, measurer, error);
}

bool importTracks(const ImportTracks& tracks, db::Database& document, const ImportOptions& options,
                  const std::string& notationFont, const layout::TextMeasurer& measurer, std::string& error) {
  const MidiPageLayout page = pageLayoutOf(document, notationFont);
  const std::vector<ImportedLine> lines = LoadMidiStr(tracks, options, page, measurer);
  const int tallest = TallestSystem(lines);
  const int room = VoicesPerPage(page, measurer);
  // Checked before anything is written, so a system too tall leaves the document unchanged.
  if (tallest > room) {
    error = "a system of " + std::to_string(tallest) + " voice lines does not fit a page, which holds " +
            std::to_string(room);
    return false;
  }
  // The lines are written with text colour 0.
  writeImportedLines(document, lines, notationFont, 0);
  return true;
}

}  // namespace cantivo::midi::midiload
