/*
 * Lets the user pick how chord notes are sized: two option buttons choose the mode, the list
 * beside them offers that mode's values, and a tip label explains the mode. The constructor lays
 * out the controls and then shows the choice decoded from n. Clicking a mode button resets the
 * list to that mode's default choice through showChoice. choice() and number() read the ticks and
 * the list row back, so apart from the language service the dialog keeps no state of its own
 * beyond its controls.
 */
#include "editor/options_ui/frm_hx_shezhi.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "editor/options_ui/option_form.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor::options {

using dialogs::TwipsRect;
using lang::LangKey;

frmHxShezhi::frmHxShezhi(int n, const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), lang_(lang) {
  setObjectName(QStringLiteral("frmHxShezhi"));
  setModal(true);
  setFixedSize(TwipsRect(0, 0, 4800, 4200).size());
  const dialogs::WidgetCaptionAccess access;
  lang::SetDesignKey(*this, LangKey("ChordSet"), access);
  const char* const keys[2] = {LangKey("ChordCom"), LangKey("ChordFont")};
  for (int i = 0; i < 2; ++i) {
    Option1[i] = new widgets::owOptionButton(this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    lang::SetDesignKey(*Option1[i], QString::fromLatin1(keys[i]), access);
    Option1[i]->setGeometry(TwipsRect(240, 180 + i * 360, 2000, 315));
    // Button 0 stands for ChordMode::kCom and button 1 for kFont; the lambda captures the mode by
    // value, so each button keeps its own.
    const ChordMode mode = i == 0 ? ChordMode::kCom : ChordMode::kFont;
    connect(Option1[i], &widgets::owOptionButton::Click, this, [this, mode] { showChoice(chordModeDefault(mode)); });
  }
  labPlsSelect = new QLabel(this);
  labPlsSelect->setObjectName(QStringLiteral("labPlsSelect"));
  labPlsSelect->setWordWrap(true);
  labPlsSelect->setGeometry(TwipsRect(240, 960, 2200, 1800));
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(TwipsRect(2640, 180, 1920, 3120));
  cmdOK = nullptr;
  addOkCancel(*this, cmdOK, cmdCancel, "cmdOK", "cmdCancel", 3600);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  dialogs::ApplyLangToForm(*this, lang);
  // The tip label has no design key and gets its text only through showChoice, which runs last,
  // once every control exists.
  showChoice(chordChoiceFor(n));
}

void frmHxShezhi::showChoice(const ChordChoice& c) {
  Option1[0]->setChecked(c.mode == ChordMode::kCom);
  Option1[1]->setChecked(c.mode == ChordMode::kFont);
  labPlsSelect->setText(lang_.GetLangText(c.mode == ChordMode::kFont ? QStringLiteral("ChordFontTips")
                                                                     : QStringLiteral("ChordComTips")));
  // The list is emptied first so that switching modes never mixes the values of both.
  List1->clear();
  for (int item : chordListItems(c.mode)) List1->addItem(QString::number(item));
  List1->setCurrentRow(c.index);
}

ChordChoice frmHxShezhi::choice() const {
  // A list with no current row reports -1; max turns that into row 0, the first item.
  return {Option1[1]->isChecked() ? ChordMode::kFont : ChordMode::kCom, std::max(0, List1->currentRow())};
}

int frmHxShezhi::number() const { return chordNumberFor(choice()); }

}  // namespace cantivo::editor::options
