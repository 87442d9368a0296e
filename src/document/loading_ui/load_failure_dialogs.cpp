/*
 * Shows the user why a document failed to load, in one of two dialogs chosen by the message that
 * loadFailureMessage builds from the failure and the file.
 */
#include "document/loading_ui/load_failure_dialogs.h"

#include <QMessageBox>

#include "document/loading/document_loader.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::document {

void showLoadFailure(QWidget* owner, const lang::LanguageService& lang,
                     dialogs::DialogMailbox& mailbox, LoadFailure failure, const QString& file) {
  const LoadFailureMessage m = loadFailureMessage(lang, failure, file);
  if (m.messageDialog) {
    dialogs::frmshowmsg box(mailbox, lang, owner);
    box.setWindowTitle(m.caption);
    box.setMessage(m.text);
    box.exec();
    return;
  }
  QMessageBox box(QMessageBox::Critical, m.caption, m.text, QMessageBox::Ok, owner);
  // Plain text, so a file name holding markup characters is shown as typed.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace cantivo::document
