#pragma once

#include "document/records/record_ports.h"

class QWidget;

namespace cantivo::lang {
class LanguageService;
}
namespace cantivo::dialogs {
struct DialogMailbox;
}

namespace cantivo::document {

// The record operations' messages as modal boxes over the main window, and addresses handed
// to the desktop's browser.
class QtRecordUi : public RecordUi {
 public:
  QtRecordUi(QWidget* owner, const lang::LanguageService& lang, dialogs::DialogMailbox& mailbox);

  void showMessage(const QString& textKey, const QString& titleKey, MessageIcon icon) override;
  void showHtmlMessage(const QString& captionKey, const QString& textKey) override;
  // The address the message box's "MoreFromServer" link opens; empty for none.
  void setServiceBaseUrl(const QString& url) { service_base_url_ = url; }
  // Yes/No, No by default; the address is shown in full.
  bool confirmOpenUrl(const QUrl& url) override;
  void openUrl(const QUrl& url) override;

 private:
  QWidget* owner_;
  const lang::LanguageService& lang_;
  dialogs::DialogMailbox& mailbox_;
  QString service_base_url_;
};

// The question before an address is opened: the language text with "[VAL]" replaced by the
// address, or the address after the text when the text has no placeholder.
QString OpenLinkQuestion(const QString& languageText, const QUrl& url);

}  // namespace cantivo::document
