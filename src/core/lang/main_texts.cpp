/*
 * Provides the main window's language-dependent texts: the tool-tip table keyed by control name
 * and index, the symbol-set list, the title placeholders, the font choice and the window caption.
 * Each is looked up through a LanguageService. Callers pass setter callbacks, so nothing here
 * writes to a widget directly. A key missing from the loaded file comes back as the key itself.
 */
#include "core/lang/main_texts.h"

#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"

#include <QDir>

#include <array>

namespace cantivo::lang {
namespace {

// Several control indexes share one tip key. The table is applied in the order listed here.
constexpr auto kToolTips = std::to_array<ToolTipSlot>({
    {"imgToolCmd", 0, "Tip_New"},        {"imgToolCmd", 1, "Tip_Open"},
    {"imgToolCmd", 2, "Tip_Save"},       {"imgToolCmd", 3, "Tip_Print"},
    {"imgToolCmd", 4, "Tip_Pro"},        {"imgToolCmd", 5, "Tip_ReFlash"},
    {"imgToolCmd", 6, "Tip_SplSign"},    {"imgToolCmd", 7, "Tip_Preveiw"},
    {"imgToolCmd", 8, "Tip_Tone"},       {"imgToolCmd", 9, "Tip_UDo"},
    {"imgToolCmd", 10, "Tip_Delete"},    {"imgToolCmd", 11, "Tip_FreeSel"},
    {"imgToolCmd", 29, "Tip_FreeSel"},   {"imgToolCmd", 12, "Tip_Play"},
    {"imgToolCmd", 14, "Tip_RDo"},       {"imgToolCmd", 15, "Tip_Zoom"},
    {"imgToolCmd", 16, "Tip_ToolBox"},   {"imgToolCmd", 17, "Tip_AutoAlign"},
    {"imgToolCmd", 18, "Tip_TinyOpr"},   {"imgToolCmd", 19, "Tip_DownLoad"},
    {"imgToolCmd", 20, "Tip_UpLoad"},    {"imgToolCmd", 21, "Tip_Copy"},
    {"imgToolCmd", 22, "Tip_Paste"},     {"imgToolCmd", 23, "Tip_SelMove"},
    {"imgToolCmd", 28, "Tip_SelMove"},   {"imgToolCmd", 24, "Tip_InputEdit"},
    {"imgToolCmd", 27, "Tip_InputEdit"}, {"imgToolCmd", 25, "Tip_PaperMove"},
    {"imgToolCmd", 30, "Tip_PaperMove"}, {"imgToolCmd", 26, "Tip_InputPic"},
    {"imgToolCmd", 31, "Tip_Close"},     {"imgToolCmd", 32, "Tip_ZoomIn"},
    {"imgToolCmd", 33, "Tip_ZoomOut"},   {"imgToolCmd", 34, "Tip_ZoomAuto"},
    {"imgToolCmd", 35, "Tip_ZoomOrg"},   {"imgnote", 0, "Tip_Prev"},
    {"imgnote", 1, "Tip_Next"},          {"imgnote", 2, "Tip_Delete"},
    {"imgnote", 5, "Tip_CancelSel"},     {"imgnote", 13, "Tip_Up"},
    {"imgnote", 14, "Tip_Down"},         {"imgnote", 15, "Tip_CloseCurDoc"},
    {"imgnote", 22, "Tip_OpenDir"},      {"imgnote", 23, "Tip_ReFlash"},
    {"imgnote", 25, "Tip_DelPage"},      {"imgnote", 26, "Tip_AddPage2"},
    {"imgnote", 27, "Tip_AddPage1"},     {"imgnote", 4, "Tip_Close"},
    {"imgnote", 6, "Tip_Close"},         {"imgnote", 7, "Tip_Close"},
    {"imgnote", 9, "Tip_Close"},         {"imgnote", 10, "Tip_Close"},
    {"imgnote", 11, "Tip_Close"},        {"imgnote", 12, "Tip_Close"},
    {"imgnote", 20, "Tip_Close"},        {"imgnote", 21, "Tip_Close"},
    {"imgnote", 24, "Tip_Close"},        {"Imgweb", 0, "Tip_Home"},
    {"Imgweb", 1, "Tip_ReFlash"},        {"Imgweb", 2, "Tip_Back"},
    {"Imgweb", 3, "Tip_Forward"},        {"Imgweb", 4, "Tip_DownLoad"},
    {"Imgweb", 5, "Tip_UpLoad"},         {kPagePictureControl, -1, "Tip_Page"},
    {"Image1", 0, "Tip_Tools"},          {"Image1", 1, "Tip_Tools"},
    {"Image1", 2, "Tip_Tools"},          {"Image1", 3, "Tip_Tools"},
    {"Image1", 4, "Tip_Tools"},          {"Image1", 5, "Tip_Tools"},
    {"Image1", 9, "Tip_Tools"},          {"Image1", 10, "Tip_Tools"},
    {"Image1", 11, "Tip_Tools"},
});

}  // namespace

std::span<const ToolTipSlot> MainToolTips() { return kToolTips; }

void LoadTips(const LanguageService& lang,
              const std::function<void(const QString&, int, const QString&)>& setTip) {
  // Every slot calls setTip, even when the key is missing and the text is just the key.
  for (const ToolTipSlot& slot : kToolTips) {
    setTip(QString::fromLatin1(slot.control), slot.index,
           lang.GetLangText(QString::fromLatin1(slot.key)));
  }
}

SymbolSetList GetSSDir(const LanguageService& lang, const QString& wmfFolder) {
  SymbolSetList list;
  // The general entry always comes first, so item i+1 pairs with the i-th name in folderNames.
  // Folders A and B give items [general, A, B] and names "A|B|".
  list.items.append(lang.GetLangText("Cap_General"));
  const QStringList names = QDir(wmfFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                      QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    list.folderNames += name + u'|';
    list.items.append(lang.GetLangText(name));
  }
  return list;
}

PlaceholderTitle TitleTextsForLang(const LanguageService& lang) {
  return {ExpandLineBreaks(lang.GetLangText("HereTitle")),
          ExpandLineBreaks(lang.GetLangText("HereCopyRight"))};
}

void UpdateTitleForLang(const LanguageService& lang,
                        const std::function<void(const PlaceholderTitle&)>& writeHeader) {
  writeHeader(TitleTextsForLang(lang));
}

QString LanguageFont(const LanguageService& lang, const QString& key, const QString& fontList) {
  // contains is a substring test over the "|" list, so a family is accepted when its name appears
  // anywhere in the list text.
  return LanguageFont(lang, key, [&](const QString& font) { return fontList.contains(font, Qt::CaseSensitive); });
}

QString LanguageFont(const LanguageService& lang, const QString& key,
                     const std::function<bool(const QString&)>& listHolds) {
  const QString font = lang.GetLangText(key);
  // An empty or unlisted font falls back to kFallbackFont, so callers always get a family name.
  if (font.isEmpty() || !listHolds(font)) return kFallbackFont;
  return font;
}

QString FontListText(const QStringList& families) {
  QString text;
  // Every family is followed by "|", the form the font-list check searches.
  for (const QString& family : families) text += family + u'|';
  return text;
}

QString LanguageWindowCaption(const LanguageService& lang, const QString& versionString) {
  // A fixed prefix, then the text of "Ver", then versionString exactly as passed.
  return QStringLiteral("Cantivo3.0\uFF0C") + lang.GetLangText("Ver") + versionString;
}

}  // namespace cantivo::lang
