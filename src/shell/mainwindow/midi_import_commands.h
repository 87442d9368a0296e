#pragma once

#include "midi/midiload/import_options.h"

namespace cantivo::shell {

class frmmain;

// File > Import MIDI ("mnufileopenmidi"): the import dialog over the window.
void addMidiImportCommands(frmmain& window);

// Lays the chosen tracks out as score lines of a new untitled document in a new tab and shows
// it; false when no document could be made or the records could not be written (the records
// added until then are kept).
bool importMidiTracks(frmmain& window, const midi::midiload::ImportTracks& tracks,
                      const midi::midiload::ImportOptions& options);

}  // namespace cantivo::shell
