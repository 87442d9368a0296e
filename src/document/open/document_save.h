#pragma once

#include <QString>
#include <functional>

#include "document/undo/open_document.h"
#include "platform/files/atomic_file.h"

namespace cantivo::document {

// Called once the whole new content sits complete in its temporary file beside the
// destination, just before it replaces the destination. Returning false abandons the save
// there, as a crash at that moment would (the temporary file is left behind).
using BeforeReplace = std::function<bool(const QString& temporaryPath)>;

// Writes a copy of source over destination through platform::AtomicFileTarget, so that the
// destination is at every moment either the old file or the complete new one (links kept,
// read-only and hard-linked files refused). A source in the middle of a database write, or
// a destination held open as a database, is refused. A source whose folder was removed while
// this process holds it open is copied from the open file, and its folder is made again.
// `failure` tells why a write failed.
bool replaceFileAtomically(const QString& source, const QString& destination,
                           QString* error = nullptr, const BeforeReplace& beforeReplace = {},
                           platform::WriteFailure* failure = nullptr);

// Copies the working copy over the document file at path and clears DocModified; on any
// failure returns false and leaves the flag and the file at path as they were.
bool savedata(OpenDocument& doc, const QString& path, QString* error = nullptr,
              const BeforeReplace& beforeReplace = {}, platform::WriteFailure* failure = nullptr);

}  // namespace cantivo::document
