#pragma once

namespace cantivo::shell {

class frmmain;

// File > save user interface: the skin folder as a skin package or the desktop picture as a
// desktop package.
void addSkinCommands(frmmain& window);

}  // namespace cantivo::shell
