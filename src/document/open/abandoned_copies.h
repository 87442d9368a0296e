#pragma once

#include <QString>

namespace cantivo::document {

// Removes from the work folder what processes that have ended left there: each working copy
// "<n>.tmp" whose claim "<n>.lock" no living process holds, with its side file and its undo
// snapshots "t<n>_<slot>.udo". Copies that a running instance holds, and every other file,
// stay. Returns how many files went.
int removeAbandonedWorkingCopies(const QString& docFolder);

}  // namespace cantivo::document
