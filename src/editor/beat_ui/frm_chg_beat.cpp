/*
 * Builds the modal dialog that asks for a beat number and turns the typed or picked text into
 * digit codes. The constructor lays out the widgets in twips, fills the combo with the counts 2 to
 * 12, and loads the start text from the shared mailbox. okClicked and cancelClicked write the
 * outcome back into that same mailbox. askBeatDigits primes the mailbox, runs the dialog and reads
 * the result from it, so the mailbox is the only channel between caller and dialog.
 */
#include "editor/beat_ui/frm_chg_beat.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "editor/beat/beat_glyphs.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor::beat_ui {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

constexpr int kWidthTwips = 3720;
constexpr int kHeightTwips = 2040;
constexpr int kFirstCount = 2;
constexpr int kLastCount = 12;

// Each label is parented to the dialog, which owns and deletes it; the design key lets the later
// language pass give it its caption.
void label(QDialog& d, const char* name, const char* key, QRect geometry) {
  auto* l = new QLabel(&d);
  l->setObjectName(QLatin1String(name));
  lang::SetDesignKey(*l, key, dialogs::WidgetCaptionAccess());
  l->setGeometry(geometry);
}

QPushButton* button(QDialog& d, const char* name, const char* key, QRect geometry) {
  auto* b = new QPushButton(&d);
  b->setObjectName(QLatin1String(name));
  lang::SetDesignKey(*b, key, dialogs::WidgetCaptionAccess());
  b->setGeometry(geometry);
  // Without this, a focused push button could take Enter as an auto-default button; only cmdOK is
  // made the default, below.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmchgbeat::frmchgbeat(dialogs::DialogMailbox& mailbox, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), mailbox_(mailbox) {
  setObjectName(QStringLiteral("frmchgbeat"));
  // A fixed tool window, out of the task bar; Qt centres a dialog on its owner.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidthTwips / dialogs::kTwipsPerPixel, kHeightTwips / dialogs::kTwipsPerPixel);
  setModal(true);
  lang::SetDesignKey(*this, LangKey("ChgBeat"), dialogs::WidgetCaptionAccess());
  label(*this, "Label1", LangKey("ChgBeatTt"), TwipsRect(240, 180, 3240, 300));
  label(*this, "Label2", LangKey("ChgBeatStr1"), TwipsRect(240, 690, 1200, 300));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // NoInsert keeps typed text out of the item list, so the list always holds just the preset
  // counts.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  for (int n = kFirstCount; n <= kLastCount; ++n) Combo1->addItem(QString::number(n));
  Combo1->setGeometry(TwipsRect(1440, 640, 900, 360));
  label(*this, "Label3", LangKey("ChgBeatStr2"), TwipsRect(2430, 690, 1140, 300));
  cmdCancel = button(*this, "cmdCancel", LangKey("Cancel"), TwipsRect(1320, 1380, 1035, 390));
  cmdOK = button(*this, "cmdOK", LangKey("OK"), TwipsRect(2445, 1380, 1035, 390));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmchgbeat::okClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmchgbeat::cancelClicked);
  // The editable combo would take Enter for itself (and put back its current item's text).
  Combo1->lineEdit()->installEventFilter(this);

  Combo1->setEditText(mailbox_.string);
  // Selecting the start text lets the first keystroke replace it.
  Combo1->lineEdit()->selectAll();
  // Runs last, so every widget created above already carries its design key.
  dialogs::ApplyLangToForm(*this, lang);
}

bool frmchgbeat::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Combo1->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is consumed here, so the combo never sees it; an invalid entry leaves the dialog
      // open, as okClicked does.
      okClicked();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmchgbeat::okClicked() {
  const std::optional<std::u32string> codes = beat::beatDigitCodes(Combo1->currentText().toStdU32String());
  // Text with a non-digit makes beatDigitCodes give nothing; the mailbox is left untouched and the
  // dialog stays open for correction.
  if (!codes) return;
  mailbox_.string = QString::fromStdU32String(*codes);
  mailbox_.text = QLatin1String(dialogs::kMailboxOk);
  accept();
}

void frmchgbeat::cancelClicked() {
  mailbox_.text = QLatin1String(dialogs::kMailboxCancel);
  reject();
}

std::optional<std::u32string> askBeatDigits(dialogs::DialogMailbox& mailbox, const lang::LanguageService& lang,
                                            QWidget* owner, std::u32string_view initial) {
  // Set before exec so that Esc or the title bar's close, which call neither slot, still read as a
  // cancel below.
  mailbox.text = QLatin1String(dialogs::kMailboxCancel);
  mailbox.string = QString::fromStdU32String(std::u32string(initial));
  frmchgbeat dialog(mailbox, lang, owner);
  dialog.exec();
  // Only okClicked writes the OK marker, so any other way out yields nullopt.
  if (mailbox.text != QLatin1String(dialogs::kMailboxOk)) return std::nullopt;
  return mailbox.string.toStdU32String();
}

}  // namespace cantivo::editor::beat_ui
