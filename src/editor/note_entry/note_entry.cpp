/*
 * Turns key releases of the number-key and piano layouts into characters for the inline editor,
 * and builds the status-bar texts. `keyReleased` asks `keyboard1` or `keyboard3` for a note
 * number, fires a bound palette item, handles the special keys and finally hands the note to
 * `Keys`. `Keys` splits the note number into an octave band and a degree class and passes the
 * pieces to `MyKeyPress`, which queues them through the shared `TypedCharQueue`. Σ, α and the
 * brackets skip the queue and replace the selection at once. Spelling, note length and octave base
 * live in the `NoteEntryState` shared with the layouts.
 */
#include "editor/note_entry/note_entry.h"

#include "core/code/duration_tables.h"
#include "core/lang/language_service.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::note_entry {
namespace {

namespace vk = platform::vk;
using textcode::NoteEntryState;

constexpr int kAccidentalMarker = '<';
constexpr int kOctaveUp = '8';
constexpr int kTwoOctavesUp = '9';
constexpr int kOctaveBand = 12;
constexpr char32_t kSigma = U'\u03A3';
constexpr char32_t kIgnoredAlpha = U'\u03B1';

// Degree classes 0..11 of an octave: the degree written and whether it is a black key.
struct DegreeClass {
  char degree;
  bool black;
};
// Indexed by the note number modulo 12, so every multiple of 12, such as 60, is degree "1", and 61
// is a black "1".
constexpr DegreeClass kDegreeClasses[12] = {
    {'1', false}, {'1', true}, {'2', false}, {'2', true}, {'3', false}, {'4', false},
    {'4', true},  {'5', false}, {'5', true}, {'6', false}, {'6', true}, {'7', false}};

bool flats(const NoteEntryState& s) { return s.spelling == NoteEntryState::kFlats; }

}  // namespace

QString GetCTLWhenEdit(int len32, const QString& letters) {
  // Only 4, 2 and 1 thirty-seconds have a letter; any other length, or a letters string too short,
  // gives an empty string.
  const int index = len32 == 4 ? 0 : len32 == 2 ? 1 : len32 == 1 ? 2 : -1;
  if (index < 0 || index >= letters.size()) return QString();
  return letters.mid(index, 1);
}

NoteEntry::NoteEntry(NoteEntryState& state, const ShortcutKeyTable& keys,
                     inline_editor::TypedCharQueue& queue, inline_editor::SelectionEditor& editor)
    : state_(state), keys_(keys), queue_(queue), editor_(editor) {}

void NoteEntry::queue(int c) {
  // Negative values are skipped, so one call can leave pieces out.
  if (c >= 0) queue_.queueChar(static_cast<char32_t>(c));
}

void NoteEntry::MyKeyPress(int c1, int c2, int c3, int c4, int c5) {
  const bool accidental = c1 == kAccidentalMarker;
  // The accidental marker itself is not typed: it becomes the upper duration letter followed by
  // ">" for flats or "<" for sharps.
  if (accidental) {
    queue(textcode::UpperDurKey(state_.noteLength));
    queue(flats(state_) ? '>' : '<');
  } else {
    queue(c1);
  }
  queue(c2);
  queue(c3);
  queue(c4);
  // Flat spelling writes a black key as the degree above, lowered.
  queue(accidental && flats(state_) && c5 >= 0 ? c5 + 1 : c5);
}

void NoteEntry::Keys(int n) {
  const int len = state_.noteLength;
  if (n >= kLowestNote && n <= kHighestNote) {
    // Bands of 12 from 36: 36–47 use the lowest letter, 48–59 the low one, 60–71 the middle one,
    // 72–83 the middle one with "8", and 84–95 the middle one with "9". For 61, band 2 and class 1
    // give the marker, the middle letter and "1", which is typed as "2" with flats.
    const int band = (n - kLowestNote) / kOctaveBand;
    const DegreeClass& cls = kDegreeClasses[n % kOctaveBand];
    int letter = kNone;
    int octave = kNone;
    switch (band) {
      case 0: letter = textcode::LowestOctaveDurKey(len); break;
      case 1: letter = textcode::LowOctaveDurKey(len); break;
      case 2: letter = textcode::MidOctaveDurKey(len); break;
      case 3: letter = textcode::MidOctaveDurKey(len); octave = kOctaveUp; break;
      default: letter = textcode::MidOctaveDurKey(len); octave = kTwoOctavesUp; break;
    }
    MyKeyPress(cls.black ? kAccidentalMarker : kNone, octave, letter, kNone, cls.degree);
    return;
  }
  const int letter = textcode::MidOctaveDurKey(len);
  switch (n) {
    case kRestCode: MyKeyPress(letter, '0'); break;
    case kPlaceholderCode: MyKeyPress(letter, 'o'); break;
    case kInvisibleCode: MyKeyPress(letter, 'l'); break;
    case kSigmaCode: {
      // At once, around the selection.
      std::u32string text = editor_.selectedText();
      // A negative duration letter is left out, leaving only the selection and Σ.
      if (letter >= 0) text += static_cast<char32_t>(letter);
      text += kSigma;
      editor_.replaceSelection(text);
      break;
    }
    default: break;
  }
}

void NoteEntry::keyReleased(int keyCode, int shift, inline_editor::KeyLayout layout) {
  LayoutResult result;
  if (layout == inline_editor::KeyLayout::kNumberKeys) {
    result = keyboard1(keyCode, shift, state_, keys_);
  } else if (layout == inline_editor::KeyLayout::kKeyboard) {
    result = keyboard3(keyCode, shift);
  } else {
    // Free input has no layout here, so the key does nothing.
    return;
  }
  // The palette item runs before any character of this key is typed.
  if (result.paletteItem >= 0 && press_palette_) press_palette_(result.paletteItem);

  const int upper = textcode::UpperDurKey(state_.noteLength);
  if (keyCode == vk::kSpace && shift == platform::kShiftBit) {
    // The blank the key types never reached the text.
    MyKeyPress(upper, 'L');
  } else if (keyCode == vk::kMultiply || keyCode == vk::kOemQuote) {
    MyKeyPress(upper, ';');
  } else if (keyCode == vk::kSubtract || keyCode == vk::kOemSemicolon) {
    MyKeyPress(':');
  } else if (keyCode == vk::kDivide || keyCode == vk::kOemSlash) {
    MyKeyPress('/', ' ');
  } else if (keyCode >= vk::kF1 && keyCode <= vk::kF1 + 3) {
    // F1 to F4 set 8, 4, 2 and 1 thirty-seconds.
    setNoteLength(8 >> (keyCode - vk::kF1));
  } else if (keyCode == vk::kOemPlus && shift == platform::kShiftBit) {
    editor_.replaceSelection(std::u32string(1, kIgnoredAlpha));
  } else if (keyCode == vk::kOemOpenBracket) {
    editor_.replaceSelection(U"q");
  } else if (keyCode == vk::kOemCloseBracket) {
    editor_.replaceSelection(U"w");
  }
  // The layout's note lands after what went in at once.
  if (result.note != kNoNote) Keys(result.note);
}

void NoteEntry::toggleSpelling() {
  state_.spelling = flats(state_) ? NoteEntryState::kSharps : NoteEntryState::kFlats;
}

void NoteEntry::setNoteLength(int len32) {
  // Any other length is ignored, and the state stays as it was.
  if (len32 == 8 || len32 == 4 || len32 == 2 || len32 == 1) state_.noteLength = len32;
}

void NoteEntry::setOctaveBase(int base) { state_.octaveBase = clampOctaveBase(base); }

StatusTexts statuchg(const StatusInput& in, const lang::LanguageService& lang) {
  const auto text = [&](const char* key) { return lang.GetLangText(QLatin1String(key)); };
  QString length;
  // Lengths are in thirty-seconds: 8 is a quarter, shown as "4", down to 1, shown as "32"; any
  // other length shows nothing.
  switch (in.state.noteLength) {
    case 8: length = QStringLiteral("4"); break;
    case 4: length = QStringLiteral("8"); break;
    case 2: length = QStringLiteral("16"); break;
    case 1: length = QStringLiteral("32"); break;
    default: break;
  }
  QString pitch;
  switch (in.state.octaveBase) {
    case 35: pitch = text("DLowPitch"); break;
    case 47: pitch = text("LowPitch"); break;
    case 59: pitch = text("MidPitch"); break;
    case 71: pitch = text("HighPitch"); break;
    case 83: pitch = text("DHighPitch"); break;
    default: break;
  }
  // The bar ends a non-empty pitch name only, so an unknown octave base adds neither a name nor a
  // bar.
  if (!pitch.isEmpty()) pitch += QLatin1Char('|');
  const QString spelling = text(flats(in.state) ? "RdcSemitone" : "InsSemitone");
  const QString file = in.documentPath.isEmpty() ? text("UnSaveDoc") : in.documentPath;
  const QString keyboard = text(in.midiInputOpen ? "KeyboardOK" : "NoKeyboard");
  const QString bar = QStringLiteral("|");

  StatusTexts out;
  // The key status shows the first two characters of the pitch, which include its bar when the
  // name has one character, and the first character of the spelling.
  out.keyStatus = bar + length + bar + pitch.left(2) + bar + spelling.left(1) + bar;
  out.statusBar = text("Status") + bar + length + text("Note") + bar + pitch + spelling + bar + file +
                  bar + keyboard + bar;
  out.caption = file + QStringLiteral(" - ") + in.baseCaption;
  return out;
}

inline_editor::KeyLayout nextKeyLayout(inline_editor::KeyLayout layout) {
  switch (layout) {
    case inline_editor::KeyLayout::kNumberKeys: return inline_editor::KeyLayout::kKeyboard;
    case inline_editor::KeyLayout::kKeyboard: return inline_editor::KeyLayout::kFreeInput;
    case inline_editor::KeyLayout::kFreeInput: break;
  }
  // Free input and any other value wrap back to the number keys.
  return inline_editor::KeyLayout::kNumberKeys;
}

QString spellingMenuKey(const textcode::NoteEntryState& state) {
  // The menu key names the opposite change: flats offer "IncreaseSemitone", sharps
  // "ReduceSemitone".
  return QLatin1String(flats(state) ? "IncreaseSemitone" : "ReduceSemitone");
}

}  // namespace cantivo::editor::note_entry
