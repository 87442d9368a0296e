#pragma once

#include <QtGlobal>

#include <stdexcept>

#include "render/print/print_range.h"

class QPrinter;
class QWidget;

namespace cantivo::render::print_ui {

// Flags of the system print dialog the printer button asks for: print to file off, no
// selection, page-number fields.
inline constexpr quint32 kPrinterSettingFlags = 0x80006;
inline constexpr quint32 kFlagNoSelection = 0x4;
inline constexpr quint32 kFlagPageNumbers = 0x2;

// A cancelled dialog while CancelError is set.
class PrintDialogCancelled : public std::runtime_error {
 public:
  PrintDialogCancelled() : std::runtime_error("Cancel.") {}
  static constexpr int kErrorNumber = 32755;
};

// The system's print dialog for choosing a printer, with the page range it shows.
class clsPrintDialog {
 public:
  bool CancelError = false;
  quint32 flags = 0;
  print::PrintRange range;

  // Shows the dialog over the printer; on OK the printer takes the choices (device, copies,
  // duplex, orientation) and FromPage / ToPage the range. False when cancelled (nothing
  // changes), or PrintDialogCancelled with CancelError.
  bool ShowPrinter(QPrinter& printer, QWidget* owner);
};

}  // namespace cantivo::render::print_ui
