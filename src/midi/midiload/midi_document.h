#pragma once

#include <string>
#include <vector>

#include "midi/midiload/midi_layout.h"
#include "platform/db/database.h"

namespace cantivo::midi::midiload {

inline constexpr double kImportedFontSize = 16;

// The page size of a document, from its header row (the defaults when it has none).
MidiPageLayout pageLayoutOf(db::Database& document, std::string notationFont);

// Adds the lines as score-line records (layer 1, notation) in one commit. Raises the store's
// errors; nothing is added then.
void writeImportedLines(db::Database& document, const std::vector<ImportedLine>& lines,
                        const std::string& notationFont, long textColour);

// Reads, lays out and writes a file into an empty document with the options, every track
// chosen (the import tool). False, with the reason in `error`, when the file cannot be read,
// holds no track or makes a system taller than a page.
bool importMidiFile(const std::string& midiPath, db::Database& document,
                    const ImportOptions& options, const std::string& notationFont,
                    const layout::TextMeasurer& measurer, std::string& error);
// Lays the chosen tracks out and writes them; false, with the reason in `error` and nothing
// written, when a system of them is taller than a page holds.
bool importTracks(const ImportTracks& tracks, db::Database& document, const ImportOptions& options,
                  const std::string& notationFont, const layout::TextMeasurer& measurer, std::string& error);

}  // namespace cantivo::midi::midiload
