#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/inline_editor/note_tokens.h"

namespace cantivo::editor::inline_editor {

// The one place where the editor's text meets the text widget's: the widget holds a line break
// as one "\n" and counts UTF-16 units, the model holds CR LF and counts code points.

// The widget's text of a model text.
QString widgetText(std::u32string_view model);
// The model text of the widget's text: every line break becomes CR LF.
std::u32string modelText(const QString& widget);
// A model text with every line break (CR LF, a lone CR or a lone LF) as CR LF.
std::u32string normalizeLineBreaks(std::u32string_view text);

// Widget position of a model position; a position between CR and LF maps to the line break.
int widgetPosition(std::u32string_view model, std::size_t pos);
// Model position of a widget position.
std::size_t modelPosition(std::u32string_view model, int pos);

}  // namespace cantivo::editor::inline_editor
