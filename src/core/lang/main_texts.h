#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace cantivo::lang {

class LanguageService;

// One tool tip of the main window: control array name, index (-1 for a single control), key.
struct ToolTipSlot {
  const char* control;
  int index;
  const char* key;
};

// Name used for the page picture, which has no array of its own.
inline constexpr char kPagePictureControl[] = "PagePicture";

std::span<const ToolTipSlot> MainToolTips();

// Gives every tool tip of the main window its language text through setTip.
void LoadTips(const LanguageService& lang,
              const std::function<void(const QString& control, int index, const QString& tip)>&
                  setTip);

// The symbol-library list: item 0 the general set, then one item per sub-folder of "wmf"
// (translated, since a folder name can itself be a key); folderNames holds each folder name
// followed by "|".
struct SymbolSetList {
  QStringList items;
  QString folderNames;
};
SymbolSetList GetSSDir(const LanguageService& lang, const QString& wmfFolder);

// The placeholder title and copyright that a new or re-languaged document gets in `header`.
struct PlaceholderTitle {
  QString name;
  QString copyright;
};
PlaceholderTitle TitleTextsForLang(const LanguageService& lang);
// Hands those texts to the writer of the current document's `header` row (`name`, `copyright`).
void UpdateTitleForLang(const LanguageService& lang,
                        const std::function<void(const PlaceholderTitle&)>& writeHeader);

inline constexpr char kFallbackFont[] = "Times New Roman";

// The font named by a language key ("SysFont", "TitleFont", "StyleFont"), or the fallback
// when it is empty or is no part of fontList (installed names each followed by "|"; a plain,
// case-sensitive substring search).
QString LanguageFont(const LanguageService& lang, const QString& key, const QString& fontList);
// The same, with the substring search answered by listHolds, so the list need not be written out.
QString LanguageFont(const LanguageService& lang, const QString& key,
                     const std::function<bool(const QString&)>& listHolds);
QString FontListText(const QStringList& families);

// The window caption after a change of language.
QString LanguageWindowCaption(const LanguageService& lang, const QString& versionString);

}  // namespace cantivo::lang
