/*
 * The line settings dialog: a list with one row per text line of the record, showing its number,
 * size and title summary, plus editors for the line size and the six title fields. Every editor
 * change is applied through the model to all selected rows, and DataChg then redraws those rows.
 * Selecting a row loads its values into the editors while their signals are blocked. The dialog
 * edits its own copy of the model. OK stores the encoded exp in newExp_ and accepts, and Cancel
 * rejects and leaves newExp_ unset.
 */
#include "editor/line_settings_ui/frm_hang_zi_ti.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// Line sizes run from 9 to 30 and title sizes from 6 to 60. Combo1's index 0 is the default text,
// so line size s sits at index s-8.
constexpr int kFirstLineSize = 9, kLastLineSize = 30;
constexpr int kFirstTitleSize = 6, kLastTitleSize = 60;
constexpr char kDefaultTitleSize[] = "10";

template <typename W>
W* captioned(QDialog& d, const char* name, const char* key, QRect geometry) {
  auto* w = new W(&d);
  w->setObjectName(name);
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

QComboBox* combo(QDialog& d, const char* name, QRect geometry) {
  auto* c = new QComboBox(&d);
  c->setObjectName(name);
  c->setGeometry(geometry);
  return c;
}

}  // namespace

frmhangZiTi::frmhangZiTi(LineSettingsModel model, QStringList titleFonts,
                         const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), model_(std::move(model)), lang_(lang) {
  setObjectName("frmhangZiTi");
  setModal(true);
  setFixedSize(9300 / dialogs::kTwipsPerPixel, 5400 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("LineSetting"), dialogs::WidgetCaptionAccess());
  defaultText_ = lang_.GetLangText("Msg_Default");
  summary_ = {lang_.GetLangText("SysFont"), lang_.GetLangText("TTShow"), lang_.GetLangText("TTHide"),
              lang_.GetLangText("Bold"), lang_.GetLangText("Italic")};

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName("ListView1");
  ListView1->setGeometry(TwipsRect(120, 120, 4800, 4560));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setColumnCount(3);
  // The column headers are the "|"-separated parts of one language text.
  ListView1->setHeaderLabels(lang_.GetLangText("Cap_RowMsg").split(QLatin1Char('|')));
  const int widths[] = {800, 800, 3000};
  for (int i = 0; i < 3; ++i) ListView1->setColumnWidth(i, widths[i] / dialogs::kTwipsPerPixel);
  // Rows get only their 1-based number here; sizes and summaries are filled in after the editors
  // are built.
  for (int r = 0; r < model_.rowCount(); ++r) {
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, QString::number(r + 1));
  }

  captioned<QLabel>(*this, "Label3", LangKey("lineFontSize"), TwipsRect(5100, 120, 4000, 300));
  captioned<QLabel>(*this, "Label1", LangKey("FontSize"), TwipsRect(5100, 480, 1300, 300));
  Combo1 = combo(*this, "Combo1", TwipsRect(6500, 440, 1500, 330));
  Combo1->addItem(defaultText_);
  for (int s = kFirstLineSize; s <= kLastLineSize; ++s) Combo1->addItem(QString::number(s));

  captioned<QLabel>(*this, "Label2", LangKey("LineTitle"), TwipsRect(5100, 960, 4000, 300));
  Check1 = captioned<widgets::owCheck>(*this, "Check1", LangKey("isShowLineTxt"), TwipsRect(5100, 1320, 4000, 330));
  Combo2 = combo(*this, "Combo2", TwipsRect(5100, 1720, 2600, 330));
  Combo2->addItems(titleFonts);
  // indexOrAdd makes sure the system font is in the list and selects it.
  Combo2->setCurrentIndex(indexOrAdd(*Combo2, summary_.sysFont));
  Combo3 = combo(*this, "Combo3", TwipsRect(7800, 1720, 1300, 330));
  for (int s = kFirstTitleSize; s <= kLastTitleSize; ++s) Combo3->addItem(QString::number(s));
  Combo3->setCurrentIndex(indexOrAdd(*Combo3, QLatin1String(kDefaultTitleSize)));
  Check2 = captioned<widgets::owCheck>(*this, "Check2", LangKey("Bold"), TwipsRect(5100, 2120, 1900, 330));
  Check3 = captioned<widgets::owCheck>(*this, "Check3", LangKey("Italic"), TwipsRect(7100, 2120, 1900, 330));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(TwipsRect(5100, 2520, 4000, 1600));
  Text1->setToolTip(lang::plainToolTip(lang_.GetLangText("Tip_RowTitle")));
  Command2 = captioned<QPushButton>(*this, "Command2", LangKey("Cancel"), TwipsRect(5100, 4320, 1900, 400));
  Command1 = captioned<QPushButton>(*this, "Command1", LangKey("OK"), TwipsRect(7200, 4320, 1900, 400));
  Command1->setDefault(true);

  for (int r = 0; r < model_.rowCount(); ++r) {
    QTreeWidgetItem* item = ListView1->topLevelItem(r);
    // An empty size entry is shown as the default text.
    item->setText(1, model_.sizeEntry(r).isEmpty() ? defaultText_ : model_.sizeEntry(r));
    item->setText(2, CheckInfo(model_.spec(r), summary_));
  }

  // rowClicked reads the current item, so either a selection change or a current-item change
  // refreshes the editors.
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &frmhangZiTi::rowClicked);
  connect(ListView1, &QTreeWidget::currentItemChanged, this, &frmhangZiTi::rowClicked);
  // activated fires only when the user picks an item, not on setCurrentIndex. toggled and
  // textChanged also fire on program changes, which is why rowClicked blocks them.
  connect(Combo1, &QComboBox::activated, this, &frmhangZiTi::sizeChosen);
  connect(Combo2, &QComboBox::activated, this, [this] { titleField(LineTitleFields::kFont, Combo2->currentText()); });
  connect(Combo3, &QComboBox::activated, this, [this] { titleField(LineTitleFields::kSize, Combo3->currentText()); });
  connect(Check1, &QAbstractButton::toggled, this,
          [this](bool on) { titleField(LineTitleFields::kShown, on ? QStringLiteral("TTShow") : QStringLiteral("TTHide")); });
  connect(Check2, &QAbstractButton::toggled, this,
          [this](bool on) { titleField(LineTitleFields::kBold, on ? QStringLiteral("1") : QStringLiteral("0")); });
  connect(Check3, &QAbstractButton::toggled, this,
          [this](bool on) { titleField(LineTitleFields::kItalic, on ? QStringLiteral("1") : QStringLiteral("0")); });
  // Each keystroke rewrites the title text of every selected row.
  connect(Text1, &QPlainTextEdit::textChanged, this,
          [this] { titleField(LineTitleFields::kText, Text1->toPlainText()); });
  // newExp_ is set only here, so it stays empty after Cancel or closing the window.
  connect(Command1, &QPushButton::clicked, this, [this] {
    newExp_ = model_.encodeExp();
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  dialogs::ApplyLangToForm(*this, lang_);
}

// Appends values that are missing from the list, such as a stored line size of 40, so they can
// still be shown as selected.
int frmhangZiTi::indexOrAdd(QComboBox& combo, const QString& text) {
  const int at = combo.findText(text);
  if (at >= 0) return at;
  combo.addItem(text);
  return combo.count() - 1;
}

// Rows come back in list order, whatever order they were selected in.
std::vector<int> frmhangZiTi::selectedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
    if (ListView1->topLevelItem(r)->isSelected()) rows.push_back(r);
  }
  return rows;
}

// With several rows selected, the editors show the current row only. The next edit then writes
// that editor's value to every selected row.
void frmhangZiTi::rowClicked() {
  QTreeWidgetItem* item = ListView1->currentItem();
  if (!item) return;
  const int row = ListView1->indexOfTopLevelItem(item);
  // Filling the editors from the row must not write back into the selected rows.
  const QSignalBlocker b1(Combo1), b2(Combo2), b3(Combo3), b4(Check1), b5(Check2), b6(Check3), b7(Text1);
  const QString size = model_.sizeEntry(row);
  // An empty size entry selects index 0, the default text.
  Combo1->setCurrentIndex(size.isEmpty() ? 0 : indexOrAdd(*Combo1, size));
  const LineTitleFields t = model_.title(row);
  Text1->setPlainText(t.fields[LineTitleFields::kText]);
  // An empty font or size is shown as the system font or "10", the same defaults CheckInfo uses.
  // The stored field stays empty until the user picks a value.
  const QString font = t.fields[LineTitleFields::kFont].isEmpty() ? summary_.sysFont : t.fields[LineTitleFields::kFont];
  Combo2->setCurrentIndex(indexOrAdd(*Combo2, font));
  const QString titleSize = t.fields[LineTitleFields::kSize].isEmpty() ? QString::fromLatin1(kDefaultTitleSize)
                                                                       : t.fields[LineTitleFields::kSize];
  Combo3->setCurrentIndex(indexOrAdd(*Combo3, titleSize));
  Check1->setChecked(t.fields[LineTitleFields::kShown] == QLatin1String("TTShow"));
  Check2->setChecked(t.fields[LineTitleFields::kBold] == QLatin1String("1"));
  Check3->setChecked(t.fields[LineTitleFields::kItalic] == QLatin1String("1"));
}

void frmhangZiTi::sizeChosen() {
  // Index 0 stores an empty entry, meaning the default size.
  model_.setSize(selectedRows(), Combo1->currentIndex() == 0 ? QString() : Combo1->currentText());
  DataChg();
}

// Only one field changes; each row keeps its other five title fields.
void frmhangZiTi::titleField(int field, const QString& value) {
  model_.setTitleField(selectedRows(), field, value);
  DataChg();
}

// Only selected rows are redrawn, since edits touch only those rows.
void frmhangZiTi::DataChg() {
  for (int r : selectedRows()) {
    QTreeWidgetItem* item = ListView1->topLevelItem(r);
    item->setText(1, model_.sizeEntry(r).isEmpty() ? defaultText_ : model_.sizeEntry(r));
    item->setText(2, CheckInfo(model_.spec(r), summary_));
  }
}

}  // namespace cantivo::editor
