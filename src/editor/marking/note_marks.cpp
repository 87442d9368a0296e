/*
 * Rewrites the mark characters of a selected text around its note tokens, and keeps the volta
 * labels of an `exp` string in step with the "r" marks. `findEnds` finds the first main end, the
 * last note end and the note end before it. `rebuild` then puts start, middle, penultimate and end
 * marks before the note ends from the first main end on. `lines`, `lines3` and `BHYY` strip the
 * old marks first and then call these. The volta functions count the "r" before and inside the
 * selection to find which labels of item 3 belong to the voltas being replaced, so labels stay in
 * text order.
 */
#include "editor/marking/note_marks.h"

#include <algorithm>
#include <sstream>

namespace cantivo::editor::marking {
namespace {

using inline_editor::isyinfu;
using inline_editor::NoteCharSet;
using inline_editor::SideCharSet;

constexpr std::size_t kNone = std::u32string_view::npos;
constexpr std::u32string_view kKeptBeforeFirstNote = U"yVR";
constexpr std::u32string_view kChannel1Users = U"dfghjkGHKZXCV!@#$";
constexpr int kExpItems = 7;
constexpr int kVoltaItem = 3;

bool isNoteEnd(char32_t c) { return isyinfu(c, NoteCharSet); }
// A main end is a blank or a note end that is not also a side character; `rebuild` places the
// opening at the first one.
bool isMainEnd(char32_t c) { return c == U' ' || (isNoteEnd(c) && !isyinfu(c, SideCharSet)); }
bool inSet(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

struct Ends {
  std::size_t a = kNone;  // first main end
  std::size_t b = kNone;  // last note end
  std::size_t c = kNone;  // the note end before b
};

// One pass: c trails b, so after the loop it holds the second-to-last note end, and all three stay
// kNone when the text has no note end.
Ends findEnds(std::u32string_view text) {
  Ends e;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (e.a == kNone && isMainEnd(text[i])) e.a = i;
    if (isNoteEnd(text[i])) {
      e.c = e.b;
      e.b = i;
    }
  }
  return e;
}

// The last note end gets the end mark. The note end before it gets the penultimate mark only when
// it is a side character, and every other note end gets the middle mark.
char32_t markAt(const Ends& e, std::size_t i, std::u32string_view text, char32_t middle, char32_t penultimate,
                char32_t end) {
  if (i == e.b) return end;
  if (i == e.c && isyinfu(text[i], SideCharSet)) return penultimate;
  return middle;
}

// Marks before every note end from a on; at a the opening (start and extra) when asked.
std::u32string rebuild(std::u32string_view text, const Ends& e, std::u32string_view opening, bool openAtA,
                       char32_t middle, char32_t penultimate, char32_t end) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    // Characters that are not note ends, and everything before a, are copied as they are; with no
    // main end at all, every note end gets a mark.
    if (!isNoteEnd(ch) || (e.a != kNone && i < e.a)) {
      out += ch;
    } else if (i == e.a && openAtA) {
      out += opening;
      out += ch;
      // A blank at a is doubled after the opening.
      if (ch == U' ') out += ch;
    } else {
      out += markAt(e, i, text, middle, penultimate, end);
      out += ch;
    }
  }
  return out;
}

// n separators give n + 1 parts, so an empty text yields one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::size_t countR(std::u32string_view text) { return std::size_t(std::count(text.begin(), text.end(), U'r')); }

}  // namespace

std::u32string clines(std::u32string_view selection, std::u32string_view set) {
  std::u32string out;
  for (char32_t c : selection) {
    if (!inSet(c, set)) out += c;
  }
  return out;
}

std::u32string clines3(std::u32string_view selection) { return clines(selection, kTupletMarks); }

std::u32string lines(std::u32string_view selection, std::u32string_view set, std::u32string_view extra) {
  // A set shorter than four cannot supply start, middle, penultimate and end marks, so the text
  // comes back unchanged.
  if (set.size() < 4) return std::u32string(selection);
  std::u32string kept;
  bool seenNoteEnd = false;
  for (char32_t c : selection) {
    // An arc or volta ending on the first note stays.
    if (!inSet(c, set) || (!seenNoteEnd && inSet(c, kKeptBeforeFirstNote))) kept += c;
    if (isNoteEnd(c)) seenNoteEnd = true;
  }
  const Ends e = findEnds(kept);
  // When the first main end is also the last note end, as with one note, the opening is left out
  // unless the penultimate and end marks match. With kArc1Whole the lone note gets only "V"; with
  // kArc1Left it gets "Z" and the extra.
  const bool openAtA = set[2] == set[3] || e.a != e.b;
  std::u32string opening(1, set[0]);
  opening += extra;
  return rebuild(kept, e, opening, openAtA, set[1], set[2], set[3]);
}

std::u32string lines3(std::u32string_view selection, char32_t* start) {
  const bool channel2 = std::any_of(selection.begin(), selection.end(),
                                    [](char32_t c) { return inSet(c, kChannel1Users); });
  // Channel 2 uses θ as start, W as middle, E as penultimate and R as end; channel 1 uses T, X, C
  // and V. The opening is always written, even for one note.
  const std::u32string_view set = channel2 ? std::u32string_view(U"QWER\u03B8Y") : U"ZXCVTY";
  const char32_t first = channel2 ? U'\u03B8' : U'T';
  if (start) *start = first;
  const std::u32string kept = clines(selection, set);
  const Ends e = findEnds(kept);
  return rebuild(kept, e, std::u32string(1, first), true, set[1], set[2], set[3]);
}

std::u32string BHYY(std::u32string_view selection, bool on, std::u32string_view text) {
  std::u32string out = clines(selection, text);
  if (!on || text.size() < 2) return out;
  const auto firstMain = std::find_if(out.begin(), out.end(), isMainEnd);
  if (firstMain == out.end()) return out;
  std::size_t last = kNone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (isNoteEnd(out[i])) last = i;
  }
  // The closing bracket goes in after the last note end first, so inserting the opening bracket at
  // the front cannot shift that index.
  out.insert(last + 1, 1, text[1]);
  out.insert(out.begin(), text[0]);
  return out;
}

std::u32string BHxian(std::u32string_view selection, bool on) { return BHYY(selection, on, U"qw"); }

std::vector<std::string> voltaLabels(const std::string& exp) {
  // Seven commas are appended so that item 3 exists even in an empty or short exp.
  const std::vector<std::string> items = split(exp + ",,,,,,,", ',');
  // For item "1.;2.;" the split gives "1.", "2." and "", so two labels remain; an empty item gives
  // no labels.
  std::vector<std::string> labels = split(items[kVoltaItem], ';');
  // The last part follows the last ";" and is no label.
  labels.pop_back();
  return labels;
}

std::string withVoltaLabels(const std::string& exp, const std::vector<std::string>& labels) {
  std::vector<std::string> items = split(exp + ",,,,,,,", ',');
  std::string item;
  for (const std::string& label : labels) item += label + ";";
  items[kVoltaItem] = item;
  std::string out;
  // Exactly seven items are written, each followed by ",", so items past the seventh are dropped;
  // "x" with labels a and b becomes "x,,,a;b;,,,,".
  for (int i = 0; i < kExpItems; ++i) out += items[std::size_t(i)] + ",";
  return out;
}

std::string escapeLabel(std::string_view label) {
  std::string out;
  for (char c : label) {
    if (c == ';') {
      out += "<&fh>";
    } else if (c == ',') {
      out += "<&dh>";
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

struct SelectionParts {
  std::u32string_view before;
  std::u32string_view selected;
};

SelectionParts partsOf(const inline_editor::EditText& edit) {
  // Caret and length are clamped to the text, so the two parts never run past its end.
  const std::size_t from = std::min(edit.caret, edit.text.size());
  const std::size_t to = std::min(from + edit.selLength, edit.text.size());
  const std::u32string_view text(edit.text);
  return {text.substr(0, from), text.substr(from, to - from)};
}

// Labels for the r's of the text; missing ones are empty.
std::vector<std::string> labelsFor(const std::string& exp, std::size_t count) {
  std::vector<std::string> labels = voltaLabels(exp);
  // Padding to the total "r" count keeps the erase ranges of `applyVolta` and `cancelVolta` inside
  // the vector.
  labels.resize(std::max(labels.size(), count));
  return labels;
}

}  // namespace

std::string voltaLabelAtSelection(const inline_editor::EditText& edit, const std::string& exp) {
  const std::size_t j = countR(partsOf(edit).before);
  const std::vector<std::string> labels = voltaLabels(exp);
  return j < labels.size() ? labels[j] : std::string();
}

std::optional<VoltaEdit> applyVolta(const inline_editor::EditText& edit, const std::string& exp,
                                    std::u32string_view set, std::u32string_view extra,
                                    const std::string& label) {
  const SelectionParts parts = partsOf(edit);
  const std::size_t before = countR(parts.before);
  const std::size_t inside = countR(parts.selected);
  std::vector<std::string> labels = labelsFor(exp, countR(edit.text));
  VoltaEdit out;
  out.selection = lines(parts.selected, set, extra);
  // A set without "r", such as kVoltaRight, starts no volta, so the labels stay as they are.
  if (!inSet(U'r', set)) {
    out.exp = exp;
    return out;
  }
  // `lines` stripped every "r" of the selection, so this counts only the newly written ones.
  const std::size_t written = countR(out.selection);
  // A new volta without a label is refused before any label is touched.
  if (written > 0 && label.empty()) return std::nullopt;
  // The labels of the removed voltas go out and the new ones come in at the same place: labels A,
  // B, C with one "r" before the selection, one inside and label x become A, x, C.
  labels.erase(labels.begin() + std::ptrdiff_t(before), labels.begin() + std::ptrdiff_t(before + inside));
  labels.insert(labels.begin() + std::ptrdiff_t(before), written, escapeLabel(label));
  out.exp = withVoltaLabels(exp, labels);
  return out;
}

VoltaEdit cancelVolta(const inline_editor::EditText& edit, const std::string& exp) {
  const SelectionParts parts = partsOf(edit);
  const std::size_t before = countR(parts.before);
  const std::size_t inside = countR(parts.selected);
  std::vector<std::string> labels = labelsFor(exp, countR(edit.text));
  labels.erase(labels.begin() + std::ptrdiff_t(before), labels.begin() + std::ptrdiff_t(before + inside));
  // Every volta mark of the selection is stripped, and the labels after it move up by the number
  // removed.
  return {clines(parts.selected, kVoltaWhole), withVoltaLabels(exp, labels)};
}

}  // namespace cantivo::editor::marking
