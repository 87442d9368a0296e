/*
 * Walks the open documents in order before the window closes, asking about each modified one and
 * stopping at the first Cancel or failure.
 */
#include "shell/startup/query_unload.h"

#include "document/open/tab_state.h"

namespace cantivo::shell {

namespace {

bool isModified(const document::OpenDocuments& docs, int index) {
  // The current document's flag is read directly; for any other document it is read through
  // HuanYuanCanShu from its lstOpenFileSign entry.
  if (index == docs.CurrentDocIndex()) return docs.current().DocModified;
  return document::HuanYuanCanShu(docs.entries()[size_t(index)].lstOpenFileSign).DocModified != 0;
}

}  // namespace

bool QueryUnload(document::OpenDocuments& docs, document::DocumentQuestions& questions) {
  for (int i = 0; i < docs.count(); ++i) {
    if (!isModified(docs, i)) continue;
    // A modified document that is not current is loaded first, so it is shown while the user is
    // asked about it. If that load fails, the window stays open.
    if (i != docs.CurrentDocIndex() && !docs.LoadMutilFile2(i)) return false;
    switch (questions.askNeedToSave()) {
      case document::SaveAnswer::kYes:
        if (!docs.Save()) return false;
        break;
      case document::SaveAnswer::kNo:
        break;
      case document::SaveAnswer::kCancel:
        return false;
    }
  }
  return true;
}

}  // namespace cantivo::shell
