#pragma once

namespace cantivo::shell {

class frmmain;

// The File menu's commands: New, Open, Save, Save As (documents and page pictures), Close,
// Preview, Print, Exit.
void addFileCommands(frmmain& window);

}  // namespace cantivo::shell
