/*
 * Holds the two small input dialogs that read their starting values from a shared DialogMailbox
 * and write their result back into it. Each constructor builds fixed-size controls from twip
 * rectangles, loads the caption, prompt and entry from the mailbox, and translates the captions
 * last. OK writes the value and then the text "OK" before closing accepted; Cancel writes only
 * "Cancel". The number dialog validates its entry and stays open on bad input, while the text
 * dialog takes any entry.
 */
#include "widgets/dialogs/frm_input.h"

#include "widgets/dialogs/number_input.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace cantivo::dialogs {
namespace {

using lang::LangKey;

// A fixed tool window that stays out of the task bar, with no minimise or maximise button.
void makeToolWindow(QDialog& dialog, int widthTwips, int heightTwips) {
  dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  // Twips become pixels by integer division, so any remainder is dropped.
  dialog.setFixedSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
  dialog.setModal(true);
}

QPushButton* button(QDialog& dialog, const char* name, const char* key, QRect geometry) {
  auto* b = new QPushButton(&dialog);
  b->setObjectName(name);
  lang::SetDesignKey(*b, key, WidgetCaptionAccess());
  b->setGeometry(geometry);
  // With auto-default off, a focused Cancel does not take over Enter; Enter still presses the
  // default OK button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmInput::frmInput(DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), mailbox_(mailbox), lang_(lang) {
  setObjectName("frmInput");
  makeToolWindow(*this, 2910, 1725);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(TwipsRect(240, 240, 2415, 375));
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(TwipsRect(240, 600, 2415, 375));
  cmdCancel = button(*this, "cmdCancel", LangKey("Cancel"), TwipsRect(720, 1200, 855, 375));
  cmdOK = button(*this, "cmdOK", LangKey("OK"), TwipsRect(1680, 1200, 855, 375));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmInput::okClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmInput::cancelClicked);

  setWindowTitle(mailbox_.text);
  Label1->setText(mailbox_.text);
  Text1->setText(QString::number(mailbox_.number));
  // Translation runs after every control that carries a design key exists.
  dialogs::ApplyLangToForm(*this, lang_);
}

void frmInput::okClicked() {
  const std::optional<qint16> number = ParseInputNumber(Text1->text());
  // A rejected entry shows a notice and returns with the dialog still open and the mailbox
  // untouched.
  if (!number) {
    const QString text = lang_.GetLangText("Err_InputInvalid");
    if (notify_) {
      notify_(this, text);
    } else {
      dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText("Msg_Tips"), text);
    }
    return;
  }
  // The number is written before "OK", so a caller that sees "OK" always finds the parsed value.
  mailbox_.number = *number;
  mailbox_.text = kMailboxOk;
  accept();
}

void frmInput::cancelClicked() {
  // Only the text changes; the number keeps its value from before.
  mailbox_.text = kMailboxCancel;
  reject();
}

frmStrInput::frmStrInput(DialogMailbox& mailbox, const lang::LanguageService& lang,
                         QWidget* owner)
    : QDialog(owner), mailbox_(mailbox) {
  setObjectName("frmStrInput");
  makeToolWindow(*this, 4050, 1485);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(TwipsRect(120, 120, 3735, 255));
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(TwipsRect(1080, 480, 1815, 375));
  cmdCancel = button(*this, "cmdCancel", LangKey("Cancel"), TwipsRect(1080, 960, 855, 375));
  cmdOK = button(*this, "cmdOK", LangKey("OK"), TwipsRect(2040, 960, 855, 375));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmStrInput::okClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmStrInput::cancelClicked);

  setWindowTitle(mailbox_.text);
  Label1->setText(mailbox_.text);
  Text1->setText(mailbox_.string);
  // The entry starts fully selected, so the first key typed replaces the old value.
  Text1->selectAll();
  dialogs::ApplyLangToForm(*this, lang);
}

void frmStrInput::okClicked() {
  // Any text is taken as it stands, including an empty one.
  mailbox_.string = Text1->text();
  mailbox_.text = kMailboxOk;
  accept();
}

void frmStrInput::cancelClicked() {
  mailbox_.text = kMailboxCancel;
  reject();
}

}  // namespace cantivo::dialogs
