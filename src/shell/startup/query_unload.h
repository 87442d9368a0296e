#pragma once

#include "document/open/open_documents.h"

namespace cantivo::shell {

// Before the main window closes: asks "Msg_NeedToSave" for every modified document (each shown
// while it is asked about). Yes saves it, No goes on, Cancel or a failed save keeps the window
// open (false).
bool QueryUnload(document::OpenDocuments& docs, document::DocumentQuestions& questions);

}  // namespace cantivo::shell
