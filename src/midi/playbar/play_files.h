#pragma once

#include <string>

#include "midi/events/walk_state.h"

namespace cantivo::midi {

// The files a play command leaves for the play bar in the work folder: the MIDI file "data.tmp",
// the cursor records "pos.x" and the page pictures "m<page>.tmp".
struct PlayFiles {
    std::string folder;

    std::string dataPath() const { return folder + "/data.tmp"; }
    std::string cursorPath() const { return folder + "/pos.x"; }
    std::string pageImagePath(int page) const { return folder + "/m" + std::to_string(page) + ".tmp"; }

    // Makes the folder, readable by its owner alone, when it does not exist; false with a reason.
    bool ensureFolder(std::string& error) const;
    // Writes "data.tmp" and "pos.x" from a play walk; false with a reason, leaving neither.
    bool write(const MidiWalkState& state, std::string& error) const;
    // Deletes "data.tmp", "pos.x" and the page pictures.
    void removePlayFiles() const;
    // Deletes the page pictures "m<page>.tmp" of the folder.
    void removePagePictures() const;
    static bool isPagePictureName(const std::string& name);
};

}  // namespace cantivo::midi
