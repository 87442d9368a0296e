/*
 * Builds two spacing dialogs whose boxes sit on a fixed twip grid; showSpacing/readSpacing and
 * showNoteWidths/readNoteWidths turn their values into and out of the document settings. Each
 * constructor places labels, boxes and OK/Cancel, fills the boxes from its copy of the settings,
 * then translates the captions. OK gathers all box texts and lets the read function parse them
 * together. It then either accepts, or reports Err_InputInvalid through the notifier (falling back
 * to a message box) and moves the focus to the box the read named as bad.
 */
#include "editor/options_ui/frm_jsx_setup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor::options {

using dialogs::TwipsRect;
using lang::LangKey;

namespace {

// Row pitch and top margin in twips: row r sits at kTop + r * kRow, so row 13 starts at 120 + 13 *
// 375 = 4995.
constexpr int kRow = 375;
constexpr int kTop = 120;
// Width of each of the two columns; column c starts at c * kColumn, offset by a small margin.
constexpr int kColumn = 4560;
constexpr int kLabelWidth = 2640;
constexpr int kBoxWidth = 780;

// Where one spacing box goes, with its caption and unit labels, given as a column and row on the
// grid.
struct BoxPlace {
  SpacingBox box;
  const char* key;
  const char* unitKey;  // empty: "%"
  int column;
  int row;
};

// Bold section title as wide as a column minus 240 twips. The font is copied, changed and set back
// because a QLabel's font changes only through setFont.
QLabel* heading(QWidget& form, const QString& name, const char* key, int column, int row) {
  QLabel* l = addLabel(form, name, key, 120 + column * kColumn, kTop + row * kRow, kColumn - 240);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

frmJSXsetup::frmJSXsetup(const document::DocumentSettings& settings, int twipsPerPixel,
                         const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), settings_(settings), twips_per_pixel_(twipsPerPixel), lang_(lang) {
  setObjectName(QStringLiteral("frmJSXsetup"));
  setModal(true);
  // Two columns plus a right margin, by thirteen rows plus a bottom margin: 9240 by 5235 twips.
  setFixedSize(TwipsRect(0, 0, 2 * kColumn + 120, kTop + 13 * kRow + 240).size());
  lang::SetDesignKey(*this, LangKey("CTLPPSetting"), dialogs::WidgetCaptionAccess());

  headings[0] = heading(*this, QStringLiteral("Label1"), LangKey("CTLSetting"), 0, 0);
  headings[1] = heading(*this, QStringLiteral("Label2"), LangKey("PPSetting"), 1, 0);
  headings[2] = heading(*this, QStringLiteral("Label3"), LangKey("LLSeting"), 1, 6);
  headings[3] = heading(*this, QStringLiteral("Label4"), LangKey("GraceNoteSetting"), 0, 7);

  const char* px = LangKey("Pixels");
  const BoxPlace places[] = {
      {kText1, LangKey("CTLNoteSpa"), px, 0, 1},    {kText2, LangKey("CTLCTLSpa"), px, 0, 2},
      {kText3, LangKey("CTLPointSpa"), px, 0, 3},   {kText13, LangKey("CTLLeftCt"), "", 0, 4},
      {kText14, LangKey("CTLRightCt"), "", 0, 5},   {kText10, LangKey("GraceX2Note"), px, 0, 8},
      {kText11, LangKey("GraceY2Note"), px, 0, 9},  {kText4, LangKey("PPRadius"), "", 1, 2},
      {kText5, LangKey("PPSpa"), px, 1, 3},         {kText6, LangKey("PPNoteSpa"), px, 1, 4},
      {kText9, LangKey("LPNoteSpa"), px, 1, 5},     {kText12, LangKey("Arc2FlatTxt"), px, 1, 8},
      {kText7, LangKey("LegLine2Note1"), px, 1, 9}, {kText8, LangKey("LegLine2Note2"), px, 1, 10},
  };
  for (const BoxPlace& p : places) {
    const int x = 240 + p.column * kColumn;
    const int y = kTop + p.row * kRow;
    // Control names follow the box enum value plus one, so the box whose enum value is 12 becomes
    // Text13, with lab13 and unit13.
    const QString n = QString::number(int(p.box) + 1);
    addLabel(*this, QStringLiteral("lab") + n, p.key, x, y, kLabelWidth);
    Text[size_t(p.box)] = addBox(*this, QStringLiteral("Text") + n, x + kLabelWidth, y, kBoxWidth);
    QLabel* unit = addLabel(*this, QStringLiteral("unit") + n, p.unitKey,
                            x + kLabelWidth + kBoxWidth + 60, y, 780);
    // An empty unit key gives a label with no caption key, so the percent sign set here is its
    // only text.
    if (!*p.unitKey) unit->setText(QStringLiteral("%"));
  }
  Check1 = addCheck(*this, QStringLiteral("Check1"), LangKey("PPType"), 240 + kColumn, kTop + kRow, 3600);
  Check2 = addCheck(*this, QStringLiteral("Check2"), LangKey("Arc2Flat"), 240 + kColumn, kTop + 7 * kRow, 3600);
  Check3 = addCheck(*this, QStringLiteral("Check3"), LangKey("FLLType"), 240 + kColumn, kTop + 11 * kRow, 3600);
  addOkCancel(*this, Command1, Command2, "Command1", "Command2", kTop + 12 * kRow);
  connect(Command1, &QPushButton::clicked, this, &frmJSXsetup::okClicked);

  // Runs after every box exists, since showSpacing yields the text for all kSpacingBoxCount boxes
  // in one result.
  const SpacingForm shown = showSpacing(settings_, twips_per_pixel_);
  for (int i = 0; i < kSpacingBoxCount; ++i) Text[size_t(i)]->setText(qt(shown.boxes[size_t(i)]));
  Check1->setChecked(shown.check1);
  Check2->setChecked(shown.check2);
  Check3->setChecked(shown.check3);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmJSXsetup::okClicked() {
  SpacingForm form;
  for (int i = 0; i < kSpacingBoxCount; ++i) form.boxes[size_t(i)] = utf8(Text[size_t(i)]->text());
  form.check1 = Check1->isChecked();
  form.check2 = Check2->isChecked();
  form.check3 = Check3->isChecked();
  // The whole form is parsed in one call, so the result can name the bad box in badBox.
  const SpacingRead read = readSpacing(form, settings_, numberBoxParser(), twips_per_pixel_);
  settings_ = read.settings;
  if (!read.ok()) {
    const QString key = QStringLiteral("Err_InputInvalid");
    if (notify_) notify_(this, key);
    else showOptionMessage(lang_, this, key);
    Text[size_t(read.badBox)]->setFocus();
    // Selecting the bad text lets the user type over it at once.
    Text[size_t(read.badBox)]->selectAll();
    return;
  }
  accept();
}

frmNoteSetup::frmNoteSetup(const document::DocumentSettings& settings,
                           const lang::LanguageService& lang, QWidget* parent)
    : QDialog(parent), settings_(settings), lang_(lang) {
  setObjectName(QStringLiteral("frmNoteSetup"));
  setModal(true);
  // One column wide, with a heading row, four note rows and the button row: 120 + 6 * 375 + 240 =
  // 2610 twips high.
  setFixedSize(TwipsRect(0, 0, 4560, kTop + 6 * kRow + 240).size());
  lang::SetDesignKey(*this, LangKey("NoteSetup"), dialogs::WidgetCaptionAccess());
  heading(*this, QStringLiteral("Label2"), LangKey("NoteSetup"), 0, 0);
  const char* const keys[4] = {LangKey("Note4Width"), LangKey("Note8Width"), LangKey("Note16Width"),
                               LangKey("Note32Width")};
  const auto shown = showNoteWidths(settings_);
  for (int i = 0; i < 4; ++i) {
    const int y = kTop + (i + 1) * kRow;
    addLabel(*this, QStringLiteral("Label1_%1").arg(i), keys[i], 240, y, kLabelWidth);
    // Note width boxes are twice the usual box width, 1560 twips.
    Text1[size_t(i)] = addBox(*this, QStringLiteral("Text1_%1").arg(i), 240 + kLabelWidth, y, kBoxWidth * 2);
    Text1[size_t(i)]->setText(qt(shown[size_t(i)]));
  }
  addOkCancel(*this, Command1, Command2, "Command1", "Command2", kTop + 5 * kRow);
  connect(Command1, &QPushButton::clicked, this, &frmNoteSetup::okClicked);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmNoteSetup::okClicked() {
  std::array<std::string, 4> boxes;
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = utf8(Text1[i]->text());
  const SpacingRead read = readNoteWidths(boxes, settings_);
  settings_ = read.settings;
  if (!read.ok()) {
    const QString key = QStringLiteral("Err_InputInvalid");
    if (notify_) notify_(this, key);
    else showOptionMessage(lang_, this, key);
    Text1[size_t(read.badBox)]->setFocus();
    return;
  }
  accept();
}

}  // namespace cantivo::editor::options
