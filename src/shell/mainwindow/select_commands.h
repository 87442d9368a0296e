#pragma once

namespace cantivo::shell {

class frmmain;

// Edit > Select All (Ctrl+A): the editor's text while it is open, else the records of the
// layers and pages the layer-scope dialog chooses.
void addSelectCommands(frmmain& window);
void mnueditselall(frmmain& window);

}  // namespace cantivo::shell
