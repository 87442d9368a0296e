#pragma once

#include <functional>

namespace cantivo::shell {

class frmmain;

// Options > "Language" (`mnuoptlang`): the language chooser, the language file read again and
// the window's captions, lists and tool tips in the new language.
void addLanguageCommands(frmmain& window);

// The tool tips of the main toolbar and of the window's image buttons (`imgnote`), in the
// window's language.
void LoadWindowTips(frmmain& window);

// Start-up: the design keys of the window's labels, buttons and marks are kept
// (`SaveMainCaptionKeys`) and the window is translated from them, as each change of language
// translates it again.
void SaveMainCaptions(frmmain& window);

// Each tool window gives its captions the room they need in the window's language.
void FitToolWindowCaptions(frmmain& window);

// Replaces the modal language chooser (tests); it is to install a language file or leave it.
void setLanguageChooser(frmmain& window, std::function<void()> chooser);

}  // namespace cantivo::shell
