#pragma once

#include <array>
#include <string>

namespace cantivo::midi::midiload {

// How a MIDI file is turned into score text; kept between showings of the import dialog.
struct ImportOptions {
  static constexpr int kFitByWidth = -1;

  int beats = 4;      // beats per bar, 1..12
  int beatUnit = 4;   // 2, 4, 8 or 16
  int transpose = 0;  // semitones, -12..12
  int barsPerLine = kFitByWidth;  // 3..8, or kFitByWidth
  bool ignoreChords = false;
  bool ignoreRests = false;
  bool tiesOn = true;
  std::string path;

  int barLength32() const { return 32 / beatUnit * beats; }
  // Notes are beamed in groups of a dotted quarter in eighth-note time, else of a quarter.
  int beamLength32() const { return beatUnit == 8 ? 12 : 8; }
};

inline constexpr int kMaxImportTracks = 21;

// One track of the file read last: its name as the file holds it (bytes in the system code
// page; `named` false until a track-name event is read), its score text and whether it is chosen.
struct ImportTrack {
  std::string name;
  bool named = false;
  std::u32string text;
  bool selected = false;
  int notes = 0;  // note-on events read; a conductor track has none
};

struct ImportTracks {
  std::array<ImportTrack, kMaxImportTracks> tracks{};
  int count = 0;  // tracks in the file
};

}  // namespace cantivo::midi::midiload
