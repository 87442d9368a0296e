/*
 * Builds the modal spacing and braces dialog at fixed twip positions, over a SpacingBracesModel
 * the dialog owns. The list has one row per gap; choosing a row copies its gap into the text box.
 * Typing or the +/- buttons pass the text through gapTyped to every chosen gap. The combo boxes
 * set style and type directly. OK encodes the model into result_ before accepting, so result()
 * stays empty after Cancel.
 */
#include "editor/spacing_braces_ui/frm_jian_ju.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// The brace types as the list shows them.
const char* const kBraceTypeTexts[kBraceTypeCount] = {"自动", "显示", "不显示", "领唱合唱", "合唱反复", "领合反复"};

// The widget is parented to the dialog, which owns it; its caption comes from the language key,
// not from text set here.
template <typename W>
W* captioned(QDialog& d, const char* name, const char* key, QRect geometry) {
  auto* w = new W(&d);
  w->setObjectName(name);
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

}  // namespace

frmJianJU::frmJianJU(SpacingBracesModel model, const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), model_(std::move(model)), lang_(lang) {
  setObjectName("frmJianJU");
  setModal(true);
  setFixedSize(6000 / dialogs::kTwipsPerPixel, 4200 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("SpacingSetting"), dialogs::WidgetCaptionAccess());

  captioned<QLabel>(*this, "Label2", LangKey("Select"), TwipsRect(120, 120, 2800, 300));
  lstShengBu = new QListWidget(this);
  lstShengBu->setObjectName("lstShengBu0");
  lstShengBu->setGeometry(TwipsRect(120, 450, 2800, 3000));
  lstShengBu->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows start blank; refreshList fills in their text from the language pattern.
  for (int k = 0; k < model_.gapCount(); ++k) lstShengBu->addItem(QString());
  refreshList();
  // A single gap is chosen too, or typing would change nothing.
  if (model_.gapCount() > 0) lstShengBu->setCurrentRow(0);

  captioned<QLabel>(*this, "Label1", LangKey("Spacing"), TwipsRect(3120, 120, 2700, 300));
  txtzpjj = new QLineEdit(this);
  txtzpjj->setObjectName("txtzpjj");
  txtzpjj->setGeometry(TwipsRect(3120, 450, 1500, 330));
  txtzpjj->setText(model_.gapCount() > 0 ? QString::number(model_.gap(0)) : QStringLiteral("0"));
  cmdJia = new QPushButton(QStringLiteral("+"), this);
  cmdJia->setObjectName("cmdJia");
  cmdJia->setGeometry(TwipsRect(4700, 450, 500, 330));
  cmdJian = new QPushButton(QStringLiteral("-"), this);
  cmdJian->setObjectName("cmdJian");
  cmdJian->setGeometry(TwipsRect(5250, 450, 500, 330));

  auto* styleLabel = captioned<QLabel>(*this, "Label3", LangKey("BraceStyle"), TwipsRect(3120, 1000, 2700, 300));
  cboyangshi = new QComboBox(this);
  cboyangshi->setObjectName("cboyangshi");
  cboyangshi->setGeometry(TwipsRect(3120, 1330, 2700, 330));
  cboyangshi->addItem(lang_.GetLangText("Msg_StraightBrace"));
  cboyangshi->addItem(lang_.GetLangText("Msg_FlowersBrace"));
  // std::max keeps a style index of -1 from reaching the combo box; the model keeps -1 until a
  // style is activated.
  cboyangshi->setCurrentIndex(std::max(0, model_.styleIndex()));
  auto* typeLabel = captioned<QLabel>(*this, "labzp", LangKey("BraceType"), TwipsRect(3120, 1850, 2700, 300));
  cbozp = new QComboBox(this);
  cbozp->setObjectName("cbozp");
  cbozp->setGeometry(TwipsRect(3120, 2180, 2700, 330));
  for (const char* t : kBraceTypeTexts) cbozp->addItem(QString::fromUtf8(t));
  cbozp->setCurrentIndex(model_.typeIndex());
  // The model shows the style row for notation records and the score brace symbol, and the type
  // row for notation records only.
  styleLabel->setVisible(model_.showsStyle());
  cboyangshi->setVisible(model_.showsStyle());
  typeLabel->setVisible(model_.showsType());
  cbozp->setVisible(model_.showsType());

  cmdcancel = captioned<QPushButton>(*this, "cmdcancel", LangKey("Cancel"), TwipsRect(3120, 3600, 1300, 400));
  cmdok = captioned<QPushButton>(*this, "cmdok", LangKey("OK"), TwipsRect(4520, 3600, 1300, 400));
  cmdok->setDefault(true);

  // textEdited is not emitted by setText, so showing another row's gap never rewrites the gaps.
  connect(lstShengBu, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    const QSignalBlocker block(txtzpjj);
    txtzpjj->setText(QString::number(model_.gap(row)));
  });
  connect(txtzpjj, &QLineEdit::textEdited, this, &frmJianJU::gapTyped);
  connect(cmdJia, &QPushButton::clicked, this, [this] {
    // Because setText emits no textEdited, the stepped text is passed to gapTyped here. Example:
    // "7" steps to "8"; a non-number steps from 0 to "1".
    txtzpjj->setText(SpacingBracesModel::stepped(txtzpjj->text(), 1));
    gapTyped(txtzpjj->text());
  });
  connect(cmdJian, &QPushButton::clicked, this, [this] {
    txtzpjj->setText(SpacingBracesModel::stepped(txtzpjj->text(), -1));
    gapTyped(txtzpjj->text());
  });
  // activated fires only on a user's choice, so the initial setCurrentIndex calls leave the model
  // as it was read.
  connect(cboyangshi, &QComboBox::activated, this, [this](int i) { model_.setStyleIndex(i); });
  connect(cbozp, &QComboBox::activated, this, [this](int i) { model_.setTypeIndex(i); });
  connect(cmdok, &QPushButton::clicked, this, [this] {
    result_ = Result{model_.encodeExp(), model_.encodeBak()};
    accept();
  });
  connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
  dialogs::ApplyLangToForm(*this, lang_);
}

// Selected rows come back in list order; with none selected, the current row alone is returned,
// and nothing when there is no current row.
std::vector<int> frmJianJU::chosenGaps() const {
  std::vector<int> rows;
  for (int r = 0; r < lstShengBu->count(); ++r) {
    if (lstShengBu->item(r)->isSelected()) rows.push_back(r);
  }
  if (rows.empty() && lstShengBu->currentRow() >= 0) rows.push_back(lstShengBu->currentRow());
  return rows;
}

void frmJianJU::gapTyped(const QString& text) {
  // Example: "12" sets every chosen gap to 12, "-" alone is left as typed, and "abc" or "1001"
  // shows the message and zeroes the chosen gaps.
  if (model_.typeGap(chosenGaps(), text) == GapInput::kInvalid) {
    const QString message = lang_.GetLangText("Err_InputInvalid");
    if (notify_) {
      notify_(this, message);
    } else {
      dialogs::plainMessage(this, QMessageBox::Information, QStringLiteral("Cantivo"), message);
    }
    // The refused text gives way to 0, which the chosen gaps took too.
    txtzpjj->setText(QStringLiteral("0"));
  }
}

void frmJianJU::refreshList() {
  const QString pattern = lang_.GetLangText("Msg_SpacingTxt");
  for (int k = 0; k < lstShengBu->count(); ++k) {
    QString text = pattern;
    // The placeholders become the two line numbers the gap lies between, so row 0 reads 1 and 2.
    text.replace(QLatin1String("[V1]"), QString::number(k + 1)).replace(QLatin1String("[V2]"), QString::number(k + 2));
    lstShengBu->item(k)->setText(text);
  }
}

}  // namespace cantivo::editor
