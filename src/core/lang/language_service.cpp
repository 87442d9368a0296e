#include "core/lang/language_service.h"

#include "platform/files/program_folder.h"
#include "core/lang/language_file.h"

namespace cantivo::lang {

void LanguageService::LoadLanguageFile() {
  LoadLanguageFile(platform::programPath("language.ini"));
}

bool LanguageService::LoadLanguageFile(const QString& path) {
  QStringList items;
  const bool opened = ReadLanguageFile(path, &items);
  LoadItems(items);
  return opened;
}

void LanguageService::LoadItems(const QStringList& items) {
  for (QString& pool : pools_) pool.clear();
  for (const QString& item : items) {
    if (item.isEmpty()) continue;
    QString& pool = pools_[static_cast<size_t>(PoolOf(item))];
    pool += item;
    pool += u'#';
  }
  // Every stretch between two "#" that holds a "=" is found by the search for its key.
  for (size_t p = 0; p < pools_.size(); ++p) {
    index_[p].clear();
    for (const QStringView piece : QStringView(pools_[p]).split(u'#')) {
      const qsizetype equals = piece.indexOf(u'=');
      if (equals <= 0) continue;
      const QString key = piece.left(equals).toString();
      if (!index_[p].contains(key)) index_[p].insert(key, piece.mid(equals + 1).toString());
    }
  }
}

LangPool LanguageService::PoolOf(const QString& key) {
  if (key.startsWith(u"Err_")) return LangPool::Err;
  if (key.startsWith(u"Msg_")) return LangPool::Msg;
  if (key.startsWith(u"Tip_")) return LangPool::Tip;
  return LangPool::General;
}

QString LanguageService::GetLangText(const QString& key) const {
  if (key.isEmpty()) return QString();
  return FindLangText(PoolOf(key), key);
}

QString LanguageService::FindLangText(LangPool which, const QString& key) const {
  const QString& items = pool(which);
  if (items.isEmpty() || key.isEmpty()) return key;
  if (!key.contains(u'=') && !key.contains(u'#')) {
    const QHash<QString, QString>& index = index_[static_cast<size_t>(which)];
    const auto found = index.constFind(key);
    return found == index.constEnd() ? key : found.value();
  }
  // Every item in the pool ends with "#", so "#key=" matches only whole keys; the item at the
  // very start is found by searching from a virtual "#" in front of the pool.
  const QString needle = key + u'=';
  qsizetype start = -1;
  if (items.startsWith(needle)) {
    start = 0;
  } else {
    const qsizetype at = items.indexOf(u'#' + needle);
    if (at >= 0) start = at + 1;
  }
  if (start < 0) return key;
  const qsizetype equals = items.indexOf(u'=', start);
  const qsizetype end = items.indexOf(u'#', equals + 1);
  return items.mid(equals + 1, (end < 0 ? items.size() : end) - equals - 1);
}

}  // namespace cantivo::lang
