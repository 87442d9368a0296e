#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace cantivo::lang {

class LanguageService;

// What the translation needs to know about the objects of a form, so that it works over any
// object tree (widgets, actions, test doubles).
class CaptionAccess {
 public:
  virtual ~CaptionAccess() = default;
  // The control kind in lower case; the main window's key list takes "label", "menu",
  // "commandbutton", "owcheck" and "owoptionbutton".
  virtual QString kind(const QObject& object) const = 0;
  // The caption, or nothing when the object has none.
  virtual std::optional<QString> caption(const QObject& object) const = 0;
  virtual bool setCaption(QObject& object, const QString& text) const = 0;
  // The controls of a form in the order the form lists them; by default every descendant,
  // depth first in child order.
  virtual QList<QObject*> controls(QObject& form) const;
};

// Dynamic properties that keep, on each object, the language key it was designed with and the
// display text last put there, so a form can be translated again into another language.
inline constexpr char kDesignKeyProperty[] = "cantivoDesignKey";
inline constexpr char kShownTextProperty[] = "cantivoShownText";

// Marks a caption key for the shipped-key check; returns it unchanged.
constexpr const char* LangKey(const char* key) { return key; }

// Sets an object's caption to a design key (the caption it shows until translated).
void SetDesignKey(QObject& object, const QString& key, const CaptionAccess& access);

// The design key of an object: the recorded key, unless code has since put another caption
// there, in which case that caption becomes the key. Nothing when it has no caption.
std::optional<QString> DesignKeyOf(QObject& object, const CaptionAccess& access);

// Translates the form caption and every control's caption; an empty display text is not set.
void ApplyLangToForm(QObject& form, const LanguageService& lang, const CaptionAccess& access);

// Shows the display text of a key as the caption and records the key as its design key: for
// controls that are made translated, so that the main window can translate them again.
void ShowKeyText(QObject& object, const QString& key, const LanguageService& lang, const CaptionAccess& access);

// A tool tip showing a text from a file (a language file, a path) as it is: tool tips have no
// text format, so one that might read as markup goes in escaped.
QString plainToolTip(const QString& text);

// A tool tip given by key outside the main window's tip table: the key is kept on the object,
// so the tip follows a change of language (ApplyTipKeys).
inline constexpr char kTipKeyProperty[] = "cantivoTipKey";
void ShowKeyTip(QObject& object, const QString& key, const LanguageService& lang);
// The tool tips of ShowKeyTip among main's descendants, in the language now loaded.
void ApplyTipKeys(QObject& main, const LanguageService& lang);

// Records the design keys of the main window's labels, menu items, command buttons and
// owner-drawn check and option buttons, once, before the first translation: the caption, or
// the key a control made translated carries (ShowKeyText). Returns how many.
int SaveMainCaptionKeys(QObject& main, const CaptionAccess& access);

// Re-translates those controls from their recorded keys. A display text that is empty or
// equals tabCaption (the design caption of the document tab labels) is not set, and a control
// whose caption code has changed since it was translated (a count, a name) keeps it.
void ApplyLangToMain(QObject& main, const LanguageService& lang, const CaptionAccess& access,
                     const QString& tabCaption);

}  // namespace cantivo::lang
