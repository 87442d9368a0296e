/*
 * Turns note lengths in 32nds into score text for one track. DurationToText picks the triplet path
 * or writeLength, which splits a length into plain pieces of 8, 4, 2 or 1 and passes each to
 * AppendNotePiece; that cuts pieces at the bar end and the beam-group end and reports what is left
 * over. All paths share barPos_ and beamPos_: advanceBar writes "/" on reaching the bar length,
 * and blankBeforeNote writes a blank between beam groups. Ties record in tiePoint_ where the last
 * note token ends, so openTie can insert "Z" there when more of the same note follows.
 */
#include "midi/midiload/track_writer.h"

#include "core/code/rounding.h"

namespace cantivo::midi::midiload {
namespace {

constexpr int kQuarter32 = 8;
constexpr int kEighth32 = 4;
constexpr int kSixteenth32 = 2;

// The longest plain length not above what is left: 8, 4, 2 or 1.
int pieceLength(int left32) {
  // Example: 7 left gives 4, 3 gives 2. Zero or less would give 1, but writeLength only calls this
  // while something is left.
  if (left32 >= kQuarter32) return kQuarter32;
  if (left32 >= kEighth32) return kEighth32;
  if (left32 >= kSixteenth32) return kSixteenth32;
  return 1;
}

// The letter of a dot worth this many 32nds.
std::u32string_view dotLetter(int length32) {
  // writeLength only asks for dots worth half of 8, 4 or 2, so one of these three letters is
  // always found on that path.
  switch (length32) {
    case 4: return U"B";
    case 2: return U"N";
    case 1: return U"M";
    default: return U"";
  }
}

}  // namespace

bool isTripletLength(double length32) {
  return (length32 > 2.6 && length32 < 2.8) || (length32 > 5.3 && length32 < 5.4);
}

// The options are held by value, so later changes to the caller's options do not reach this
// writer.
TrackWriter::TrackWriter(const ImportOptions& options) : options_(options) { memory_.clear(); }

// Rests pass through unchanged, so transposition never shifts the rest marker.
int TrackWriter::transposed(int note) const {
  return note == textcode::kRestNote ? note : note + options_.transpose;
}

// Members are written at a fixed quarter length and only collected; the next written note places
// them between its "q" and "w".
void TrackWriter::addChordMember(int note) {
  chord_ += textcode::NoteToText(transposed(note), kQuarter32, U"", U"", entry_, memory_);
}

// A plain length clears triplet_, so an unfinished triplet is dropped and the next triplet opens
// with a fresh "T". A length that rounds to 0 writes nothing. chord_ is cleared afterwards, so
// members belong to one note only.
void TrackWriter::DurationToText(double length32) {
  if (isTripletLength(length32)) {
    writeTripletNote(currentNote, length32);
  } else {
    triplet_ = 0;
    const double rounded = textcode::roundHalfEven(length32);
    if (rounded > 0) writeLength(currentNote, static_cast<int>(rounded));
  }
  chord_.clear();
}

void TrackWriter::writeTripletNote(int note, double length32) {
  // A triplet note is written at 3/2 of its sounding length: 2.67 gives 4 (an eighth), 5.33 gives
  // 8 (a quarter).
  const int written32 = static_cast<int>(textcode::roundHalfEven(length32 * 3 / 2));
  if (triplet_ == 0) {
    blankBeforeNote();
    text_ += U'T';
  }
  // The third note of the group is preceded by "V".
  if (triplet_ == 2) text_ += U'V';
  const bool chord = !chord_.empty() && note != textcode::kRestNote;
  if (chord) text_ += U'q';
  text_ += textcode::NoteToText(transposed(note), written32, U"", U"", entry_, memory_);
  if (chord) text_ += chord_ + U'w';
  // Only the third note moves the positions, by the whole group: 2.67 * 3 = 8, 5.33 * 3 = 16
  // 32nds.
  if (++triplet_ == 3) {
    triplet_ = 0;
    const int group32 = static_cast<int>(textcode::roundHalfEven(length32 * 3));
    beamPos_ += group32;
    advanceBar(group32);
  }
}

void TrackWriter::writeLength(int note, int length32) {
  const bool tieable = options_.tiesOn && note != textcode::kRestNote;
  int left = length32;
  while (left > 0) {
    const int piece = pieceLength(left);
    // The result is 0 for a plain piece, the cut-off remainder when the piece was cut (added back
    // to left), or kBarCompleted. Example in 4/4 (bar 32) at barPos_ 28 with length 8: the piece
    // is cut to 4, 4 comes back, the bar line is written and a tie carries the rest into the next
    // bar.
    int result = AppendNotePiece(PieceKind::kNote, note, piece);
    left -= piece;
    const bool plain = result == 0;
    if (result > 0) left += result;
    if (plain) {
      // A quarter carries dashes (in half- and quarter-note time) or a dot; shorter notes a dot.
      const auto fits = [this](int len) { return barPos_ + len <= options_.barLength32(); };
      // Example: a half note (16) at the start of a 4/4 bar is written as a quarter plus one ":".
      // Dashes stop once one of them completes the bar.
      if (piece == kQuarter32 && (options_.beatUnit == 2 || options_.beatUnit == 4) &&
          left >= kQuarter32) {
        while (left >= kQuarter32 && fits(kQuarter32)) {
          result = AppendNotePiece(PieceKind::kDash, note, kQuarter32);
          left -= kQuarter32;
          if (result != 0) break;
        }
      } else if (piece > 1 && left >= piece / 2 && fits(piece / 2)) {
        AppendNotePiece(PieceKind::kDot, note, piece / 2);
        left -= piece / 2;
      }
    }
    // Runs after dashes and dots as well, whenever more of the same note remains.
    if (left > 0 && tieable) openTie();
  }
}

void TrackWriter::openTie() {
  // No point is recorded after a rest or after a tie already opened, so nothing is inserted then.
  if (tiePoint_ == std::u32string::npos || tiePoint_ > text_.size()) return;
  text_.insert(tiePoint_, 1, U'Z');
  tiePoint_ = std::u32string::npos;
  // The next note piece takes the "V" infix and clears this flag.
  tieOpen_ = true;
}

int TrackWriter::cutToFit(int length32, int room32) const {
  if (length32 <= room32) return length32;
  // Example: room 12 gives 8, room 3 gives 2. The rooms passed in are at least 1, because barPos_
  // stays below the bar length and beamEnd lies past beamPos_.
  return room32 >= kQuarter32 ? kQuarter32 : pieceLength(room32);
}

void TrackWriter::blankBeforeNote() {
  const int beam = options_.beamLength32();
  // With a beam of 8: beamPos_ 8 or 16 writes a blank, 12 does not. Dots add to beamPos_ and can
  // push it past one beam length.
  if (beamPos_ == beam || beamPos_ >= 2 * beam) {
    text_ += U' ';
    beamPos_ = 0;
  }
}

int TrackWriter::AppendNotePiece(PieceKind kind, int note, int length32) {
  if (length32 <= 0) return 0;
  int left = 0;
  // The bar position stays inside the bar (a bar line is written on reaching its end).
  const int barRoom = options_.barLength32() - barPos_;
  if (length32 > barRoom) {
    const int cut = cutToFit(length32, barRoom);
    left += length32 - cut;
    length32 = cut;
  }
  switch (kind) {
    case PieceKind::kDot:
      text_ += dotLetter(length32);
      text_ += U';';
      beamPos_ += length32;
      break;
    case PieceKind::kDash:
      text_ += U':';
      // A dash fills a whole beat, so the beam group starts again after it.
      beamPos_ = 0;
      break;
    case PieceKind::kNote: {
      blankBeforeNote();
      const int beam = options_.beamLength32();
      // The next beam boundary after beamPos_: a beam of 8 and beamPos_ 12 give 16.
      const int beamEnd = (beamPos_ / beam + 1) * beam;
      if (beamPos_ + length32 > beamEnd) {
        const int cut = cutToFit(length32, beamEnd - beamPos_);
        left += length32 - cut;
        length32 = cut;
      }
      std::u32string infix;
      if (tieOpen_) {
        infix = U"V";
        tieOpen_ = false;
      }
      const bool chord = !chord_.empty() && note != textcode::kRestNote;
      if (chord) text_ += U'q';
      const std::u32string token =
          textcode::NoteToText(transposed(note), length32, U"", infix, entry_, memory_);
      text_ += token;
      // The tie mark goes right before the degree, after any closing mark.
      tiePoint_ = note == textcode::kRestNote ? std::u32string::npos : text_.size() - 1;
      if (chord) text_ += chord_ + U'w';
      beamPos_ += length32;
      break;
    }
  }
  // A cut piece that reaches the bar end returns its remainder rather than kBarCompleted, so the
  // caller keeps writing.
  if (advanceBar(length32)) return left > 0 ? left : kBarCompleted;
  return left;
}

bool TrackWriter::advanceBar(int length32) {
  barPos_ += length32;
  const int bar = options_.barLength32();
  if (barPos_ < bar) return false;
  // A triplet may run past the bar end: the bar line follows it and the rest carries over.
  barPos_ %= bar;
  text_ += U'/';
  beamPos_ = 0;
  // Accidentals are remembered per bar, so the memory restarts after each bar line.
  memory_.clear();
  return true;
}

}  // namespace cantivo::midi::midiload
