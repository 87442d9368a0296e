/*
 * Shows the record operations' messages and link prompts as Qt dialogs, looking up each text by
 * language key. Plain messages use a modal QMessageBox. HTML messages use the program's message
 * dialog with the service base address. Links pass a Yes/No question before the desktop opens
 * them.
 */
#include "document/records_ui/qt_record_ui.h"

#include <QDesktopServices>
#include <QMessageBox>

#include "widgets/dialogs/frm_show_msg.h"
#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation: return QMessageBox::Information;
    case MessageIcon::kWarning: return QMessageBox::Warning;
    case MessageIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// Replaces every "[VAL]" marker in the language text with the link's display form, or appends the
// link after a blank line when there is no marker.
QString OpenLinkQuestion(const QString& languageText, const QUrl& url) {
  const QString address = url.toDisplayString();
  QString text = languageText;
  if (text.contains(QStringLiteral("[VAL]"))) return text.replace(QStringLiteral("[VAL]"), address);
  return text + QStringLiteral("\n\n") + address;
}

QtRecordUi::QtRecordUi(QWidget* owner, const lang::LanguageService& lang,
                       dialogs::DialogMailbox& mailbox)
    : owner_(owner), lang_(lang), mailbox_(mailbox) {}

void QtRecordUi::showMessage(const QString& textKey, const QString& titleKey, MessageIcon icon) {
  QMessageBox box(boxIcon(icon), lang_.GetLangText(titleKey), lang_.GetLangText(textKey),
                  QMessageBox::Ok, owner_);
  box.exec();
}

void QtRecordUi::showHtmlMessage(const QString& captionKey, const QString& textKey) {
  dialogs::frmshowmsg box(mailbox_, lang_, owner_);
  box.setServiceBaseUrl(service_base_url_);
  box.setWindowTitle(lang_.GetLangText(captionKey));
  box.setMessage(lang_.GetLangText(textKey));
  box.exec();
}

bool QtRecordUi::confirmOpenUrl(const QUrl& url) {
  QMessageBox box(QMessageBox::Question, lang_.GetLangText("Msg_OprTips"),
                  OpenLinkQuestion(lang_.GetLangText("Msg_OpenLink"), url),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  // No is the default, so pressing Enter declines, and plain text format shows the address
  // literally instead of as rich text.
  box.setDefaultButton(QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

// Any scheme other than http or https returns without opening anything.
void QtRecordUi::openUrl(const QUrl& url) {
  // One URL to the desktop's handler; no shell sees it.
  if (url.scheme() == u"http" || url.scheme() == u"https") QDesktopServices::openUrl(url);
}

}  // namespace cantivo::document
