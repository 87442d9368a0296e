#pragma once

#include <QString>

#include <optional>

namespace cantivo::shell {

class frmmain;

// The beat window `picJiePai` in its tool window, its lists at 4/4.
void addBeatWindow(frmmain& window);

// The beat-digit dialog `frmchgbeat`, modal over the window, started with `initial`: the digit
// codes on OK, nothing on Cancel, Esc or the title bar's close.
std::optional<QString> showBeatDigitDialog(frmmain& window, const QString& initial);

// The tuplet count: the dialog with "6"; on OK the editor's selection becomes "i" and the digit
// codes. False when cancelled.
bool insertTupletCount(frmmain& window);

}  // namespace cantivo::shell
