/*
 * Builds the beat window's widgets in a two-column grid. Row 0 holds the title and the close
 * button. Below come the numerator list and its label, a line under that label, the denominator
 * list and its label, and the add button across both columns. Each label mirrors its list's text
 * through currentTextChanged. numerator and denominator read the lists' current text as integers,
 * and the add button passes them to cmdaddJiePai.
 */
#include "editor/beat_ui/beat_window.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "core/lang/caption_translation.h"
#include "widgets/dialogs/widget_captions.h"
#include "core/lang/language_service.h"
#include "editor/beat/beat_commands.h"
#include "editor/beat/beat_glyphs.h"

namespace cantivo::editor::beat_ui {
namespace {

// Start-up shows 4/4: item 3 of the numerators, item 1 of the denominators.
constexpr int kStartNumeratorItem = 3;
// Numerator items run 1 to 12 and denominator items are 2, 4, 8, 16, so item 3 is "4" and item 1
// is "4".
constexpr int kStartDenominatorItem = 1;
constexpr int kFractionPoints = 14;

QLabel* fractionLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPointSize(kFractionPoints);
  font.setBold(true);
  label->setFont(font);
  return label;
}

QComboBox* list(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setEditable(false);
  return combo;
}

}  // namespace

BeatWindow::BeatWindow(beat::BeatEditor& editor, const lang::LanguageService& lang, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("BeatChgContents"));
  title = new QLabel(this);
  lang::ShowKeyText(*title, QStringLiteral("BeatChgWin"), lang, dialogs::WidgetCaptionAccess());
  title->setObjectName(QStringLiteral("BeatChgWin"));
  // The window is narrow: a smaller title keeps the whole caption beside the close image.
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 0.85);
  title->setFont(titleFont);
  // An ignored horizontal policy lets the title shrink below its text width, so the caption does
  // not widen the grid.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  close = new QToolButton(this);
  close->setObjectName(QStringLiteral("imgnote11"));
  close->setText(QStringLiteral("\u2716"));
  lang::ShowKeyTip(*close, QStringLiteral("Tip_Close"), lang);
  close->setAutoRaise(true);
  // With no focus, clicking the button never takes keyboard focus.
  close->setFocusPolicy(Qt::NoFocus);

  cbojiepai = list("cbojiepai", this);
  for (int n = 1; n <= beat::kMaxNumerator; ++n) cbojiepai->addItem(QString::number(n));
  cbojiepai2 = list("cbojiepai2", this);
  for (int d : beat::kDenominators) cbojiepai2->addItem(QString::number(d));
  LabJiePai = fractionLabel("LabJiePai", this);
  LabJiePai2 = fractionLabel("LabJiePai2", this);
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("Line1"));
  bar->setFrameShape(QFrame::HLine);
  bar->setLineWidth(2);
  cmdaddJiePai = new QPushButton(this);
  lang::ShowKeyText(*cmdaddJiePai, QStringLiteral("AddTo"), lang, dialogs::WidgetCaptionAccess());
  cmdaddJiePai->setObjectName(QStringLiteral("cmdaddJiePai"));
  // Like the close button, the add button never takes focus when clicked.
  cmdaddJiePai->setFocusPolicy(Qt::NoFocus);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(3, 2, 2, 3);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  grid->addWidget(title, 0, 0);
  grid->addWidget(close, 0, 1, Qt::AlignRight);
  grid->addWidget(cbojiepai, 1, 0);
  grid->addWidget(LabJiePai, 1, 1);
  grid->addWidget(bar, 2, 1);
  grid->addWidget(cbojiepai2, 3, 0);
  grid->addWidget(LabJiePai2, 3, 1);
  grid->addWidget(cmdaddJiePai, 4, 0, 1, 2);
  // Column 0 takes the extra width, and the empty row 5 takes the extra height, which keeps the
  // widgets at the top.
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(5, 1);

  // The connections come before setCurrentIndex. The first addItem already selected item 0 before
  // any connection, so only this later index change fills the labels. A start item of 0 would
  // leave them empty.
  connect(cbojiepai, &QComboBox::currentTextChanged, LabJiePai, &QLabel::setText);
  connect(cbojiepai2, &QComboBox::currentTextChanged, LabJiePai2, &QLabel::setText);
  cbojiepai->setCurrentIndex(kStartNumeratorItem);
  cbojiepai2->setCurrentIndex(kStartDenominatorItem);
  connect(cmdaddJiePai, &QPushButton::clicked, this, &BeatWindow::cmdaddJiePaiClick);
  connect(close, &QToolButton::clicked, this, &BeatWindow::closeRequested);
}

// The text always comes from an added item; with no current item, toInt gives 0.
int BeatWindow::numerator() const { return cbojiepai->currentText().toInt(); }
int BeatWindow::denominator() const { return cbojiepai2->currentText().toInt(); }

void BeatWindow::cmdaddJiePaiClick() {
  // inserted is emitted only when glyphs were written into the editor.
  if (beat::cmdaddJiePai(editor_, numerator(), denominator())) emit inserted();
}

}  // namespace cantivo::editor::beat_ui
