/*
 * Builds the re-flow settings dialog in code. Geometry is given in twips through TwipsRect, and
 * captions come from language keys. Each field shows a setting divided by 100. OK parses the width
 * and the four gaps back in hundreds of twips straight into the caller's settings, then sets the
 * scope from the check box. Cancel sets the cancelled scope. askAutoLayoutSettings runs the dialog
 * modally and returns that scope.
 */
#include "editor/autolayout_ui/frm_auto_pb.h"

#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/number_input.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

constexpr double kHundred = 100;

QLabel* label(QDialog& dialog, const char* name, const char* key, QRect geometry) {
  auto* l = new QLabel(&dialog);
  l->setObjectName(name);
  lang::SetDesignKey(*l, key, dialogs::WidgetCaptionAccess());
  l->setGeometry(geometry);
  return l;
}

QLineEdit* field(QDialog& dialog, const QString& name, double twips, QRect geometry) {
  auto* e = new QLineEdit(&dialog);
  e->setObjectName(name);
  e->setGeometry(geometry);
  // A stored value of 1000 twips is shown as "10".
  e->setText(QString::number(twips / kHundred));
  return e;
}

QPushButton* button(QDialog& dialog, const char* name, const char* key, QRect geometry) {
  auto* b = new QPushButton(&dialog);
  b->setObjectName(name);
  lang::SetDesignKey(*b, key, dialogs::WidgetCaptionAccess());
  b->setGeometry(geometry);
  // With auto-default off on both buttons, a focused button does not become the Enter target, so
  // Enter stays with cmdok.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmautoPB::frmautoPB(AutoLayoutSettings& settings, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), settings_(settings), lang_(lang) {
  setObjectName("frmautoPB");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The fixed size is 4800 by 3900 twips, converted to pixels with kTwipsPerPixel.
  setFixedSize(4800 / dialogs::kTwipsPerPixel, 3900 / dialogs::kTwipsPerPixel);
  setModal(true);
  lang::SetDesignKey(*this, LangKey("AutoAlignSettings"), dialogs::WidgetCaptionAccess());

  label(*this, "Label3", LangKey("AutoAlignParam"), TwipsRect(240, 120, 4300, 300));
  label(*this, "Label1", LangKey("AllRecordWidth"), TwipsRect(240, 540, 2000, 300));
  txtTW = field(*this, QStringLiteral("txtTW"), settings.autoWidthTwips, TwipsRect(2280, 500, 1000, 330));
  label(*this, "Label2_0", LangKey("AutoAlignTips"), TwipsRect(3360, 540, 1300, 300));
  const char* gapKeys[] = {LangKey("S-WDistance"), LangKey("W-WDistance"), LangKey("W-SDistance"),
                           LangKey("S-SDistance")};
  const char* gapLabels[] = {"Label10", "Label11", "Label12", "Label13"};
  const char* hintLabels[] = {"Label2_1", "Label2_2", "Label2_3", "Label2_4"};
  for (int i = 0; i < 4; ++i) {
    // The gap rows are 420 twips apart from 960: row 3 has its field at 2220 and its labels 40
    // twips lower.
    const int top = 960 + i * 420;
    label(*this, gapLabels[i], gapKeys[i], TwipsRect(240, top + 40, 2000, 300));
    txtautoPB[size_t(i)] = field(*this, QStringLiteral("txtautoPB%1").arg(i),
                                 settings.gapTwips[size_t(i)], TwipsRect(2280, top, 1000, 330));
    label(*this, hintLabels[i], LangKey("AutoAlignTips2"), TwipsRect(3360, top + 40, 1300, 300));
  }
  Check1 = new widgets::owCheck(this);
  Check1->setObjectName("Check1");
  lang::SetDesignKey(*Check1, LangKey("OnlyCurPage"), dialogs::WidgetCaptionAccess());
  Check1->setGeometry(TwipsRect(240, 2700, 4300, 330));
  // Checked by default, so OK on an untouched dialog re-flows only the current page.
  Check1->setChecked(true);
  cmdcancel = button(*this, "cmdcancel", LangKey("Cancel"), TwipsRect(1560, 3240, 1300, 400));
  cmdok = button(*this, "cmdok", LangKey("OK"), TwipsRect(3000, 3240, 1300, 400));
  cmdok->setDefault(true);
  connect(cmdok, &QPushButton::clicked, this, &frmautoPB::okClicked);
  connect(cmdcancel, &QPushButton::clicked, this, &frmautoPB::cancelClicked);
  dialogs::ApplyLangToForm(*this, lang_);
}

void frmautoPB::okClicked() {
  // Each value is taken as it is read; a bad text stops the reading and the gap being read (gap 0
  // when the width failed) becomes 0.
  const std::array<QLineEdit*, 5> fields{txtTW, txtautoPB[0], txtautoPB[1], txtautoPB[2], txtautoPB[3]};
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::optional<qint16> number = dialogs::ParseInputNumber(fields[i]->text());
    if (!number) {
      // Field 0 (the width) and field 1 both clear gap 0; any later field i clears gap i-1.
      // Example: a failure at i = 2 zeroes gap 1, while the width and gap 0 keep the values just
      // read.
      settings_.gapTwips[i == 0 ? 0 : i - 1] = 0;
      const QString text = lang_.GetLangText("Err_InputInvalid");
      if (notify_) {
        // The notifier is used when one is set; otherwise a plain information box with the
        // "Msg_Tips" title is shown.
        notify_(this, text);
      } else {
        dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText("Msg_Tips"), text);
      }
      fields[i]->setFocus();
      return;
    }
    if (i == 0) {
      // The parsed number is a qint16 in hundreds of twips, so an entry of 90 stores 9000 twips.
      settings_.autoWidthTwips = *number * kHundred;
    } else {
      settings_.gapTwips[i - 1] = float(*number * kHundred);
    }
  }
  scope_ = Check1->isChecked() ? FlowScope::kCurrentPage : FlowScope::kAllPages;
  accept();
}

void frmautoPB::cancelClicked() {
  // scope_ starts as cancelled, so a dialog closed without OK reports cancelled as well.
  scope_ = FlowScope::kCancelled;
  reject();
}

FlowScope askAutoLayoutSettings(AutoLayoutSettings& settings, const lang::LanguageService& lang,
                                QWidget* owner) {
  frmautoPB dialog(settings, lang, owner);
  // The exec result is not used; the scope carries the outcome.
  dialog.exec();
  return dialog.scope();
}

}  // namespace cantivo::editor
