/*
 * Builds a modal dialog that asks for a value and a font size, with "3" and "20" already filled
 * in. OK parses both boxes with parseAnyLineValues. When parsing fails, the error key goes to the
 * callback and the dialog stays open. When it succeeds, the values are kept and the dialog
 * accepts.
 */
#include "editor/insert_dialogs_ui/frm_gei_number.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// Creates a line edit owned by the dialog, with a Latin-1 start text, an object name and a fixed
// geometry.
QLineEdit* box(QDialog& d, const char* name, const char* text, QRect geometry) {
  auto* e = new QLineEdit(QString::fromLatin1(text), &d);
  e->setObjectName(QLatin1String(name));
  e->setGeometry(geometry);
  return e;
}

void label(QDialog& d, const char* name, const char* key, QRect geometry) {
  auto* l = new QLabel(&d);
  l->setObjectName(QLatin1String(name));
  lang::SetDesignKey(*l, key, dialogs::WidgetCaptionAccess());
  l->setGeometry(geometry);
}

}  // namespace

frmGeiNumber::frmGeiNumber(const lang::LanguageService& lang, std::function<void(const QString&)> showErrorKey,
                           QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), show_error_(std::move(showErrorKey)) {
  setObjectName("frmGeiNumber");
  setModal(true);
  // 3600 by 1800 twips, divided by twips per pixel to give the pixel size.
  setFixedSize(3600 / dialogs::kTwipsPerPixel, 1800 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("InsertMET"), dialogs::WidgetCaptionAccess());
  label(*this, "Label1", LangKey("METValue"), TwipsRect(240, 240, 1500, 300));
  Text1 = box(*this, "Text1", "3", TwipsRect(1800, 200, 1500, 330));
  label(*this, "Label2", LangKey("FontSize"), TwipsRect(240, 720, 1500, 300));
  Text2 = box(*this, "Text2", "20", TwipsRect(1800, 680, 1500, 330));
  Command1 = new QPushButton(this);
  Command1->setObjectName("Command1");
  lang::SetDesignKey(*Command1, LangKey("OK"), dialogs::WidgetCaptionAccess());
  Command1->setGeometry(TwipsRect(1800, 1200, 1500, 400));
  Command1->setDefault(true);
  // values_ is written only after both boxes parse, so values() stays empty if the window is
  // closed without a good OK.
  connect(Command1, &QPushButton::clicked, this, [this] {
    const auto v = parseAnyLineValues(Text1->text().toStdString(), Text2->text().toStdString());
    if (!v) {
      // Without a callback a bad input gives no message, but the dialog still stays open.
      if (show_error_) show_error_(QStringLiteral("Err_InputInvalid"));
      return;
    }
    values_ = v;
    accept();
  });
  // Called after every captioned widget above exists, so each design key can receive its text.
  dialogs::ApplyLangToForm(*this, lang);
}

}  // namespace cantivo::editor
