/*
 * Holds a non-owning pointer to the registered service. GetLangText returns "" for an empty key
 * and the key itself while none is registered.
 */
#include "core/lang/current_language.h"

#include "core/lang/language_service.h"

namespace cantivo::lang {
namespace {

const LanguageService* g_current = nullptr;

}  // namespace

void SetCurrentLanguage(const LanguageService* service) { g_current = service; }

const LanguageService* CurrentLanguage() { return g_current; }

QString GetLangText(const QString& key) {
  if (key.isEmpty()) return QString();
  return g_current ? g_current->GetLangText(key) : key;
}

}  // namespace cantivo::lang
