/*
 * A modal properties dialog that shows DocumentProperties in its boxes and hands the typed values
 * to a commit callback. build creates every widget at fixed twip positions and wires the signals;
 * the constructor then fills the boxes and translates the captions. The paper list, the
 * orientation buttons and the width and height boxes keep each other in step, and a hidden spacing
 * box keeps braces_spacing_ within -5..4. On OK, edit gathers the boxes into a PropertiesEdit. The
 * callback returns either an error key, which is shown through notify, or an empty string, which
 * closes the dialog as accepted.
 */
#include "document/properties_ui/frm_picsiz.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::document {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

constexpr int kRowTwips = 420;
constexpr int kBoxHeightTwips = 315;
constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 1560;
constexpr int kMaxSpacing = 4;
constexpr int kMinSpacing = -5;

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }
std::string toUtf8(const QString& s) { return s.toStdString(); }

// Row 0 starts at 120 twips and rows are 420 twips apart, so row 10 starts at 4320 and the
// dialog's height, rowTop(11) + 120, is 4860 twips.
int rowTop(int row) { return 120 + row * kRowTwips; }

}  // namespace

frmpicsiz::frmpicsiz(const DocumentProperties& props, bool autoBraces, int bracesSpacing,
                     const lang::LanguageService& lang, Commit commit, QWidget* parent)
    : QDialog(parent), lang_(lang), commit_(std::move(commit)), braces_spacing_(bracesSpacing) {
  // build must run first, because the lines below use its widgets and signal connections.
  build();
  chkZPDKH->setChecked(autoBraces);
  // setText fires spacingChanged, which build connected, so a stored spacing outside -5..4 is
  // reported and the box is reset to 0.
  txtzpjj->setText(QString::number(bracesSpacing));
  // This unqualified call goes to the member LoadForm, which hides the namespace function of the
  // same name.
  LoadForm(props);
  dialogs::ApplyLangToForm(*this, lang);
  // The custom entry's text is a translated message, not a caption.
  cmbpaper->setItemText(kCustomPaper, lang.GetLangText(QStringLiteral("Msg_Customize")));
}

void frmpicsiz::build() {
  setObjectName(QStringLiteral("frmpicsiz"));
  setModal(true);
  setFixedSize(TwipsRect(0, 0, 7440, rowTop(11) + 120).size());
  const dialogs::WidgetCaptionAccess access;
  lang::SetDesignKey(*this, LangKey("Properties"), access);

  // An empty key skips SetDesignKey, so a label with literal text such as "/" is not re-captioned
  // by translation. Labels sit 30 twips below their row's top so they line up with the boxes'
  // text.
  const auto label = [&](const char* name, const char* key, int x, int row, int w) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    if (*key) lang::SetDesignKey(*l, QString::fromLatin1(key), access);
    l->setGeometry(TwipsRect(x, rowTop(row) + 30, w, kBoxHeightTwips));
    return l;
  };
  const auto box = [&](QLineEdit*& edit, const char* name, int x, int row, int w) {
    edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(TwipsRect(x, rowTop(row), w, kBoxHeightTwips));
  };
  const auto combo = [&](QComboBox*& c, const char* name, int x, int row, int w) {
    c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // Combo boxes are 30 twips taller than the line edits on the same row.
    c->setGeometry(TwipsRect(x, rowTop(row), w, kBoxHeightTwips + 30));
  };

  label("Label1", LangKey("PropTitle"), kLabelLeft, 0, 1400);
  box(txtname, "txtname", kBoxLeft, 0, 5760);
  txtname->setText(QString::fromUtf8("文档标题"));
  label("Label2", LangKey("PropSubTitle"), kLabelLeft, 1, 1400);
  box(txtsubname, "txtsubname", kBoxLeft, 1, 5760);
  txtsubname->setText(QString::fromUtf8("文档副标题"));
  label("Label3", LangKey("PropStyle"), kLabelLeft, 2, 1400);
  box(txtstyle, "txtstyle", kBoxLeft, 2, 5760);
  txtstyle->setText(QString::fromUtf8("合唱、领唱"));

  label("Label4", LangKey("BeatChg"), kLabelLeft, 3, 1400);
  combo(cbojiepai, "cbojiepai", kBoxLeft, 3, 900);
  for (int i = 1; i <= kNumeratorCount; ++i) cbojiepai->addItem(QString::number(i));
  label("Label5", "", kBoxLeft + 960, 3, 180)->setText(QStringLiteral("/"));
  combo(cbojiepai2, "cbojiepai2", kBoxLeft + 1200, 3, 900);
  for (int d : kDenominators) cbojiepai2->addItem(QString::number(d));
  label("Label6", LangKey("PropKey"), 3720, 3, 1200);
  combo(cbodiao, "cbodiao", 4980, 3, 1200);
  for (std::string_view k : kKeyNames) cbodiao->addItem(QString::fromLatin1(k.data(), qsizetype(k.size())));

  label("Label7", LangKey("PropTempo"), kLabelLeft, 4, 1400);
  combo(Combo1, "Combo1", kBoxLeft, 4, 900);
  // The tempo list's items are glyphs, so the list uses the notation font to show them.
  QFont glyphs(QStringLiteral("ZUVO2"));
  glyphs.setPointSize(12);
  Combo1->setFont(glyphs);
  for (std::string_view g : kTempoGlyphs) Combo1->addItem(QString::fromLatin1(g.data(), qsizetype(g.size())));
  label("Label8", "", kBoxLeft + 960, 4, 180)->setText(QStringLiteral("="));
  box(txtspeed, "txtspeed", kBoxLeft + 1200, 4, 900);
  txtspeed->setText(QStringLiteral("120"));
  box(Txtspeedstr, "Txtspeedstr", 3720, 4, 3420);
  Txtspeedstr->setText(QString::fromUtf8("坚定、有力地"));

  label("Label9", LangKey("PropCopyright"), kLabelLeft, 5, 1400);
  box(txtcopyright, "txtcopyright", kBoxLeft, 5, 5760);

  chkapply = new widgets::owCheck(this);
  chkapply->setObjectName(QStringLiteral("chkapply"));
  lang::SetDesignKey(*chkapply, LangKey("Apply2Title"), access);
  chkapply->setGeometry(TwipsRect(kBoxLeft, rowTop(6), 3600, kBoxHeightTwips));
  chkapply->setChecked(true);

  label("Label10", LangKey("PropPaper"), kLabelLeft, 7, 1400);
  combo(cmbpaper, "cmbpaper", kBoxLeft, 7, 1200);
  for (const PaperSize& p : kPapers) cmbpaper->addItem(QString::fromLatin1(p.name.data(), qsizetype(p.name.size())));
  // Placeholder for the entry after the paper sizes, at index kCustomPaper; the constructor
  // replaces its text with the translated message.
  cmbpaper->addItem(QStringLiteral("Msg_Customize"));
  const char* const orientationKeys[2] = {LangKey("HorDir"), LangKey("VerDir")};
  for (int i = 0; i < 2; ++i) {
    Option1[i] = new widgets::owOptionButton(this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    lang::SetDesignKey(*Option1[i], QString::fromLatin1(orientationKeys[i]), access);
    Option1[i]->setGeometry(TwipsRect(2880 + i * 1980, rowTop(7), 1900, kBoxHeightTwips));
    // Each orientation button runs orientationClicked, which swaps the width and height boxes when
    // needed.
    connect(Option1[i], &widgets::owOptionButton::Click, this, &frmpicsiz::orientationClicked);
  }

  label("Label11", LangKey("PropWidth"), kLabelLeft, 8, 1400);
  box(txtwidth, "txtwidth", kBoxLeft, 8, 900);
  label("Label12", LangKey("mm"), kBoxLeft + 960, 8, 600);
  label("Label13", LangKey("PropHeight"), 3720, 8, 1200);
  box(txtheight, "txtheight", 4980, 8, 900);
  label("Label14", LangKey("mm"), 5940, 8, 600);

  chkZPDKH = new widgets::owCheck(this);
  chkZPDKH->setObjectName(QStringLiteral("chkZPDKH"));
  lang::SetDesignKey(*chkZPDKH, LangKey("AutoBraces"), access);
  chkZPDKH->setGeometry(TwipsRect(kBoxLeft, rowTop(9), 3600, kBoxHeightTwips));

  // The full-score spacing: hidden and disabled, kept for its setting.
  auto* spacingLabel = label("Label15", LangKey("BracesSpacing"), 3720, 9, 1500);
  box(txtzpjj, "txtzpjj", 5280, 9, 600);
  cmdJia = new QPushButton(QStringLiteral("+"), this);
  cmdJia->setObjectName(QStringLiteral("cmdJia"));
  cmdJia->setGeometry(TwipsRect(5940, rowTop(9), 300, kBoxHeightTwips));
  cmdJian = new QPushButton(QStringLiteral("-"), this);
  cmdJian->setObjectName(QStringLiteral("cmdJian"));
  cmdJian->setGeometry(TwipsRect(6300, rowTop(9), 300, kBoxHeightTwips));
  for (QWidget* w : std::initializer_list<QWidget*>{spacingLabel, txtzpjj, cmdJia, cmdJian}) {
    w->hide();
    w->setEnabled(false);
  }
  connect(txtzpjj, &QLineEdit::textChanged, this, &frmpicsiz::spacingChanged);
  // The buttons only change the box's text, and spacingChanged then stores the value. "+" acts
  // only while the spacing is below 4, and "-" only while it is -4 or above.
  connect(cmdJia, &QPushButton::clicked, this, [this] {
    if (braces_spacing_ < kMaxSpacing) txtzpjj->setText(QString::number(braces_spacing_ + 1));
  });
  connect(cmdJian, &QPushButton::clicked, this, [this] {
    if (braces_spacing_ >= kMinSpacing + 1) txtzpjj->setText(QString::number(braces_spacing_ - 1));
  });

  cmdok = new QPushButton(this);
  cmdok->setObjectName(QStringLiteral("cmdok"));
  lang::SetDesignKey(*cmdok, LangKey("OK"), access);
  cmdok->setGeometry(TwipsRect(4500, rowTop(10) + 60, 1200, 375));
  cmdok->setDefault(true);
  cmdcancel = new QPushButton(this);
  cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
  lang::SetDesignKey(*cmdcancel, LangKey("Cancel"), access);
  cmdcancel->setGeometry(TwipsRect(5880, rowTop(10) + 60, 1200, 375));
  connect(cmdok, &QPushButton::clicked, this, &frmpicsiz::cmdokClick);
  connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only on a user's choice, so LoadForm's setCurrentIndex does not refill the
  // boxes; LoadForm calls cmbpaperClick itself.
  connect(cmbpaper, &QComboBox::activated, this, &frmpicsiz::cmbpaperClick);
}

void frmpicsiz::LoadForm(const DocumentProperties& p) {
  txtname->setText(fromUtf8(p.title));
  txtsubname->setText(fromUtf8(p.subtitle));
  txtstyle->setText(fromUtf8(p.style));
  cbojiepai->setCurrentIndex(p.numeratorIndex);
  cbojiepai2->setCurrentIndex(p.denominatorIndex);
  cbodiao->setCurrentIndex(p.keyIndex);
  Combo1->setCurrentIndex(p.tempoGlyphIndex);
  txtspeed->setText(fromUtf8(p.tempo));
  Txtspeedstr->setText(fromUtf8(p.tempoText));
  txtcopyright->setText(fromUtf8(p.copyright));
  // The orientation is set before the paper entry because cmbpaperClick reads it; a square page
  // counts as portrait.
  const bool landscape = p.pageWidthTwips > p.pageHeightTwips;
  Option1[0]->setChecked(landscape);
  Option1[1]->setChecked(!landscape);
  // A custom size shows the page in rounded millimetres. A listed paper shows its sides in the
  // current orientation, so a 16840 x 11907 page shows A4 as 297 x 210.
  const int paper = matchPaper(p.pageWidthTwips, p.pageHeightTwips);
  cmbpaper->setCurrentIndex(paper);
  if (paper == kCustomPaper) {
    txtwidth->setText(QString::number(twipsToMm(p.pageWidthTwips)));
    txtheight->setText(QString::number(twipsToMm(p.pageHeightTwips)));
  } else {
    cmbpaperClick(paper);
  }
}

void frmpicsiz::cmbpaperClick(int index) {
  // The custom entry and any out-of-range index leave the boxes as typed.
  if (index < 0 || index >= kCustomPaper) return;
  const PaperSize& p = kPapers[size_t(index)];
  const bool portrait = Option1[1]->isChecked();
  txtwidth->setText(QString::number(portrait ? p.shortMm : p.longMm));
  txtheight->setText(QString::number(portrait ? p.longMm : p.shortMm));
}

void frmpicsiz::orientationClicked() {
  // A click on the button already set changes nothing.
  const bool landscape = Option1[0]->isChecked();
  const double w = txtwidth->text().toDouble();
  const double h = txtheight->text().toDouble();
  // Nothing changes when the boxes already agree with the chosen orientation or hold equal values;
  // text that is not a number reads as 0. Otherwise the texts swap, so choosing landscape turns
  // 210 x 297 into 297 x 210.
  if ((w > h) == landscape || w == h) return;
  const QString width = txtwidth->text();
  txtwidth->setText(txtheight->text());
  txtheight->setText(width);
}

void frmpicsiz::spacingChanged(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // Text that is not an integer, such as an empty box, keeps the previous spacing.
  if (!ok) return;
  if (v > kMaxSpacing || v < kMinSpacing) {
    notify(QStringLiteral("Err_InputInvalid"));
    // Resetting the text fires this slot again with "0", which then stores 0.
    txtzpjj->setText(QStringLiteral("0"));
    return;
  }
  braces_spacing_ = v;
}

PropertiesEdit frmpicsiz::edit() const {
  PropertiesEdit e;
  DocumentProperties& p = e.values;
  p.title = toUtf8(txtname->text());
  p.subtitle = toUtf8(txtsubname->text());
  p.style = toUtf8(txtstyle->text());
  // A list with no selection reports -1, which is sent as 0.
  p.numeratorIndex = std::max(0, cbojiepai->currentIndex());
  p.denominatorIndex = std::max(0, cbojiepai2->currentIndex());
  p.keyIndex = std::max(0, cbodiao->currentIndex());
  p.tempoGlyphIndex = std::max(0, Combo1->currentIndex());
  p.tempo = toUtf8(txtspeed->text().trimmed());
  p.tempoText = toUtf8(Txtspeedstr->text());
  p.copyright = toUtf8(txtcopyright->text());
  // Width and height go through as typed; checkProperties parses them and checks their limits.
  e.widthMm = toUtf8(txtwidth->text());
  e.heightMm = toUtf8(txtheight->text());
  e.applyToTitle = chkapply->isChecked();
  e.autoBraces = chkZPDKH->isChecked();
  return e;
}

void frmpicsiz::cmdokClick() {
  // Without a commit callback, the dialog accepts with nothing checked or written. With one, a
  // non-empty returned key keeps the dialog open.
  const std::string key = commit_ ? commit_(edit()) : std::string();
  if (!key.empty()) {
    notify(QString::fromStdString(key));
    return;
  }
  accept();
}

void frmpicsiz::notify(const QString& key) {
  // A notify_ hook, when set, takes the place of the message box.
  if (notify_) {
    notify_(this, key);
    return;
  }
  dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText(QStringLiteral("Msg_Tips")), lang_.GetLangText(key));
}

}  // namespace cantivo::document
