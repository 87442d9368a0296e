#pragma once

#include "core/lang/main_texts.h"

#include <QString>
#include <QStringList>

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::dialogs {

// The parts of the main window that a change of language touches.
class LanguageMenuHost {
 public:
  virtual ~LanguageMenuHost() = default;
  // Shows the language chooser modally (normally ShowLanguageChooser).
  virtual void chooseLanguage() = 0;
  // The text occurs in the list of usable fonts (names each followed by "|", case respected).
  virtual bool fontListHolds(const QString& text) const = 0;
  virtual void setLanguageFonts(const QString& sysFont, const QString& titleFont,
                                const QString& styleFont) = 0;
  virtual QString versionString() const = 0;
  virtual void setWindowCaption(const QString& caption) = 0;
  // Key-layout combo items, item 0 selected.
  virtual void setKeyLayoutItems(const QStringList& items) = 0;
  // Layer list items 0 to 3.
  virtual void setLayerItems(const QStringList& items) = 0;
  // ApplyLangToMain over the main window, with its tab caption.
  virtual void applyLangToMain(const lang::LanguageService& lang) = 0;
  virtual void loadTips(const lang::LanguageService& lang) = 0;
  virtual void setSymbolSets(const lang::SymbolSetList& sets) = 0;
  // Makes layer item 1 current, rebuilds the page list (mode 0) and the status bar.
  virtual void refreshAfterLanguage() = 0;
};

// The Options > Language command: choose, reload the language file and re-translate the main
// window. The base caption of the window is not changed.
void mnuoptlang(LanguageMenuHost& host, lang::LanguageService& lang, const QString& wmfFolder);

}  // namespace cantivo::dialogs
