#pragma once

namespace cantivo::shell {

class frmmain;

// The tab strip's group buttons: the five tabs before (`imgnote` 13) and after (14) the ones
// shown, as the commands "imgnote13" and "imgnote14".
void addTabGroupCommands(frmmain& window);

}  // namespace cantivo::shell
