#pragma once

namespace cantivo::shell {

class frmmain;

// The properties window and the record pop-up's and Edit menu's commands on the selection:
// properties, delete, clear, spacing and braces, moving bars.
void addRecordCommands(frmmain& window);

}  // namespace cantivo::shell
