#include "document/pages/page_list.h"

#include <algorithm>

#include "document/pages/page_ops.h"
#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"

namespace cantivo::document {

bool PageList::UpdatePageLst(Mode mode, db::Recordset& cursor, PageListHost& host) {
  int n = selected_ < 0 ? 0 : selected_;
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
  lstpageClick(std::min(n, count_ - 1), host);
  return true;
}

void PageList::lstpageClick(int index, PageListHost& host) {
  index = std::clamp(index, 0, std::max(count_ - 1, 0));
  selected_ = index;
  if (index == CurrentPage) return;
  if (!host.DoTxttemp()) {
    selected_ = CurrentPage;
    return;
  }
  CurrentPage = index;
  host.showPage(index);
}

void PageList::reset(int count, int selected) {
  count_ = std::max(count, 0);
  selected_ = count_ == 0 ? -1 : std::clamp(selected, 0, count_ - 1);
}

QString pageCaption(const lang::LanguageService& lang, int page) {
  return lang::ReplacePlaceholders(lang.GetLangText(QStringLiteral("Cap_PageNum")),
                                   {{u"[VAL]", QString::number(page + 1)}});
}

}  // namespace cantivo::document
