#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

#include "widgets/dialogs/dialog_mailbox.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::beat_ui {

// The beat-digit dialog: a number typed or picked in `Combo1` becomes digit codes. Loading
// takes the combo text from the mailbox string. OK with digits only stores the codes and "OK";
// with any other character it does nothing and the dialog stays. Cancel stores "Cancel";
// Esc and the title bar's close leave the mailbox as it was, so a caller sets "Cancel" first.
class frmchgbeat : public QDialog {
  Q_OBJECT
 public:
  frmchgbeat(dialogs::DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner = nullptr);

  QComboBox* Combo1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void okClicked();
  void cancelClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  dialogs::DialogMailbox& mailbox_;
};

// Shows the dialog modally over owner with a start text; the digit codes on OK, nothing on
// Cancel, Esc or closing. The mailbox holds "Cancel" and the start text while it is open.
std::optional<std::u32string> askBeatDigits(dialogs::DialogMailbox& mailbox, const lang::LanguageService& lang,
                                            QWidget* owner, std::u32string_view initial);

}  // namespace cantivo::editor::beat_ui
