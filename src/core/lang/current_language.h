#pragma once

#include <QString>

namespace cantivo::lang {

class LanguageService;

// The language of the running program, for code that has no service at hand. The main window
// owns the service and registers it here for its lifetime.
void SetCurrentLanguage(const LanguageService* service);
const LanguageService* CurrentLanguage();

// GetLangText over the current language; the key itself when none is registered.
QString GetLangText(const QString& key);

}  // namespace cantivo::lang
