#pragma once

#include <QString>

#include <optional>

namespace cantivo::shell {

class frmmain;

// The beat window `picJiePai` in its tool window, its lists at 4/4.
void addBeatWindow(frmmain& window);

// The beat-digit dialog `frmchgbeat`, modal over the window, started with `initial`: the digit
// codes on OK, nothing on Cancel, Esc or the title bar's close. Palette button 88 asks it.
std::optional<QString> showBeatDigitDialog(frmmain& window, const QString& initial);

}  // namespace cantivo::shell
