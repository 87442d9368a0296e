/*
 * Tidies at start-up in a fixed order. The scratch journal is started in the program folder first,
 * then abandoned working copies in the default document folder are removed. The play bar's page
 * pictures are removed only when aloneInFolder is set.
 */
#include "shell/startup/work_folder_tidy.h"

#include "document/open/abandoned_copies.h"
#include "document/open/open_documents.h"
#include "midi/playbar/play_files.h"
#include "platform/files/program_folder.h"
#include "platform/files/scratch_journal.h"

namespace cantivo::shell {

void tidyProgramFolder(bool aloneInFolder) {
  platform::ScratchJournal::start(platform::programFolder());
  const QString docFolder = document::WorkFolders::programDefaults().docFolder;
  document::removeAbandonedWorkingCopies(docFolder);
  if (aloneInFolder) midi::PlayFiles{docFolder.toStdString()}.removePagePictures();
}

}  // namespace cantivo::shell
