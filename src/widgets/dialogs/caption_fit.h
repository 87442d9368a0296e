#pragma once

class QWidget;

namespace cantivo::dialogs {

// Widens each label, button, check box and option button of the window whose caption needs more
// room than its design width gives, in its own font, and makes room for it: controls right of a
// widened one move right by as much, so rows and columns keep their order and gaps; the window,
// and any plain container on the way, grows to hold its children, and what sat at its right edge
// follows the edge (captions in its right half move, the rest stretches). Nothing shrinks, and
// children of a widget with a layout are left to that layout.
void FitCaptions(QWidget& window);

// FitCaptions now and again each time the window is about to show, so that captions set after
// the window was built (a prompt, a message) get their room too.
void KeepCaptionsFitted(QWidget& window);

}  // namespace cantivo::dialogs
