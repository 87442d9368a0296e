/*
 * Shows the font check's messages with Qt widgets: the busy panel when one was given, the
 * missing-font notice as a modal message dialog, and the edit-lock notice as an information box.
 * Each text is looked up through the language service, except the notice's caption and text, which
 * arrive already filled.
 */
#include "render/fontcheck_ui/font_check_dialogs.h"

#include <QMessageBox>

#include "widgets/busy/busy_panel.h"
#include "core/lang/language_service.h"

namespace cantivo::render {

std::unique_ptr<dialogs::frmshowmsg> makeFontReplaceDialog(dialogs::DialogMailbox& mailbox,
                                                           const lang::LanguageService& lang,
                                                           const QString& caption,
                                                           const QString& text, QWidget* owner) {
  // Set before the dialog is made, which is handed the same mailbox.
  mailbox.number = 0;  // the option box stays unticked and disabled
  auto box = std::make_unique<dialogs::frmshowmsg>(mailbox, lang, owner);
  box->setWindowTitle(caption);
  box->setMessage(text);
  box->setModal(true);
  return box;
}

QtFontCheckHost::QtFontCheckHost(QWidget* owner, const lang::LanguageService& lang,
                                 dialogs::DialogMailbox& mailbox, busy::BusyPanel* busy)
    : owner_(owner), lang_(lang), mailbox_(mailbox), busy_(busy) {}

void QtFontCheckHost::ShowMsg(const QString& key) {
  // Without a busy panel, showing and hiding do nothing.
  if (busy_) busy_->ShowMsg(lang_.GetLangText(key));
}

void QtFontCheckHost::HideMsg() {
  if (busy_) busy_->HideMsg();
}

void QtFontCheckHost::showFontReplace(const QString& caption, const QString& text) {
  // The dialog lives only for this call and is destroyed once exec returns.
  makeFontReplaceDialog(mailbox_, lang_, caption, text, owner_)->exec();
}

void QtFontCheckHost::showEditLocked() {
  QMessageBox box(QMessageBox::Information, lang_.GetLangText(QStringLiteral("Msg_Tips")),
                  lang_.GetLangText(QStringLiteral("Err_UnableEdit")), QMessageBox::Ok, owner_);
  // Plain text, so the language text is shown as written and not read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace cantivo::render
