/*
 * Keeps the page count and the current page of the main window's page list. Every user-driven page
 * change passes the host's editor gate before the page is shown.
 */
#include "document/pages/page_list.h"

#include <algorithm>

#include "document/pages/page_ops.h"
#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"

namespace cantivo::document {

// After a load, the count comes from the highest stored page. An insert after the current page
// moves the selection onto the new page, so page 2 of 5 becomes page 3 of 6.
bool PageList::UpdatePageLst(Mode mode, db::Recordset& cursor, PageListHost& host) {
  int n = current_;
  const int c = count_;
  switch (mode) {
    case kLoad: count_ = highestPage(cursor) + 1; break;
    case kAfterDelete:
      if (c < 2) return false;
      count_ = c - 1;
      break;
    case kAfterInsertBefore: count_ = c + 1; break;
    case kAfterInsertAfter:
      count_ = c + 1;
      n += 1;
      break;
  }
  // The index is capped at the last page, so deleting page 4 of 5 selects page 3. When the capped
  // index equals current_, lstpageClick returns without calling the host.
  lstpageClick(std::min(n, count_ - 1), host);
  return true;
}

void PageList::lstpageClick(int index, PageListHost& host) {
  index = std::clamp(index, 0, std::max(count_ - 1, 0));
  // A refused gate keeps the entry of the page that is shown.
  if (index == current_ || !host.DoTxttemp()) return;
  current_ = index;
  host.showPage(index);
}

// Clamps without asking the host; with an empty list the index becomes 0.
void PageList::select(int index) { current_ = std::clamp(index, 0, std::max(count_ - 1, 0)); }

void PageList::reset(int count, int current) {
  count_ = std::max(count, 0);
  select(current);
}

// For example, page 0 has "[VAL]" replaced by "1".
QString pageCaption(const lang::LanguageService& lang, int page) {
  return lang::ReplacePlaceholders(lang.GetLangText(QStringLiteral("Cap_PageNum")),
                                   {{u"[VAL]", QString::number(page + 1)}});
}

}  // namespace cantivo::document
