/*
 * Builds three page dialogs: bar numbering, the page frame with its ruler steps, and grid spacing.
 * Each works on copies of the values it was given, and on OK hands all box texts to a read or
 * check function. Only a successful result is copied back and the dialog accepted. A failure
 * reports a language key through the notifier or a message box and focuses the box named as bad.
 * The grid dialog also keeps a working value in twips and a unit for each axis, updated as the
 * user types or changes the unit, so a unit switch redisplays the same distance.
 */
#include "editor/options_ui/frm_page_options.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "render/fontcheck/font_check.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor::options {

using dialogs::TwipsRect;
using lang::LangKey;

namespace {

constexpr int kRow = 375;
constexpr int kTop = 120;

// Prefers the injected notifier so callers can capture messages; without one it shows the standard
// message box.
void notifyOr(const OptionNotify& notify, const lang::LanguageService& lang, QWidget* form,
              const QString& key) {
  if (notify) notify(form, key);
  else showOptionMessage(lang, form, key);
}

QLabel* boldHeading(QWidget& form, const QString& name, const char* key, int x, int y, int w) {
  QLabel* l = addLabel(form, name, key, x, y, w);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

frmSetBar::frmSetBar(const document::DocumentSettings& settings, bool border,
                     const QStringList& families, const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), settings_(settings), border_(border), lang_(lang) {
  setObjectName(QStringLiteral("frmSetBar"));
  setModal(true);
  // 7320 twips wide and eleven rows high: heading, font, six text rows, two checks and the button
  // row.
  setFixedSize(TwipsRect(0, 0, 7320, kTop + 11 * kRow + 240).size());
  lang::SetDesignKey(*this, LangKey("BarNumSetting"), dialogs::WidgetCaptionAccess());
  boldHeading(*this, QStringLiteral("Label1"), LangKey("BarNumSetting"), 120, kTop, 6600);

  const int labelX = 240;
  const int boxX = 4020;
  const int boxW = 3060;
  addLabel(*this, QStringLiteral("labFont"), LangKey("FontSel"), labelX, kTop + kRow, 3720);
  cbowtype = new QComboBox(this);
  cbowtype->setObjectName(QStringLiteral("cbowtype"));
  cbowtype->setGeometry(TwipsRect(boxX, kTop + kRow - 30, boxW, 345));
  cbowtype->addItems(families);
  const QString current = qt(settings.barNumFontName);
  // A font that is not installed is offered as it stands, so OK keeps it.
  if (!current.isEmpty() && !render::isInstalledFamily(current, families)) cbowtype->insertItem(0, current);
  // MatchFixedString compares without regard to case, so a stored name that differs only in case
  // still selects its list entry; no match falls back to the first entry.
  const int at = cbowtype->findText(current, Qt::MatchFixedString);
  cbowtype->setCurrentIndex(at >= 0 ? at : 0);

  // Places a caption and a box on row r and stores the box through the reference, so the named
  // member is set.
  const auto row = [&](QLineEdit*& box, const char* name, const char* key, int r) {
    addLabel(*this, QStringLiteral("lab") + QLatin1String(name), key, labelX, kTop + r * kRow, 3720);
    box = addBox(*this, QString::fromLatin1(name), boxX, kTop + r * kRow, boxW);
  };
  row(txtFontSize, "txtFontSize", LangKey("FontSize"), 2);
  row(Text1, "Text1", LangKey("BarNumText"), 3);
  row(Text2, "Text2", LangKey("BNShowInbars"), 4);
  row(Text3, "Text3", LangKey("BNCountFrom"), 5);
  row(Text4, "Text4", LangKey("BNStartFrom"), 6);
  row(Text5, "Text5", LangKey("BNHideTXT"), 7);
  owCheck1 = addCheck(*this, QStringLiteral("owCheck1"), LangKey("BNShowInLineStart"), labelX, kTop + 8 * kRow, 6300);
  Check1 = addCheck(*this, QStringLiteral("Check1"), LangKey("BarShowBorder"), labelX, kTop + 9 * kRow, 6300);
  addOkCancel(*this, cmdOK, cmdCancel, "cmdOK", "cmdCancel", kTop + 10 * kRow);
  connect(cmdOK, &QPushButton::clicked, this, &frmSetBar::okClicked);

  // The boxes are filled before the linked-control connections below exist, so loading them runs
  // none of those handlers.
  const BarNumberForm shown = showBarNumbers(settings_, border_);
  txtFontSize->setText(qt(shown.fontSize));
  Text1->setText(qt(shown.text1));
  Text2->setText(qt(shown.text2));
  Text3->setText(qt(shown.text3));
  Text4->setText(qt(shown.text4));
  Text5->setText(qt(shown.text5));
  owCheck1->setChecked(shown.owCheck1);
  Check1->setChecked(shown.check1);

  // Linked controls: a click sets the text; a text change sets the tick, which fires nothing.
  connect(owCheck1, &widgets::owCheck::Click, this, [this] { Text2->setText(QStringLiteral("0")); });
  // Every change to Text2, including the one the owCheck1 handler makes, recomputes the tick from
  // the text.
  connect(Text2, &QLineEdit::textChanged, this,
          [this](const QString& t) { owCheck1->setChecked(showInLineStartFor(utf8(t))); });
  connect(Check1, &widgets::owCheck::Click, this,
          [this] { Text1->setText(QString::fromLatin1(kBarNumberPlaceholder)); });
  // In the same way the border tick follows Text1, so the placeholder text set by a Check1 click
  // ticks or clears it through borderFor.
  connect(Text1, &QLineEdit::textChanged, this,
          [this](const QString& t) { Check1->setChecked(borderFor(utf8(t))); });
  dialogs::ApplyLangToForm(*this, lang);
}

void frmSetBar::okClicked() {
  BarNumberForm f;
  f.fontName = utf8(cbowtype->currentText());
  f.fontSize = utf8(txtFontSize->text());
  f.text1 = utf8(Text1->text());
  f.text2 = utf8(Text2->text());
  f.text3 = utf8(Text3->text());
  f.text4 = utf8(Text4->text());
  f.text5 = utf8(Text5->text());
  f.owCheck1 = owCheck1->isChecked();
  f.check1 = Check1->isChecked();
  const BarNumberRead read = readBarNumbers(f, settings_);
  // settings_ and border_ keep their earlier values when the read fails; they change only after a
  // good read.
  if (!read.ok()) {
    notifyOr(notify_, lang_, this, QStringLiteral("Err_InputInvalid"));
    // badBox indexes only the four numeric boxes, in this order: 0 is the font size, 1 to 3 are
    // Text2 to Text4.
    QLineEdit* const boxes[] = {txtFontSize, Text2, Text3, Text4};
    boxes[read.badBox]->setFocus();
    return;
  }
  settings_ = read.settings;
  border_ = read.border;
  accept();
}

frmBX::frmBX(const document::PageFrameTwips& frame, double pageWidth, double pageHeight,
             const render::RulerStep& ruler, const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), frame_(frame), ruler_(ruler), page_width_(pageWidth),
      page_height_(pageHeight), lang_(lang) {
  setObjectName(QStringLiteral("frmBX"));
  setModal(true);
  // 4200 twips wide by ten rows: heading, four margins, heading, two ruler steps, a spare row and
  // the buttons.
  setFixedSize(TwipsRect(0, 0, 4200, kTop + 10 * kRow + 240).size());
  lang::SetDesignKey(*this, LangKey("FrameRulerSettings"), dialogs::WidgetCaptionAccess());
  boldHeading(*this, QStringLiteral("Label4"), LangKey("FrameSettings"), 120, kTop, 3900);
  const char* const marginKeys[4] = {LangKey("Top"), LangKey("Bottom"), LangKey("Left"), LangKey("Right")};
  // One call yields the text for all six boxes, the four margins and the two ruler steps.
  const FrameRulerForm shown = showFrameRuler(frame, pageWidth, pageHeight, ruler);
  for (int i = 0; i < 4; ++i) {
    const int y = kTop + (i + 1) * kRow;
    addLabel(*this, QStringLiteral("Label1_%1").arg(i), marginKeys[i], 240, y, 1800);
    Text1[size_t(i)] = addBox(*this, QStringLiteral("Text1_%1").arg(i), 2100, y, 1080);
    Text1[size_t(i)]->setText(qt(shown.margins[size_t(i)]));
    addLabel(*this, QStringLiteral("Label2_%1").arg(i), LangKey("mm"), 3240, y, 700);
  }
  boldHeading(*this, QStringLiteral("Label5"), LangKey("RulerSettings"), 120, kTop + 5 * kRow, 3900);
  const char* const rulerKeys[2] = {LangKey("Horizontal"), LangKey("Vertical")};
  for (int i = 0; i < 2; ++i) {
    const int y = kTop + (i + 6) * kRow;
    addLabel(*this, QStringLiteral("Label3_%1").arg(i), rulerKeys[i], 240, y, 1800);
    Text2[size_t(i)] = addBox(*this, QStringLiteral("Text2_%1").arg(i), 2100, y, 1080);
    Text2[size_t(i)]->setText(qt(shown.ruler[size_t(i)]));
    addLabel(*this, QStringLiteral("Label6_%1").arg(i), LangKey("mm"), 3240, y, 700);
  }
  addOkCancel(*this, cmdOK, cmdCancel, "cmdOK", "cmdCancel", kTop + 9 * kRow);
  connect(cmdOK, &QPushButton::clicked, this, &frmBX::okClicked);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmBX::okClicked() {
  FrameRulerForm f;
  for (size_t i = 0; i < 4; ++i) f.margins[i] = utf8(Text1[i]->text());
  for (size_t i = 0; i < 2; ++i) f.ruler[i] = utf8(Text2[i]->text());
  // The page size goes to the read together with the six texts; frame_ and ruler_ keep their
  // earlier values unless it succeeds.
  const FrameRulerRead read = readFrameRuler(f, page_width_, page_height_);
  if (!read.ok()) {
    notifyOr(notify_, lang_, this, QStringLiteral("Err_InputInvalid"));
    (read.badMargin >= 0 ? Text1[size_t(read.badMargin)] : Text2[size_t(read.badRuler)])->setFocus();
    return;
  }
  frame_ = read.frame;
  ruler_ = read.ruler;
  accept();
}

// working_ starts from the given grid, horizontal then vertical, so index 0 is the abscissa and 1
// the ordinate.
frmWGX::frmWGX(const render::compositor::GridStepTwips& grid, int twipsPerPixel,
               const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), grid_(grid), working_{grid.horizontal, grid.vertical},
      twips_per_pixel_(twipsPerPixel), lang_(lang) {
  setObjectName(QStringLiteral("frmWGX"));
  setModal(true);
  setFixedSize(TwipsRect(0, 0, 4800, kTop + 4 * kRow + 240).size());
  lang::SetDesignKey(*this, LangKey("GridSetting"), dialogs::WidgetCaptionAccess());
  const char* const keys[2] = {LangKey("Abscissa"), LangKey("Ordinate")};
  for (int i = 0; i < 2; ++i) {
    const int y = kTop + (i + 1) * kRow;
    addLabel(*this, QStringLiteral("Label1_%1").arg(i), keys[i], 240, y, 1500);
    Text1[size_t(i)] = addBox(*this, QStringLiteral("Text1_%1").arg(i), 1800, y, 1200);
    // Both axes start in twips, matching combo index 0, so the working value is shown unconverted.
    Text1[size_t(i)]->setText(QString::number(working_[size_t(i)]));
    Combo1[size_t(i)] = new QComboBox(this);
    Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    Combo1[size_t(i)]->setGeometry(TwipsRect(3120, y - 30, 1440, 345));
    Combo1[size_t(i)]->addItems({QStringLiteral("Twips"), lang.GetLangText(QStringLiteral("Pixels")),
                                 lang.GetLangText(QStringLiteral("mm"))});
    // textEdited fires only on user edits, not on setText, so the dialog's own redisplay does not
    // come back here.
    connect(Text1[size_t(i)], &QLineEdit::textEdited, this, [this, i] { typed(i); });
    // Connected after addItems, so filling the combo does not call unitChosen.
    connect(Combo1[size_t(i)], &QComboBox::currentIndexChanged, this,
            [this, i](int unit) { unitChosen(i, unit); });
  }
  addOkCancel(*this, cmdOK, cmdCancel, "cmdOK", "cmdCancel", kTop + 3 * kRow + 60);
  connect(cmdOK, &QPushButton::clicked, this, &frmWGX::okClicked);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmWGX::typed(int axis) {
  // Every change is read at once; a text that is no number is reported and the working value
  // keeps the last one read.
  const auto v = gridTwipsFrom(utf8(Text1[size_t(axis)]->text()), units_[size_t(axis)],
                               numberBoxParser(), twips_per_pixel_);
  // A text that is not a number is reported on each edit that leaves it so.
  if (!v) {
    notifyOr(notify_, lang_, this, QStringLiteral("Err_InputInvalid"));
    return;
  }
  working_[size_t(axis)] = *v;
}

void frmWGX::unitChosen(int axis, int unit) {
  // Clamping maps a combo index of -1, given when the combo has no current item, to 0, and keeps
  // the cast within the three units.
  const auto u = static_cast<GridUnit>(std::clamp(unit, 0, 2));
  units_[size_t(axis)] = u;
  // The conversion starts from working_, not from the box text, so a bad text typed before the
  // switch is replaced by the last good value.
  Text1[size_t(axis)]->setText(QString::number(gridShownValue(working_[size_t(axis)], u, twips_per_pixel_)));
  // The box now holds the rounded value: the working value follows it.
  typed(axis);
}

void frmWGX::okClicked() {
  // OK checks both box texts again in their units instead of relying on working_, so the check
  // decides the error key and the box to focus.
  const GridCheck check = checkGrid({utf8(Text1[0]->text()), utf8(Text1[1]->text())}, units_,
                                    numberBoxParser(), twips_per_pixel_);
  if (!check.ok()) {
    notifyOr(notify_, lang_, this, qt(check.errorKey));
    Text1[size_t(check.badBox)]->setFocus();
    return;
  }
  // grid_ changes only here; Cancel leaves it as it was given.
  grid_ = check.step;
  accept();
}

}  // namespace cantivo::editor::options
