/*
 * Edits one volta label made of a text, an italic flag and a style, split from and joined back
 * into a single "<|>"-separated string. The constructor parses the incoming label into the line
 * edit, the check and one of three option buttons. `styleChosen` then locks or unlocks the text,
 * and `label` rebuilds the string after OK. `typed_` holds what the user last typed, so leaving
 * the locked style brings it back.
 */
#include "editor/marking_ui/frm_ff_str.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/language_service.h"

namespace cantivo::editor::marking_ui {
namespace {

const QString kSeparator = QStringLiteral("<|>");
constexpr int kLockedStyle = 2;
const QString kLockedText = QStringLiteral("oo");

}  // namespace

frmffstr::frmffstr(const lang::LanguageService& lang, const QString& captionKey, const QString& label,
                   QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmffstr"));
  setWindowTitle(lang.GetLangText(captionKey));
  // The two extra separators give at least three parts, so parts[1] and parts[2] exist for any
  // input; an empty text starts as "1.".
  const QStringList parts = (label + kSeparator + kSeparator).split(kSeparator);
  text_ = new QLineEdit(parts[0].isEmpty() ? QStringLiteral("1.") : parts[0], this);
  text_->setObjectName(QStringLiteral("Text1"));
  typed_ = text_->text();
  italic_ = new widgets::owCheck(this);
  italic_->setCaption(lang.GetLangText(QStringLiteral("Italic")));
  italic_->setObjectName(QStringLiteral("Check1"));
  italic_->setValue(parts[1] == QLatin1String("1") ? 1 : 0);
  auto* styleRow = new QHBoxLayout;
  const QString pictures[] = {QStringLiteral("\u2308 1. "), QStringLiteral("\u2308 1. \u2309"),
                              QStringLiteral("\u2308 oo")};
  for (int i = 0; i < 3; ++i) {
    auto* option = new widgets::owOptionButton(this);
    option->setCaption(pictures[i]);
    option->setObjectName(QStringLiteral("Option1_%1").arg(i));
    connect(option, &widgets::owOptionButton::Click, this, [this, i] { styleChosen(i); });
    styles_[size_t(i)] = option;
    styleRow->addWidget(option);
  }
  const int style = parts[2].toInt();
  // A style outside 0 to 2, or one that is not a number, falls back to style 0.
  styles_[size_t(style >= 0 && style <= 2 ? style : 0)]->setValue(1);
  connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // `textEdited` fires only for the user's own typing and not for setText, so the locked "oo"
    // never overwrites typed_.
    if (chosenStyle() != kLockedStyle) typed_ = text;
  });
  // Applies the lock at once when the stored style is 2.
  styleChosen(chosenStyle());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(lang.GetLangText(QStringLiteral("OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(lang.GetLangText(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(lang.GetLangText(QStringLiteral("Text")), text_);
  form->addRow(QString(), italic_);
  form->addRow(lang.GetLangText(QStringLiteral("TextStyle")), styleRow);
  form->addRow(buttons);
  text_->selectAll();
}

int frmffstr::chosenStyle() const {
  for (int i = 0; i < 3; ++i) {
    if (styles_[size_t(i)]->Value() == 1) return i;
  }
  // With no option button on, style 0 is reported.
  return 0;
}

void frmffstr::styleChosen(int style) {
  const bool locked = style == kLockedStyle;
  text_->setText(locked ? kLockedText : typed_);
  text_->setReadOnly(locked);
}

QString frmffstr::label() const {
  // Text "1.", italic off and style 0 give "1.<|>0<|>0".
  return text_->text() + kSeparator + (italic_->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0")) +
         kSeparator + QString::number(chosenStyle());
}

std::optional<QString> frmffstr::ask(const lang::LanguageService& lang, const QString& current, QWidget* parent) {
  frmffstr dialog(lang, QStringLiteral("Msg_InputHouseName"), current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.label();
}

}  // namespace cantivo::editor::marking_ui
