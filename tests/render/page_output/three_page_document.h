#pragma once

#include <QString>

#include "platform/db/database.h"

namespace cantivo::render::output::testing {

// A document of three pages: page 0 the compositor's fixture (title, score line, lyrics, a
// symbol and a picture), pages 1 and 2 a title and a score line each. Its page is A4
// (11,906 x 16,838 twips) unless other sizes are given. The fixture's picture goes into
// programFolder.
db::Database makeThreePageDocument(const QString& path, const QString& programFolder, double pageWidth = 11906,
                                   double pageHeight = 16838);

}  // namespace cantivo::render::output::testing
