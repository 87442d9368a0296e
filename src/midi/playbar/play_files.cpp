/*
 * Writes and removes the play bar's work files in one folder. ensureFolder makes the folder if
 * needed, then write lays down the MIDI file followed by the cursor file. If the cursor file
 * cannot be written, every play file and page picture in the folder is deleted. Page pictures are
 * found by their name pattern and deleted together with the other files.
 */
#include "midi/playbar/play_files.h"

#include <algorithm>
#include <string_view>

#include <filesystem>
#include <system_error>

#include "midi/midifile/midi_file_writer.h"

namespace cantivo::midi {

namespace fs = std::filesystem;

bool PlayFiles::ensureFolder(std::string& error) const {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // create_directories returns false without setting an error when the folder appeared in the
    // meantime, so only a set error code counts as failure.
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
    // removePlayFiles deletes the half-written pair and also any page pictures already in the
    // folder.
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
    removePagePictures();
}

void PlayFiles::removePagePictures() const {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isPagePictureName(it->path().filename().string())) fs::remove(it->path(), ec);
    }
}

bool PlayFiles::isPagePictureName(const std::string& name) {
    constexpr std::string_view kEnd = ".tmp";
    // Needs "m", at least one digit and ".tmp". "m7.tmp" passes, "m.tmp" is too short, and
    // "mx.tmp" fails the digit check below.
    if (name.size() < 1 + 1 + kEnd.size() || name[0] != 'm' || !name.ends_with(kEnd)) return false;
    const std::string_view number(name.data() + 1, name.size() - 1 - kEnd.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace cantivo::midi
