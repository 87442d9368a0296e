#include "midi/playbar/play_files.h"

#include <filesystem>
#include <system_error>

#include "midi/midifile/midi_file_writer.h"

namespace cantivo::midi {

namespace fs = std::filesystem;

bool PlayFiles::ensureFolder(std::string& error) const {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (!fs::create_directories(folder, ec) && ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

bool PlayFiles::write(const MidiWalkState& state, std::string& error) const {
    if (!ensureFolder(error)) return false;
    if (!WriteMidiFile(dataPath(), state, error)) return false;
    if (!writeCursorFile(cursorPath(), state.cursor, error)) {
        removePlayFiles();
        return false;
    }
    return true;
}

void PlayFiles::removePlayFiles() const {
    std::error_code ec;
    fs::remove(dataPath(), ec);
    fs::remove(cursorPath(), ec);
}

}  // namespace cantivo::midi
