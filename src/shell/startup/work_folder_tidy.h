#pragma once

namespace cantivo::shell {

// At start: removes what processes that have ended left in the program folder and beside the
// files they wrote (working copies with their undo snapshots, scratch files of unfinished
// writes), and starts this process's scratch journal. The play bar's page pictures go too when
// this process is the one running instance (`aloneInFolder`), as nobody else can be showing them.
void tidyProgramFolder(bool aloneInFolder);

}  // namespace cantivo::shell
