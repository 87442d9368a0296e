#pragma once

namespace cantivo::shell {

class frmmain;

// The Option menu: stored check marks, view check marks and the option dialogs.
void addOptionCommands(frmmain& window);
// Its grid, page frame and ruler, and bar number items (page_option_commands.cpp).
void addPageOptionCommands(frmmain& window);

}  // namespace cantivo::shell
