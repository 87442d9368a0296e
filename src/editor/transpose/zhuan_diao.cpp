/*
 * Transposes and rescales note text in one Walk over its characters. Prefixes set register and
 * duration, accidental marks wait for the next degree, and carried marks gather into an infix.
 * Each time token is then rewritten through NoteToText, or copied with its new duration letter.
 * ZhuanDiao runs the walk with output and note-entry state, and restores the state when a note
 * leaves the range. pitchesOf runs it read-only, and caretCommand rewrites just the token before
 * the caret.
 */
#include "editor/transpose/zhuan_diao.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/code/char_classes.h"
#include "editor/note_entry/key_layouts.h"

namespace cantivo::editor::transpose {
namespace {

constexpr int kMiddleRegister = 59;
constexpr int kQuarter = 8;
constexpr std::u32string_view kCarriedMarks = U"ZQrTVRy";
constexpr std::u32string_view kTimeTokens = U"12345670ol\u2190\u2191\u2192\u03A3";
constexpr std::u32string_view kPlacedLater = U"ol\u2190\u2191\u2192\u03A3";

struct PrefixEffect {
  char32_t c;
  int registerValue;  // 0: unchanged
  int duration;       // 0: unchanged
};
// Octave prefixes set the register base, and the letters set the length in units where a quarter
// is 8; the combined prefixes set both, so "m" is the low register with length 4.
constexpr PrefixEffect kPrefixes[] = {
    {U'8', 71, 0}, {U'9', 83, 0}, {U'z', 0, 4}, {U'x', 0, 2}, {U'c', 0, 1},
    {U'(', 35, 8}, {U'm', 35, 4}, {U',', 35, 2}, {U'.', 35, 1},
    {U'*', 47, 8}, {U'v', 47, 4}, {U'b', 47, 2}, {U'n', 47, 1},
};

const PrefixEffect* prefixOf(char32_t c) {
  for (const PrefixEffect& p : kPrefixes) {
    if (p.c == c) return &p;
  }
  return nullptr;
}

int degreeOffset(char32_t c) {
  // Semitones above the register base: with the middle base 59, degree 1 gives 60 and degree 5
  // gives 67.
  static constexpr int kOffsets[] = {1, 3, 5, 6, 8, 10, 12};
  return (c >= U'1' && c <= U'7') ? kOffsets[c - U'1'] : 0;
}

// A quarter (8) and any other length write no letter, leaving a bare token.
char32_t durationLetter(int len32) {
  switch (len32) {
    case 4: return U'z';
    case 2: return U'x';
    case 1: return U'c';
    default: return 0;
  }
}

// Doubling stops at a quarter and halving at 1: t = 1 turns 4 into 8, but 8 stays 8.
int newDuration(int duration, int t) {
  if (t > 0 && duration < kQuarter) return duration * 2;
  if (t < 0 && duration > 1) return duration / 2;
  return duration;
}

bool in(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// One walk over the text; pitches are reported, output is written when asked.
struct Walk {
  int m = 0;
  int t = 0;
  textcode::NoteEntryState* state = nullptr;  // null: read only
  AccidentalMemories* memories = nullptr;
  std::u32string out;
  std::vector<int> pitches;
  bool outOfRange = false;

  void run(std::u32string_view text) {
    std::u32string infix;
    char32_t pending = 0;
    int reg = kMiddleRegister;
    int duration = kQuarter;
    std::u32string prefixes;  // read, not yet written: kept for a dash
    const auto reset = [&] {
      infix.clear();
      prefixes.clear();
      reg = kMiddleRegister;
      duration = kQuarter;
    };
    for (std::size_t i = 0; i < text.size() && !outOfRange; ++i) {
      const char32_t ch = text[i];
      if (const PrefixEffect* p = prefixOf(ch)) {
        if (p->registerValue) {
          reg = p->registerValue;
          if (state) state->octaveBase = note_entry::clampOctaveBase(reg);
        }
        if (p->duration) duration = p->duration;
        prefixes += ch;
        continue;
      }
      // The mark applies to the next degree only; it is cleared after that degree, or at a bar
      // line or line break.
      if (ch == U'<' || ch == U'>' || ch == U'|') {
        pending = ch;
        continue;
      }
      if (in(ch, kCarriedMarks)) {
        infix += ch;
        continue;
      }
      if (in(ch, kTimeTokens)) {
        const int length = newDuration(duration, t);
        if (state) state->noteLength = length;
        if (ch >= U'1' && ch <= U'7') {
          const int writtenPitch = reg + degreeOffset(ch);
          // The memory is indexed by written pitch, clamped to its 251 entries. An explicit mark
          // overwrites the entry and "|" returns it to natural, while a bare note takes what is in
          // force. Example: "<4" in the middle register is written 65 and sounds 66, and a later
          // "4" in the bar sounds 66 too.
          std::int16_t& entry = memories->written[std::size_t(std::clamp(writtenPitch, 0, 250))];
          if (pending == U'<') entry = 1;
          if (pending == U'>') entry = -1;
          if (pending == U'|') entry = 0;
          pending = 0;
          const int pitch = writtenPitch + entry;
          pitches.push_back(pitch);
          // The walk stops here; ZhuanDiao then drops the partial output and restores the state.
          if (pitch + m < kLowestPitch || pitch + m > kHighestPitch) {
            outOfRange = true;
            return;
          }
          // NoteToText spells with a copy, so the caller's note-entry state is not changed by
          // spelling.
          textcode::NoteEntryState spelling = state ? *state : textcode::NoteEntryState{};
          out += textcode::NoteToText(pitch + m, length, U"", infix, spelling, memories->writer);
        } else {
          // Only "0" is reported, as -1; the other time tokens are copied in place with their new
          // duration letter.
          if (ch == U'0') pitches.push_back(-1);
          if (const char32_t letter = durationLetter(length)) out += letter;
          out += infix;
          out += ch;
        }
        reset();
        continue;
      }
      const bool barLine = textcode::isBarLine(ch);
      const bool lineBreak = ch == U'\r' || ch == U'\n';
      if (barLine || lineBreak) {
        pending = 0;
        memories->clear();
      }
      if (ch == U':' ) {
        // A dash keeps its length: its duration letter goes with it.
        if (const char32_t letter = durationLetter(newDuration(duration, t))) out += letter;
        out += infix;
        out += ch;
        reset();
        continue;
      }
      if (!in(ch, kPlacedLater)) out += ch;
    }
  }
};

}  // namespace

std::optional<std::u32string> ZhuanDiao(std::u32string_view text, int m, int t,
                                        textcode::NoteEntryState& state, AccidentalMemories& memories) {
  Walk walk;
  walk.m = m;
  walk.t = t;
  walk.state = &state;
  walk.memories = &memories;
  const textcode::NoteEntryState before = state;
  walk.run(text);
  if (walk.outOfRange) {
    state = before;
    return std::nullopt;
  }
  // The octave base moves only for a whole-octave move, after the walk has set it from any
  // prefixes.
  if (m == 12 || m == -12) state.octaveBase = note_entry::clampOctaveBase(state.octaveBase + m);
  return walk.out;
}

std::vector<int> pitchesOf(std::u32string_view text) {
  AccidentalMemories memories;
  Walk walk;
  walk.memories = &memories;
  walk.run(text);
  return walk.pitches;
}

std::optional<inline_editor::EditText> caretCommand(const inline_editor::EditText& edit, CaretCommand command,
                                                    textcode::NoteEntryState& state) {
  const std::size_t caret = std::min(edit.caret, edit.text.size());
  if (caret == 0) return std::nullopt;
  int m = 0;
  int t = 0;
  bool step = false;
  switch (command) {
    case CaretCommand::kNoteUp: m = 12; break;
    case CaretCommand::kNoteDown: m = -12; break;
    case CaretCommand::kTimeUp: t = 1; break;
    case CaretCommand::kTimeDown: t = -1; break;
    case CaretCommand::kNoteUpByStep: m = 1; step = true; break;
    case CaretCommand::kNoteDownByStep: m = -1; step = true; break;
  }
  std::u32string text = edit.text;
  std::size_t end = caret;
  // The range runs from the position dingwei returns for the character before the caret up to the
  // caret.
  std::size_t start = inline_editor::dingwei(text, caret - 1);
  // A step re-spells the note, so a sharp or flat mark just before the token joins the rewritten
  // range.
  if (step && start > 0 && (text[start - 1] == U'<' || text[start - 1] == U'>')) {
    --start;
    // The old accidental's underline letter is not kept.
    if (start > 0 && in(text[start - 1], U"BNM")) {
      text.erase(start - 1, 1);
      --start;
      --end;
    }
  }
  AccidentalMemories memories;
  // ZhuanDiao restores the state on failure but not for an empty result, so the state is saved
  // here for that case.
  const textcode::NoteEntryState before = state;
  const std::optional<std::u32string> rewritten =
      ZhuanDiao(std::u32string_view(text).substr(start, end - start), m, t, state, memories);
  // A range of prefixes alone rewrites to nothing: nothing changes then.
  if (!rewritten || rewritten->empty()) {
    state = before;
    return std::nullopt;
  }
  text.replace(start, end - start, *rewritten);
  // The caret lands right after the rewritten text.
  return inline_editor::EditText{text, start + rewritten->size(), 0};
}

std::optional<std::int16_t> pitchWindowMove(std::string_view typed, int sign) {
  bool ok = false;
  // Example: " 3.7" with a negative sign gives -3, while "1e9" is refused as outside 16 bits.
  const double n = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(n)) return std::nullopt;
  const double move = std::trunc(n) * (sign < 0 ? -1 : 1);
  if (move < std::numeric_limits<std::int16_t>::min() || move > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(move);
}

}  // namespace cantivo::editor::transpose
