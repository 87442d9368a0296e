#pragma once

#include <QString>

#include <functional>

#include "platform/files/atomic_file.h"
#include "render/print/print_job.h"

class QPrinter;

namespace cantivo::render::print {

struct PdfFileResult {
  bool ok = false;
  platform::WriteFailure failure = platform::WriteFailure::kNone;  // kNone: the printing failed
  QString error;
};

// Prints into a PDF file so that `path` holds the earlier file or the complete new one at
// every moment: the printer writes a scratch file beside it, which is checked whole (the
// printer does not report a failed write), has its text layer mended, and only then replaces
// the file. A full disk is told as such.
PdfFileResult printPdfFile(QPrinter& printer, const QString& path,
                           const std::function<PrintJobResult(QPrinter&)>& print);

}  // namespace cantivo::render::print
