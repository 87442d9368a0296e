#pragma once

namespace cantivo::shell {

class frmmain;

// The File menu's "RecentDocs..." (the start dialog) and the five recent entries.
void addRecentFileCommands(frmmain& window);

}  // namespace cantivo::shell
