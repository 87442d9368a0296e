/*
 * Keeps, on each object, its design key and the text last shown as dynamic properties, so forms
 * and the main window can be translated again when the language changes. SetDesignKey and
 * ShowKeyText record keys. DesignKeyOf reads them back, adopting a caption that code changed as
 * the new key. ApplyLangToForm and ApplyLangToMain walk controls through CaptionAccess and write
 * looked-up texts. Keyed tool tips follow the same pattern with their own property.
 */
#include "core/lang/caption_translation.h"

#include "core/lang/language_service.h"

#include <QVariant>

namespace cantivo::lang {
namespace {

constexpr const char* kMainKinds[] = {"label", "menu", "owcheck", "commandbutton",
                                      "owoptionbutton"};

bool isMainKind(const QString& kind) {
  for (const char* k : kMainKinds) {
    if (kind == QLatin1String(k)) return true;
  }
  return false;
}

// Pre-order, depth first: each child comes before its own children.
void appendDescendants(QObject& parent, QList<QObject*>* out) {
  for (QObject* child : parent.children()) {
    out->append(child);
    appendDescendants(*child, out);
  }
}

void showText(QObject& object, const QString& text, const CaptionAccess& access) {
  // The shown text is recorded only when setCaption succeeds, so a failed set keeps the old value
  // for later comparisons.
  if (access.setCaption(object, text)) object.setProperty(kShownTextProperty, text);
}

void translate(QObject& object, const LanguageService& lang, const CaptionAccess& access) {
  const std::optional<QString> key = DesignKeyOf(object, access);
  if (!key) return;
  const QString text = lang.GetLangText(*key);
  // An empty lookup leaves the current caption untouched.
  if (!text.isEmpty()) showText(object, text, access);
}

}  // namespace

QList<QObject*> CaptionAccess::controls(QObject& form) const {
  QList<QObject*> out;
  appendDescendants(form, &out);
  return out;
}

void SetDesignKey(QObject& object, const QString& key, const CaptionAccess& access) {
  object.setProperty(kDesignKeyProperty, key);
  showText(object, key, access);
}

std::optional<QString> DesignKeyOf(QObject& object, const CaptionAccess& access) {
  const std::optional<QString> caption = access.caption(object);
  if (!caption) return std::nullopt;
  const QVariant key = object.property(kDesignKeyProperty);
  const QVariant shown = object.property(kShownTextProperty);
  // Suppose the key is "Cap_X" and the shown text is "Open". While the caption still reads "Open",
  // the key is returned. If code changed the caption to "3 files", that caption becomes both the
  // key and the shown text.
  if (key.isValid() && shown.isValid() && shown.toString() == *caption) return key.toString();
  if (key.isValid() && !shown.isValid()) return key.toString();
  object.setProperty(kDesignKeyProperty, *caption);
  object.setProperty(kShownTextProperty, *caption);
  return caption;
}

void ApplyLangToForm(QObject& form, const LanguageService& lang, const CaptionAccess& access) {
  translate(form, lang, access);
  for (QObject* control : access.controls(form)) translate(*control, lang, access);
}

void ShowKeyText(QObject& object, const QString& key, const LanguageService& lang, const CaptionAccess& access) {
  object.setProperty(kDesignKeyProperty, key);
  showText(object, lang.GetLangText(key), access);
}

QString plainToolTip(const QString& text) {
  // Text without "<" passes unchanged. Other text is escaped inside a paragraph that preserves
  // whitespace, so it shows literally with its line breaks.
  if (!text.contains(u'<')) return text;
  return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

void ShowKeyTip(QObject& object, const QString& key, const LanguageService& lang) {
  object.setProperty(kTipKeyProperty, key);
  object.setProperty("toolTip", plainToolTip(lang.GetLangText(key)));
}

void ApplyTipKeys(QObject& main, const LanguageService& lang) {
  for (QObject* object : main.findChildren<QObject*>()) {
    const QVariant key = object->property(kTipKeyProperty);
    if (key.isValid()) object->setProperty("toolTip", plainToolTip(lang.GetLangText(key.toString())));
  }
}

// count includes controls skipped below as already recorded: every main-kind control with a
// caption is counted.
int SaveMainCaptionKeys(QObject& main, const CaptionAccess& access) {
  int count = 0;
  for (QObject* control : access.controls(main)) {
    if (!isMainKind(access.kind(*control))) continue;
    const std::optional<QString> caption = access.caption(*control);
    if (!caption) continue;
    ++count;
    // Made translated: the key it was made from, as long as it still shows that key's text.
    if (control->property(kDesignKeyProperty).isValid() &&
        control->property(kShownTextProperty).toString() == *caption)
      continue;
    control->setProperty(kDesignKeyProperty, *caption);
    control->setProperty(kShownTextProperty, *caption);
  }
  return count;
}

void ApplyLangToMain(QObject& main, const LanguageService& lang, const CaptionAccess& access,
                     const QString& tabCaption) {
  for (QObject* control : access.controls(main)) {
    if (!isMainKind(access.kind(*control))) continue;
    const QVariant key = control->property(kDesignKeyProperty);
    if (!key.isValid()) continue;
    const std::optional<QString> caption = access.caption(*control);
    // A caption that differs from the last shown text was set by code, so it is left alone.
    if (!caption || *caption != control->property(kShownTextProperty).toString()) continue;
    const QString text = lang.GetLangText(key.toString());
    if (text.isEmpty() || text == tabCaption) continue;
    showText(*control, text, access);
  }
}

}  // namespace cantivo::lang
