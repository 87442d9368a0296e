#pragma once

#include <string>
#include <string_view>

#include "midi/midiload/import_options.h"

namespace cantivo::midi::midiload {

// Files above this size are not read.
inline constexpr std::size_t kMaxMidiFileBytes = 8u << 20;

// Reads a standard MIDI file of format 1 and writes each of its tracks (at most 21) as one
// voice line of score text with the options. False, with every track text empty and no tracks,
// when the bytes are no such file or cannot be read.
bool ParseMidiBytes(std::string_view bytes, const ImportOptions& options, ImportTracks& out);
// The same for a file; a missing, unreadable or too large file gives false.
bool ParseMidiFile(const std::string& path, const ImportOptions& options, ImportTracks& out);

}  // namespace cantivo::midi::midiload
