#pragma once

namespace cantivo::shell {

class frmmain;

// The Window menu: items 0 to 9 show or hide their tool windows.
void addWindowCommands(frmmain& window);

}  // namespace cantivo::shell
