#pragma once

#include <QtGlobal>

namespace cantivo::render::print {

// The page range of the system print dialog (`clsPrintDialog`'s fields): every setter keeps
// min <= FromPage <= ToPage <= Max by moving the others; a value below 1 is stored as 0.
class PrintRange {
 public:
  qint16 min() const { return min_; }
  qint16 FromPage() const { return from_; }
  qint16 ToPage() const { return to_; }
  qint16 Max() const { return max_; }

  void setMin(int v);
  void setFromPage(int v);
  void setToPage(int v);
  void setMax(int v);

 private:
  qint16 min_ = 0;
  qint16 from_ = 0;
  qint16 to_ = 0;
  qint16 max_ = 0;
};

}  // namespace cantivo::render::print
