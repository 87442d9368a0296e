/*
 * Prints into a scratch file beside the target PDF and checks that the scratch file ends with the
 * PDF end marker. It then passes the file through mendPdfTextLayer with the text lines the print
 * callback reports, and only after that commits it over the target. A failed text-layer mend is
 * only logged, and the unmended PDF is still committed.
 */
#include "render/print/pdf_file.h"

#include <QFile>
#include <QPrinter>

#include <cerrno>

#include "render/print/pdf_text_layer.h"

namespace cantivo::render::print {
namespace {

// A PDF cut short lacks its closing line.
bool pdfIsWhole(const QByteArray& pdf) { return pdf.right(16).trimmed().endsWith("%%EOF"); }

}  // namespace

PdfFileResult printPdfFile(QPrinter& printer, const QString& path,
                           const std::function<PrintJobResult(QPrinter&)>& print) {
  platform::AtomicFileTarget out(path);
  // An empty scratch path means the target could not be prepared; that failure kind and message
  // are passed on.
  if (out.scratchPath().isEmpty()) return {false, out.failure(), out.error()};
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(out.scratchPath());
  const PrintJobResult printed = print(printer);
  // Restored right after printing so the printer keeps naming the real target rather than the
  // scratch file.
  printer.setOutputFileName(path);
  if (!printed.ok) return {false, platform::WriteFailure::kNone, printed.error};
  QFile scratch(out.scratchPath());
  // Opened read-write because a mended PDF is written back into the same file.
  if (!scratch.open(QIODevice::ReadWrite)) return {false, platform::WriteFailure::kOther, scratch.errorString()};
  QByteArray pdf = scratch.readAll();
  if (!pdfIsWhole(pdf)) {
    return {false, platform::WriteFailure::kDiskFull,
            QStringLiteral("cannot write ") + path + QStringLiteral(": the file was cut short (is the disk full?)")};
  }
  QString why;
  // Kept to tell whether mending changed any byte; an unchanged scratch file is not rewritten.
  const QByteArray printedBytes = pdf;
  if (!mendPdfTextLayer(pdf, printed.textLines, &why)) {
    qWarning("cantivo: the PDF's text layer is left as written: %s", qPrintable(why));
  } else if (pdf != printedBytes) {
    // The scratch file is this writer's alone: it is rewritten in place before it is shown.
    if (!scratch.resize(0) || !scratch.seek(0) || scratch.write(pdf) != pdf.size() || !scratch.flush())
      return {false, platform::writeFailureOf(errno), QStringLiteral("cannot write ") + path + QStringLiteral(": ") +
                                                          scratch.errorString()};
  }
  scratch.close();
  if (!out.commit(&why)) return {false, out.failure(), why};
  return {true, platform::WriteFailure::kNone, QString()};
}

}  // namespace cantivo::render::print
