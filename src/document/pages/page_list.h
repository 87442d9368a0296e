#pragma once

#include <QString>

#include "platform/db/recordset.h"

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::document {

// What showing another page needs from the main window.
class PageListHost {
 public:
  virtual ~PageListHost() = default;
  // The inline editor's gate: false when it refuses to let go of its text.
  virtual bool DoTxttemp() = 0;
  // Re-docks the tool windows, redraws the page, hides and empties the editor.
  virtual void showPage(int page) = 0;
};

// The page list of the main window: one entry per page, the entry index being the page
// number `p`. Pages are not stored; the list is rebuilt from the records. It owns the current
// page: the selected entry and `CurrentPage` are one value, which every reader takes from here.
class PageList {
 public:
  enum Mode { kLoad = 0, kAfterDelete = 1, kAfterInsertBefore = 2, kAfterInsertAfter = 3 };

  int count() const { return count_; }
  int CurrentPage() const { return current_; }

  // Rebuilds the list and selects a page (showing it through lstpageClick). False when the
  // only page was to be removed: the list is kept and the caller shows "Err_PageRemoveError".
  bool UpdatePageLst(Mode mode, db::Recordset& cursor, PageListHost& host);

  // The user picks an entry.
  void lstpageClick(int index, PageListHost& host);

  // A page shown without the editor's gate, which its caller has passed: a document switched
  // to, a walk over the pages. Limited to the list.
  void select(int index);

  // Fills the list directly (a restored tab state, tests).
  void reset(int count, int current);

 private:
  int count_ = 0;
  int current_ = 0;
};

// The caption of a page entry: "Cap_PageNum" with "[VAL]" as the page number from 1.
QString pageCaption(const lang::LanguageService& lang, int page);

}  // namespace cantivo::document
