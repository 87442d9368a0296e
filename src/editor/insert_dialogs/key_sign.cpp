/*
 * Builds the music-font text of a key-sign record. Sharps and flats in the key name are swapped
 * for the font's codes, and a key change adds the two degrees, each led by its marks.
 */
#include "editor/insert_dialogs/key_sign.h"

namespace cantivo::editor {
namespace {

// The marks in the order the music font reads them.
std::string marksText(const DegreeMarks& m) {
  std::string out;
  if (m.up) out += '-';
  if (m.down) out += '.';
  if (m.higher) out += '8';
  if (m.lower) out += ':';
  return out;
}

std::string degreeText(const DegreeMarks& m, int degree) { return marksText(m) + std::to_string(degree); }

}  // namespace

// Example: "#F" gives "1=-F". With keyChange, front degree 5 marked up and back degree 1 unmarked,
// it gives ";1=-FK?-5=@1L". Only lowercase 'b' is mapped, so the key "B" stays as it is.
std::string keySignText(const KeySignChoice& choice) {
  std::string key = choice.key;
  for (char& c : key) {
    if (c == '#') c = '-';
    if (c == 'b') c = '.';
  }
  std::string text = "1=" + key;
  if (!choice.keyChange) return text;
  return ";" + text + "K?" + degreeText(choice.front, choice.frontDegree) + "=@" +
         degreeText(choice.back, choice.backDegree) + "L";
}

}  // namespace cantivo::editor
