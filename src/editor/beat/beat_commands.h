#pragma once

#include <string>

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

}  // namespace cantivo::editor::beat
