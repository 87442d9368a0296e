/*
 * Builds the key-sign dialog: a key list filled from kKeyNames, a key-change box, and a front and
 * a back column. Each column has a degree list of 1 to 7 and up/down and higher/lower boxes.
 * pairExclusive links each up/down pair and each higher/lower pair so that at most one box of a
 * pair is ticked. OK reads every widget through current() into choice_ and accepts. Any other
 * close leaves choice_ empty.
 */
#include "editor/insert_dialogs_ui/frm_inset_diao.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// Creates any widget type W parented to the dialog and gives it an object name, a design caption
// key and a geometry.
template <typename W>
W* captioned(QDialog& d, const QString& name, const char* key, QRect geometry) {
  auto* w = new W(&d);
  w->setObjectName(name);
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

QComboBox* list(QDialog& d, const QString& name, QRect geometry) {
  auto* c = new QComboBox(&d);
  c->setObjectName(name);
  c->setGeometry(geometry);
  return c;
}

// Packs four boxes into DegreeMarks in the order up, down, higher, lower, so callers must pass
// them in that order.
DegreeMarks marksOf(const widgets::owCheck* up, const widgets::owCheck* down, const widgets::owCheck* higher, const widgets::owCheck* lower) {
  return {up->isChecked(), down->isChecked(), higher->isChecked(), lower->isChecked()};
}

}  // namespace

frmInsetDiao::frmInsetDiao(const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmInsetDiao");
  setModal(true);
  setFixedSize(5400 / dialogs::kTwipsPerPixel, 4200 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("InsertNewKey"), dialogs::WidgetCaptionAccess());

  captioned<QLabel>(*this, "Label1", LangKey("SelKey"), TwipsRect(240, 240, 1500, 300));
  cbodiao = list(*this, "cbodiao", TwipsRect(1800, 200, 1500, 330));
  // The names are string_views, so their length is passed explicitly and no terminating NUL is
  // needed.
  for (std::string_view key : kKeyNames) cbodiao->addItem(QString::fromLatin1(key.data(), qsizetype(key.size())));

  Check1 = captioned<widgets::owCheck>(*this, "Check1", LangKey("KeyChgSign"), TwipsRect(240, 720, 4800, 330));
  const char* degreeKeys[] = {LangKey("FrontKey"), LangKey("BackKey")};
  for (int side = 0; side < 2; ++side) {
    // The front column (side 0) starts at x 240 twips and the back column (side 1) at 2760, which
    // is 2520 further right.
    const int x = 240 + side * 2520;
    captioned<QLabel>(*this, QStringLiteral("Label%1").arg(2 + side), degreeKeys[side], TwipsRect(x, 1200, 2400, 300));
    Combo1[side] = list(*this, QStringLiteral("Combo1_%1").arg(side), TwipsRect(x, 1560, 1200, 330));
    for (int degree = 1; degree <= 7; ++degree) Combo1[side]->addItem(QString::number(degree));
    // Boxes are indexed by 2*side: the front uses 0 and 1, the back uses 2 and 3, which is the
    // order current() reads them.
    Check3[2 * side] = captioned<widgets::owCheck>(*this, QStringLiteral("Check3_%1").arg(2 * side), LangKey("UpSign"),
                                            TwipsRect(x, 2040, 2400, 330));
    Check3[2 * side + 1] = captioned<widgets::owCheck>(*this, QStringLiteral("Check3_%1").arg(2 * side + 1),
                                                LangKey("DownSign"), TwipsRect(x, 2400, 2400, 330));
    Check2[2 * side] = captioned<widgets::owCheck>(*this, QStringLiteral("Check2_%1").arg(2 * side), LangKey("OctHigher"),
                                            TwipsRect(x, 2760, 2400, 330));
    Check2[2 * side + 1] = captioned<widgets::owCheck>(*this, QStringLiteral("Check2_%1").arg(2 * side + 1),
                                                LangKey("OctLower"), TwipsRect(x, 3120, 2400, 330));
  }
  Command1 = captioned<QPushButton>(*this, "Command1", LangKey("OK"), TwipsRect(3600, 3600, 1500, 400));
  Command1->setDefault(true);

  // pair takes 0 and 2, which links front boxes 0 with 1 and back boxes 2 with 3.
  for (int pair = 0; pair < 4; pair += 2) {
    pairExclusive(Check3[pair], Check3[pair + 1]);
    pairExclusive(Check2[pair], Check2[pair + 1]);
  }
  connect(Command1, &QPushButton::clicked, this, [this] {
    choice_ = current();
    accept();
  });
  dialogs::ApplyLangToForm(*this, lang);
}

void frmInsetDiao::pairExclusive(widgets::owCheck* a, widgets::owCheck* b) {
  // Only ticking clears the partner, so both boxes may be off. The partner's own toggled(false) is
  // ignored by the reverse connection, so the two handlers never loop.
  connect(a, &QAbstractButton::toggled, b, [b](bool on) {
    if (on) b->setChecked(false);
  });
  connect(b, &QAbstractButton::toggled, a, [a](bool on) {
    if (on) a->setChecked(false);
  });
}

KeySignChoice frmInsetDiao::current() const {
  KeySignChoice c;
  c.key = cbodiao->currentText().toStdString();
  c.keyChange = Check1->isChecked();
  // Items are "1" to "7" in order, so index 0 gives degree 1 and index 6 gives degree 7.
  c.frontDegree = Combo1[0]->currentIndex() + 1;
  c.backDegree = Combo1[1]->currentIndex() + 1;
  c.front = marksOf(Check3[0], Check3[1], Check2[0], Check2[1]);
  c.back = marksOf(Check3[2], Check3[3], Check2[2], Check2[3]);
  return c;
}

}  // namespace cantivo::editor
