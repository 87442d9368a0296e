#include "editor/note_entry/key_layouts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::note_entry {
namespace {

namespace vk = platform::vk;

// Semitones above the octave base of the degrees 1 to 7 of the major scale.
constexpr std::array<int, 7> kDegreeSteps{1, 3, 5, 6, 8, 10, 12};

constexpr std::array<std::pair<int, int>, 5> kOctaveKeys{{
    {'Q', 35}, {'W', 47}, {'E', 59}, {'R', 71}, {'T', 83}}};

constexpr std::array<std::pair<int, int>, 37> kPianoKeys{{
    {'Z', 48}, {'S', 49}, {'X', 50}, {'D', 51}, {'C', 52}, {'V', 53}, {'G', 54}, {'B', 55},
    {'H', 56}, {'N', 57}, {'J', 58}, {'M', 59},
    {'Q', 60}, {'2', 61}, {'W', 62}, {'3', 63}, {'E', 64}, {'R', 65}, {'5', 66}, {'T', 67},
    {'6', 68}, {'Y', 69}, {'7', 70}, {'U', 71}, {'I', 72}, {'9', 73}, {'O', 74}, {'0', 75},
    {'P', 76}, {vk::kOemOpenBracket, 77}, {vk::kOemPlus, 78}, {vk::kOemCloseBracket, 79},
    {vk::kOemBackslash, 80}, {vk::kOemComma, 81}, {'L', 82}, {vk::kOemPeriod, 83}, {'A', kRestCode}}};

// The digit 0..9 of a digit key of the main block or the numeric pad, or -1.
int digitOf(int keyCode) {
  if (keyCode >= vk::k0 && keyCode <= vk::k0 + 9) return keyCode - vk::k0;
  if (keyCode >= vk::kNumpad0 && keyCode <= vk::kNumpad0 + 9) return keyCode - vk::kNumpad0;
  return -1;
}

}  // namespace

int clampOctaveBase(int base) { return std::clamp(base, kLowestOctaveBase, kHighestOctaveBase); }

LayoutResult keyboard1(int keyCode, int shift, textcode::NoteEntryState& state,
                       const ShortcutKeyTable& keys) {
  LayoutResult result;
  const int digit = digitOf(keyCode);
  if (digit >= 1 && digit <= 7) {
    result.note = clampOctaveBase(state.octaveBase) + kDegreeSteps[static_cast<std::size_t>(digit - 1)];
  } else if (digit == 0) {
    result.note = kRestCode;
  } else if (digit == 8) {
    result.note = kPlaceholderCode;
  } else if (digit == 9) {
    result.note = (shift & platform::kShiftBit) ? kSigmaCode : kInvisibleCode;
  } else if (keyCode == vk::kPrior) {
    result.note = kSigmaCode;
  } else {
    bool octaveKey = false;
    for (const auto& [key, base] : kOctaveKeys) {
      if (key == keyCode) {
        state.octaveBase = base;
        octaveKey = true;
      }
    }
    if (!octaveKey && shift == 0) result.paletteItem = keys.paletteItem(keyCode);
  }
  // The semitone moves every result, codes and the no-note value too; `Keys` writes a code or
  // a note when the moved number is one, and nothing for 0, -2 or a number beyond them.
  if (shift == platform::kCtrlBit) {
    result.note += state.spelling == textcode::NoteEntryState::kFlats ? -1 : 1;
  }
  return result;
}

LayoutResult keyboard3(int keyCode, int shift) {
  LayoutResult result;
  if (shift != 0) return result;
  for (const auto& [key, note] : kPianoKeys) {
    if (key == keyCode) result.note = note;
  }
  return result;
}

}  // namespace cantivo::editor::note_entry
