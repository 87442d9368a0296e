#pragma once

namespace cantivo::shell {

class frmmain;

// The Edit menu's alignment commands (F5 to F9, Shift+F5 to F7), "AutoAlign..." and the line
// settings of the single selected record.
void addLayoutCommands(frmmain& window);

// The line settings dialog over the single selected record.
void lineSettings(frmmain& window);

}  // namespace cantivo::shell
