#pragma once

#include "widgets/owner_drawn/owner_drawn_mark.h"

#include "widgets/dialogs/dialog_mailbox.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>

class QPlainTextEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::dialogs {

// A text view that never loads anything: no links are followed, no images, style sheets or
// other resources are fetched, local or remote; a picture of a page takes no room. Every page it
// shows comes through setHtml, flattened past the nesting the browser's layout can take
// (flattenDeepNesting).
class SafeTextBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit SafeTextBrowser(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) final;
  void setHtml(const QString& html);

 private:
  static QImage blankPicture();
};

// The message as the page of the message box: every character escaped (texts may come from
// the network or a document), each line break a "<br>".
QString MessageToHtml(const QString& message);

// A link label that turns blue under the mouse and opens an address when clicked.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent = nullptr);
 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The HTML message box. Constructing it is its load step: the option check box is ticked,
// enabled and captioned with the mailbox text when the mailbox number is 1, else unticked and
// disabled. The caller sets the caption and then the message; OK stores the check box state
// (0 or 1) in the mailbox number.
class frmshowmsg : public QDialog {
  Q_OBJECT
 public:
  frmshowmsg(DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner = nullptr);

  void setMessage(const QString& message);
  // The address the "MoreFromServer" link opens; only http and https addresses are opened,
  // and without one the link is hidden.
  void setServiceBaseUrl(const QString& url);

  QLabel* picIcon = nullptr;
  QLabel* labTitle = nullptr;
  SafeTextBrowser* WebBrowser1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;  // hidden; receives the message
  widgets::owCheck* chkbak = nullptr;
  LinkLabel* labMore = nullptr;
  QPushButton* cmdOK = nullptr;

 public slots:
  void okClicked();

 private:
  void showMessagePage();
  void openServer();

  DialogMailbox& mailbox_;
  QString serviceBaseUrl_;
};

}  // namespace cantivo::dialogs
