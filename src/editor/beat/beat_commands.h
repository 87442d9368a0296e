#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/inline_editor/inline_editor.h"

namespace cantivo::editor::beat {

// What the beat tools need of the inline editor around them.
class BeatEditor : public inline_editor::SelectionEditor {
 public:
  virtual bool editorVisible() const = 0;
  // The information box with the texts of the keys.
  virtual void showMessage(const std::string& textKey, const std::string& titleKey) = 0;
};

inline constexpr char kNoEditorKey[] = "Err_NoInTextBox";
inline constexpr char kTipsTitleKey[] = "Msg_Tips";

// `cmdaddJiePai`: the editor's selection becomes the time signature's two glyphs; with the
// editor hidden, "Err_NoInTextBox" and nothing else. False when nothing was inserted.
bool cmdaddJiePai(BeatEditor& editor, int numerator, int denominator);

// The beat-digit dialog as the tuplet count command sees it: shown with a start text, it gives
// the digit codes on OK and nothing when cancelled or closed.
using BeatDigitQuestion = std::function<std::optional<std::u32string>(std::u32string_view initial)>;

inline constexpr std::u32string_view kTupletCountStart = U"6";

// Asks with "6"; on OK the selection becomes the count mark followed by the digit codes.
// False when the dialog was cancelled.
bool insertTupletCount(inline_editor::SelectionEditor& editor, const BeatDigitQuestion& ask);

}  // namespace cantivo::editor::beat
