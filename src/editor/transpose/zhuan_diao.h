#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code/note_writer.h"
#include "editor/inline_editor/note_tokens.h"

namespace cantivo::editor::transpose {

// The notated range: five octaves around degree "1" = 60.
inline constexpr int kLowestPitch = 36;
inline constexpr int kHighestPitch = 95;

// Accidentals in force while a text is read (+1 sharp, -1 flat by written pitch) and written.
struct AccidentalMemories {
  std::array<std::int16_t, 251> written{};  // `WrittenAccidentalMemory`
  textcode::AccidentalMemory writer;       // of `NoteToText`
  void clear() {
    written.fill(0);
    writer.clear();
  }
};

// `ZhuanDiao`: every note moved by m semitones and every duration doubled (t > 0) or halved
// (t < 0), each note written again through `NoteToText`; nothing when a note would leave 36 to
// 95. The note-entry state follows: octave prefixes set the octave base, rewritten tokens the
// note length, and a move of exactly an octave moves the octave base (kept within range).
// Accidentals in force end at every bar-line character and line break.
std::optional<std::u32string> ZhuanDiao(std::u32string_view text, int m, int t,
                                        textcode::NoteEntryState& state, AccidentalMemories& memories);

// The sounding pitches of the notes of a text, in order (rests as -1), as `ZhuanDiao` reads them.
std::vector<int> pitchesOf(std::u32string_view text);

enum class CaretCommand { kNoteUp, kNoteDown, kTimeUp, kTimeDown, kNoteUpByStep, kNoteDownByStep };

// The note token before the caret rewritten (`NoteUp` ... `NoteDownByStep`); the step commands
// take the accidental in front of the token (and drop its underline letter). Nothing when the
// caret is at the start, a note would leave the range or the range rewrites to nothing.
std::optional<inline_editor::EditText> caretCommand(const inline_editor::EditText& edit, CaretCommand command,
                                                    textcode::NoteEntryState& state);

// The pitch window's move: the whole-number part of the typed number (blanks around it
// allowed, any size of step) with the sign of the button pressed, as the 16-bit value
// `ZhuanDiao` takes; nothing for a text that is not a number or a move outside 16 bits.
std::optional<std::int16_t> pitchWindowMove(std::string_view typed, int sign);

}  // namespace cantivo::editor::transpose
