#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cantivo::editor {

// The keys offered by the key-sign dialog, in its order.
inline constexpr std::array<std::string_view, 17> kKeyNames = {
    "C", "#C", "bD", "D", "#D", "bE", "E", "F", "#F", "bG", "G", "#G", "bA", "A", "#A", "bB", "B"};

// Key signs are written in this music font and size, on the text layer.
inline constexpr char kKeySignFont[] = "ZAzi_A";
inline constexpr float kKeySignSize = 11;

// Sharp, flat and octave of one degree of a key change. The dialog keeps up/down and
// higher/lower exclusive; both of a pair may be off.
struct DegreeMarks {
  bool up = false;
  bool down = false;
  bool higher = false;
  bool lower = false;
};

struct KeySignChoice {
  std::string key = "C";  // one of kKeyNames
  bool keyChange = false;
  int frontDegree = 1;  // 1..7, in the old key
  DegreeMarks front;
  int backDegree = 1;  // 1..7, in the new key
  DegreeMarks back;
};

// The record text of the key sign in the music font: "1=" + the key with "#" as "-" and "b"
// as "."; a key change wraps it with both degrees and their marks.
std::string keySignText(const KeySignChoice& choice);

}  // namespace cantivo::editor
