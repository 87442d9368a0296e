/*
 * Runs the Options > Language command against an abstract host. The chooser runs first and the
 * language file is reloaded next. Only then are the fonts, caption, combo and layer items,
 * main-window texts, tips and symbol sets read from the reloaded texts. The host's refresh comes
 * last.
 */
#include "widgets/dialogs/language_menu.h"

#include "core/lang/language_service.h"

namespace cantivo::dialogs {

void mnuoptlang(LanguageMenuHost& host, lang::LanguageService& lang, const QString& wmfFolder) {
  host.chooseLanguage();
  lang.LoadLanguageFile();

  const auto fonts = [&host](const QString& text) { return host.fontListHolds(text); };
  host.setLanguageFonts(lang::LanguageFont(lang, "SysFont", fonts),
                        lang::LanguageFont(lang, "TitleFont", fonts),
                        lang::LanguageFont(lang, "StyleFont", fonts));
  host.setWindowCaption(lang::LanguageWindowCaption(lang, host.versionString()));
  host.setKeyLayoutItems({lang.GetLangText("NumberKeys"), lang.GetLangText("Keyboard"),
                          lang.GetLangText("FreeInput")});
  host.setLayerItems({lang.GetLangText("TitlePart"), lang.GetLangText("NotePart"),
                      lang.GetLangText("WordPart"), lang.GetLangText("MorePart")});
  host.applyLangToMain(lang);
  host.loadTips(lang);
  host.setSymbolSets(lang::GetSSDir(lang, wmfFolder));
  host.refreshAfterLanguage();
}

}  // namespace cantivo::dialogs
