#pragma once

#include <cstddef>
#include <string>

#include "core/code/note_writer.h"
#include "midi/midiload/import_options.h"

namespace cantivo::midi::midiload {

enum class PieceKind { kNote, kDot, kDash };  // "" a note or rest, ";" a dot, ":" a dash

// AppendNotePiece's result when the piece completed the bar and nothing is left over.
inline constexpr int kBarCompleted = -1;

// An eighth-note or quarter-note triplet, in 32nds (about 2.67 or 5.33).
bool isTripletLength(double length32);

// Writes one track as score text: notes and rests of lengths in 32nds, with bar lines, blanks
// between beam groups, ties, triplets and chords.
class TrackWriter {
 public:
  explicit TrackWriter(const ImportOptions& options);

  // The sounding note (MIDI number, before transposition), or kRestNote.
  int currentNote = textcode::kRestNote;

  // Writes the current note (or a rest) for a length in 32nds.
  void DurationToText(double length32);
  // Appends one piece and handles bar lines, beam blanks, cuts and ties; returns the length
  // left over, or kBarCompleted when the piece completed the bar exactly.
  int AppendNotePiece(PieceKind kind, int note, int length32);

  // A note that starts together with the current one.
  void addChordMember(int note);

  const std::u32string& text() const { return text_; }
  std::u32string takeText() { return std::move(text_); }

  int barPosition32() const { return barPos_; }

 private:
  int transposed(int note) const;
  void writeTripletNote(int note, double length32);
  void writeLength(int note, int length32);
  void blankBeforeNote();
  // True when the bar line was reached and written.
  bool advanceBar(int length32);
  // A note piece followed by more of the same note is tied to it.
  void openTie();
  int cutToFit(int length32, int room32) const;

  ImportOptions options_;
  textcode::NoteEntryState entry_;
  textcode::AccidentalMemory memory_;
  std::u32string text_;
  std::u32string chord_;    // pending chord members
  int barPos_ = 0;          // 32nds into the bar
  int beamPos_ = 0;         // 32nds into the beam group
  int triplet_ = 0;         // notes of the current triplet written so far
  bool tieOpen_ = false;
  std::size_t tiePoint_ = std::u32string::npos;  // where the last note's infix goes
};

}  // namespace cantivo::midi::midiload
