/*
 * Helpers shared by the option dialogs: the fallback message box, the number parser the option
 * logic takes, and factories that create child controls of a form at twip positions with caption
 * keys to translate. The factories return raw pointers to controls parented to the form.
 */
#include "editor/options_ui/option_form.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/number_input.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor::options {

using dialogs::TwipsRect;

void showOptionMessage(const lang::LanguageService& lang, QWidget* parent, const QString& key) {
  dialogs::plainMessage(parent, QMessageBox::Information, QStringLiteral("Cantivo"), lang.GetLangText(key));
}

// Returns a callable that parses with the dialog number rule and yields an empty optional for text
// that is not a number; a number is narrowed to int16_t by static_cast.
Int16Parser numberBoxParser() {
  return [](std::string_view text) -> std::optional<std::int16_t> {
    const auto v = dialogs::ParseInputNumber(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
  };
}

QLabel* addLabel(QWidget& form, const QString& name, const char* key, int x, int y, int w, int h) {
  auto* l = new QLabel(&form);
  l->setObjectName(name);
  // A null or empty key leaves the label without a caption key, for labels whose text is set by
  // hand.
  if (key && *key) lang::SetDesignKey(*l, QString::fromLatin1(key), dialogs::WidgetCaptionAccess());
  l->setGeometry(TwipsRect(x, y, w, h));
  return l;
}

QLineEdit* addBox(QWidget& form, const QString& name, int x, int y, int w) {
  auto* e = new QLineEdit(&form);
  e->setObjectName(name);
  // Raised 30 twips and 315 high, so it centres on a 255-high label at the same y: both centres
  // lie at y + 127.5.
  e->setGeometry(TwipsRect(x, y - 30, w, 315));
  return e;
}

widgets::owCheck* addCheck(QWidget& form, const QString& name, const char* key, int x, int y, int w) {
  auto* c = new widgets::owCheck(&form);
  c->setObjectName(name);
  lang::SetDesignKey(*c, QString::fromLatin1(key), dialogs::WidgetCaptionAccess());
  c->setGeometry(TwipsRect(x, y - 30, w, 315));
  return c;
}

void addOkCancel(QDialog& form, QPushButton*& ok, QPushButton*& cancel, const char* okName,
                 const char* cancelName, int y) {
  const dialogs::WidgetCaptionAccess access;
  // The width is read back from the form's fixed size, so setFixedSize must come first. For a form
  // 4800 twips wide, OK starts at 2040 and Cancel at 3360, ending 240 twips from the edge.
  const int right = form.width() * dialogs::kTwipsPerPixel;
  ok = new QPushButton(&form);
  ok->setObjectName(QString::fromLatin1(okName));
  lang::SetDesignKey(*ok, QStringLiteral("OK"), access);
  ok->setGeometry(TwipsRect(right - 2760, y, 1200, 375));
  ok->setDefault(true);
  cancel = new QPushButton(&form);
  cancel->setObjectName(QString::fromLatin1(cancelName));
  lang::SetDesignKey(*cancel, QStringLiteral("Cancel"), access);
  cancel->setGeometry(TwipsRect(right - 1440, y, 1200, 375));
  // Only Cancel is wired here; each dialog connects OK itself so it can check the input before
  // accepting.
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
}

}  // namespace cantivo::editor::options
