#pragma once

class QListWidget;

namespace cantivo::shell {

class frmmain;

// The tool box's page list `lstpage` and its page buttons: delete this page (`imgnote` 25), a
// page after this one (26) and a page before it (27). The buttons run the commands "imgnote25",
// "imgnote26" and "imgnote27" of the command table.
void addPageListCommands(frmmain& window);

// The page list of the window's tool box (tests).
QListWidget* pageListWidget(const frmmain& window);

}  // namespace cantivo::shell
