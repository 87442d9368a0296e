#pragma once

namespace cantivo::shell {

class frmmain;

// The commands only the tool bar has ("imgToolCmd(<index>)"), the record pop-up menu
// "mnupop2", and the tool bar's buttons over the whole table.
void addToolbarCommands(frmmain& window);

}  // namespace cantivo::shell
