#include "render/print_ui/cls_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace cantivo::render::print_ui {

bool clsPrintDialog::ShowPrinter(QPrinter& printer, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
  // Printing to a PDF file stays offered: on a machine without printers it is the only printer.
  options |= QAbstractPrintDialog::PrintToFile;
  if (!(flags & kFlagNoSelection)) options |= QAbstractPrintDialog::PrintSelection;
  if (flags & kFlagPageNumbers) options |= QAbstractPrintDialog::PrintPageRange;
  dialog.setOptions(options);
  dialog.setMinMax(range.min(), range.Max());
  dialog.setFromTo(range.FromPage(), range.ToPage());
  if (dialog.exec() != QDialog::Accepted) {
    if (CancelError) throw PrintDialogCancelled();
    return false;
  }
  range.setFromPage(dialog.fromPage());
  range.setToPage(dialog.toPage());
  return true;
}

}  // namespace cantivo::render::print_ui
