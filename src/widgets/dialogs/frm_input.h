#pragma once

#include "widgets/dialogs/dialog_mailbox.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::dialogs {

// Shows the invalid-number notice; by default a plain message box titled "Msg_Tips".
using MessageNotifier = std::function<void(QWidget* parent, const QString& text)>;

// The number box. Constructing it is its load step: caption and prompt from the mailbox text,
// entry from the mailbox number, captions translated. OK stores the number and "OK"; Cancel
// stores "Cancel"; closing the window any other way leaves the mailbox text as it was.
class frmInput : public QDialog {
  Q_OBJECT
 public:
  frmInput(DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner = nullptr);

  void setMessageNotifier(MessageNotifier notifier) { notify_ = std::move(notifier); }

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void okClicked();
  void cancelClicked();

 private:
  DialogMailbox& mailbox_;
  const lang::LanguageService& lang_;
  MessageNotifier notify_;
};

// The text box, the same protocol with the mailbox string; the entry starts fully selected.
class frmStrInput : public QDialog {
  Q_OBJECT
 public:
  frmStrInput(DialogMailbox& mailbox, const lang::LanguageService& lang,
              QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void okClicked();
  void cancelClicked();

 private:
  DialogMailbox& mailbox_;
};

}  // namespace cantivo::dialogs
