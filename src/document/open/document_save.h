#pragma once

#include <QString>
#include <functional>

#include "document/undo/open_document.h"

namespace cantivo::document {

// Called once the whole new content sits complete in its temporary file beside the
// destination, just before it replaces the destination. Returning false abandons the save
// there, as a crash at that moment would (the temporary file is left behind).
using BeforeReplace = std::function<bool(const QString& temporaryPath)>;

// Writes a copy of source over destination so that the destination is at every moment
// either the old file or the complete new one: the bytes go to a temporary file in the
// destination's folder, are flushed to disk, and the temporary file is then renamed over
// the destination. An existing destination keeps its permissions. A source in the middle
// of a database write, or a destination held open as a database, is refused.
bool replaceFileAtomically(const QString& source, const QString& destination,
                           QString* error = nullptr, const BeforeReplace& beforeReplace = {});

// Copies the working copy over the document file at path and clears DocModified; on any
// failure returns false and leaves the flag and the file at path as they were.
bool savedata(OpenDocument& doc, const QString& path, QString* error = nullptr,
              const BeforeReplace& beforeReplace = {});

}  // namespace cantivo::document
