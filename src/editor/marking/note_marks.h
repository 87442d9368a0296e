#pragma once

#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "editor/inline_editor/note_tokens.h"

namespace cantivo::editor::marking {

// Mark sets: characters 1 to 4 are the start, middle, penultimate and end marks; the whole
// set is removed first.
inline constexpr std::u32string_view kArc1Whole = U"ZXCV";
inline constexpr std::u32string_view kArc1Left = U"ZXCC";
inline constexpr std::u32string_view kArc1Right = U"XXCV";
inline constexpr std::u32string_view kArc2Whole = U"QWER";
inline constexpr std::u32string_view kArc2Left = U"QWEE";
inline constexpr std::u32string_view kArc2Right = U"WWER";
inline constexpr std::u32string_view kVoltaWhole = U"rtuy`~U";
inline constexpr std::u32string_view kVoltaLeft = U"rttt`~U";
inline constexpr std::u32string_view kVoltaRight = U"ttuy";
inline constexpr std::u32string_view kTupletMarks = U"ZXTYCV\u03B8QWERTY";

// `lines`: the set's marks removed from the selected text and put again around its notes,
// directly before each token's end character.
std::u32string lines(std::u32string_view selection, std::u32string_view set, std::u32string_view extra = {});
// `lines3`: tuplet marks on channel 1 ("T" ... "V"), or channel 2 ("θ" ... "R") when the
// selection holds signs, an arc of channel 1 or grace brackets. start receives "T" or "θ".
std::u32string lines3(std::u32string_view selection, char32_t* start = nullptr);
// `clines`: every character of the set removed.
std::u32string clines(std::u32string_view selection, std::u32string_view set);
std::u32string clines3(std::u32string_view selection);
// `BHxian`: chord brackets "q" ... "w" off, or on around the notes.
std::u32string BHxian(std::u32string_view selection, bool on);
// `BHYY`: the characters of text removed; on: its first two characters as brackets.
std::u32string BHYY(std::u32string_view selection, bool on, std::u32string_view text);

// The volta labels of an `exp`: item 3, one label per "r" of the text, each ending in ";".
std::vector<std::string> voltaLabels(const std::string& exp);
// exp with item 3 made of the labels.
std::string withVoltaLabels(const std::string& exp, const std::vector<std::string>& labels);

// A label as `frmffstr` stores it: ";" and "," escaped.
std::string escapeLabel(std::string_view label);

// The label the label dialog starts from: label j of the exp, j the number of "r" before the
// selection; "" beyond the labels.
std::string voltaLabelAtSelection(const inline_editor::EditText& edit, const std::string& exp);

struct VoltaEdit {
  std::u32string selection;  // the new selected text
  std::string exp;           // the new `PendingExp`
};

// A volta command on the editor's selection: the marks of the set written by `lines`, and the
// labels kept on their voltas. A set that writes "r" drops the labels of the voltas it removes
// from the selection and gives the new volta the label, only when an "r" was written; a set
// without "r" leaves the labels as they are. Nothing when a label is needed and none is given.
std::optional<VoltaEdit> applyVolta(const inline_editor::EditText& edit, const std::string& exp,
                                    std::u32string_view set, std::u32string_view extra,
                                    const std::string& label);
// `setCFF` and `clines` with the whole volta set: the voltas of the selection and their
// labels removed; the others keep theirs, in order.
VoltaEdit cancelVolta(const inline_editor::EditText& edit, const std::string& exp);

}  // namespace cantivo::editor::marking
