/*
 * Saves by copying a working copy through an atomic write target over the document file; savedata
 * builds on replaceFileAtomically and clears the modified flag only once the copy has fully
 * succeeded.
 */
#include "document/open/document_save.h"

#include <QString>

#include "document/undo/file_copy.h"
#include "platform/db/database.h"
#include "platform/files/atomic_file.h"

namespace cantivo::document {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool replaceFileAtomically(const QString& source, const QString& destination, QString* error,
                           const BeforeReplace& beforeReplace, platform::WriteFailure* failure) {
  // Set first, so every early refusal below reports kOther rather than a stale value.
  if (failure) *failure = platform::WriteFailure::kOther;
  if (source.isEmpty() || destination.isEmpty()) return fail(error, "empty path");
  if (samePath(source, destination)) return fail(error, "a file cannot be saved over itself");
  platform::AtomicFileTarget out(destination);
  const bool copied = copyThrough(source, out, error, beforeReplace);
  // A failed copy never reports kNone: when the target recorded no cause, the cause becomes
  // kOther.
  if (failure) *failure = copied ? platform::WriteFailure::kNone : out.failure() == platform::WriteFailure::kNone
                                                                       ? platform::WriteFailure::kOther
                                                                       : out.failure();
  return copied;
}

bool savedata(OpenDocument& doc, const QString& path, QString* error,
              const BeforeReplace& beforeReplace, platform::WriteFailure* failure) {
  if (!replaceFileAtomically(doc.WorkingCopyPath, path, error, beforeReplace, failure)) return false;
  // Cleared only after success, so a failed save still leaves the document marked as needing a
  // save.
  doc.DocModified = false;
  return true;
}

}  // namespace cantivo::document
