#pragma once

namespace cantivo::shell {

class frmmain;

// The inline editor's commands: "mnupop2BianJi" (Edit) opens the single selected record.
void addEditorCommands(frmmain& window);

}  // namespace cantivo::shell
