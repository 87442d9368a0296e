/*
 * Builds the page-number dialog: a font list with the system font selected, boxes for size, first
 * page and template, and a frame each for even and odd pages. Each frame has ordinate and abscissa
 * preset lists that write into pixel boxes. Choosing a preset puts ordinatePreset or
 * abscissaPreset of the page height or width into its box, and the user may still edit that value.
 * OK collects every box as raw text through form() and validates it with checkPageNumberForm. It
 * then passes the result to apply_ and accepts only when apply_ is empty or returns true. Messages
 * go to the injected callback if one is set, and otherwise to a message box.
 */
#include "editor/insert_dialogs_ui/frm_page_num.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// Takes a QWidget parent so widgets can also be placed inside a group box, with coordinates
// relative to that box.
template <typename W>
W* captioned(QWidget& parent, const QString& name, const char* key, QRect geometry) {
  auto* w = new W(&parent);
  w->setObjectName(name);
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

QLineEdit* box(QWidget& parent, const QString& name, const QString& text, QRect geometry) {
  auto* e = new QLineEdit(text, &parent);
  e->setObjectName(name);
  e->setGeometry(geometry);
  return e;
}

QComboBox* list(QWidget& parent, const QString& name, QRect geometry) {
  auto* c = new QComboBox(&parent);
  c->setObjectName(name);
  c->setGeometry(geometry);
  return c;
}

}  // namespace

frmPageNum::frmPageNum(const lang::LanguageService& lang, const QStringList& fonts, const QString& sysFont,
                       double pageWidthTwips, double pageHeightTwips, Apply apply, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      lang_(lang),
      page_width_(pageWidthTwips),
      page_height_(pageHeightTwips),
      apply_(std::move(apply)) {
  setObjectName("frmPageNum");
  setModal(true);
  setFixedSize(6600 / dialogs::kTwipsPerPixel, 5400 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("InsertPageNum"), dialogs::WidgetCaptionAccess());

  captioned<QLabel>(*this, "Label1", LangKey("Font"), TwipsRect(240, 240, 1500, 300));
  cbowtype = list(*this, "cbowtype", TwipsRect(1800, 200, 4500, 330));
  cbowtype->addItems(fonts);
  // A system font missing from the list is added at the end so it can be selected. An empty
  // sysFont that is not found leaves at -1, so no font is selected and form() returns an empty
  // font name.
  int at = cbowtype->findText(sysFont);
  if (at < 0 && !sysFont.isEmpty()) {
    cbowtype->addItem(sysFont);
    at = cbowtype->count() - 1;
  }
  cbowtype->setCurrentIndex(at);
  captioned<QLabel>(*this, "Label2", LangKey("FontSize"), TwipsRect(240, 660, 1500, 300));
  txtFontSize = box(*this, "txtFontSize", QStringLiteral("11"), TwipsRect(1800, 620, 1000, 330));
  captioned<QLabel>(*this, "Label3", LangKey("PageStart"), TwipsRect(3000, 660, 1700, 300));
  txtStartPage = box(*this, "txtStartPage", QStringLiteral("1"), TwipsRect(4800, 620, 1500, 330));
  captioned<QLabel>(*this, "Label4", LangKey("PageNumTxt"), TwipsRect(240, 1080, 1500, 300));
  // The template's start text comes from the language texts, not from a fixed string.
  txtGeShi1 = box(*this, "txtGeShi1", lang_.GetLangText(QStringLiteral("Msg_PageNumTxt")),
                  TwipsRect(1800, 1040, 4500, 330));

  // The preset names are "|"-separated language texts. Only the first three of each are offered,
  // and mid gives fewer when the text has fewer parts.
  const QStringList ordinates = lang_.GetLangText(QStringLiteral("Cap_OrdinateType")).split(QLatin1Char('|'));
  const QStringList abscissas = lang_.GetLangText(QStringLiteral("Cap_AbscissaType")).split(QLatin1Char('|'));
  const char* columnKeys[] = {LangKey("EvenPage"), LangKey("OddPage")};
  for (int c = 0; c < 2; ++c) {
    // Column 0 is the even-page frame at x 240 twips. Column 1 is the odd-page frame at x 3360.
    auto* frame = captioned<QGroupBox>(*this, QStringLiteral("Frame%1").arg(c), columnKeys[c],
                                       TwipsRect(240 + c * 3120, 1500, 2940, 2700));
    captioned<QLabel>(*frame, QStringLiteral("LabelY%1").arg(c), LangKey("Ordinate"), TwipsRect(120, 360, 1200, 300));
    cboY[c] = list(*frame, QStringLiteral("cboY%1").arg(c), TwipsRect(1320, 320, 1500, 330));
    cboY[c]->addItems(ordinates.mid(0, 3));
    txtY[c] = box(*frame, QStringLiteral("txtY%1").arg(c), QString(), TwipsRect(1320, 760, 900, 330));
    captioned<QLabel>(*frame, QStringLiteral("LabelPY%1").arg(c), LangKey("Pixels"), TwipsRect(2240, 800, 700, 300));
    captioned<QLabel>(*frame, QStringLiteral("LabelX%1").arg(c), LangKey("Abscissa"), TwipsRect(120, 1360, 1200, 300));
    cboX[c] = list(*frame, QStringLiteral("cboX%1").arg(c), TwipsRect(1320, 1320, 1500, 330));
    cboX[c]->addItems(abscissas.mid(0, 3));
    txtX[c] = box(*frame, QStringLiteral("txtX%1").arg(c), QString(), TwipsRect(1320, 1760, 900, 330));
    captioned<QLabel>(*frame, QStringLiteral("LabelPX%1").arg(c), LangKey("Pixels"), TwipsRect(2240, 1800, 700, 300));

    // Each column's boxes are captured separately, so every lambda writes only to the box in its
    // own column.
    QLineEdit* y = txtY[c];
    QLineEdit* x = txtX[c];
    // Index -1 means the list has no current item, and the box is left as it is.
    connect(cboY[c], &QComboBox::currentIndexChanged, this, [this, y](int item) {
      if (item >= 0) y->setText(QString::number(ordinatePreset(item, page_height_)));
    });
    connect(cboX[c], &QComboBox::currentIndexChanged, this, [this, x](int item) {
      if (item >= 0) x->setText(QString::number(abscissaPreset(item, page_width_)));
    });
    // The handlers are connected first, so a changed index fills the box at once. Setting an index
    // that is already current emits nothing, which is one more reason for the explicit setText
    // below.
    cboY[c]->setCurrentIndex(kStartOrdinateItem);
    cboX[c]->setCurrentIndex(kStartAbscissaItem);
    // Lists with fewer parts than presets still start with the preset in the box.
    y->setText(QString::number(ordinatePreset(kStartOrdinateItem, page_height_)));
    x->setText(QString::number(abscissaPreset(kStartAbscissaItem, page_width_)));
  }

  Command2 = captioned<QPushButton>(*this, "Command2", LangKey("Cancel"), TwipsRect(3360, 4560, 1400, 400));
  Command1 = captioned<QPushButton>(*this, "Command1", LangKey("OK"), TwipsRect(4920, 4560, 1400, 400));
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &frmPageNum::ok);
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  dialogs::ApplyLangToForm(*this, lang_);
}

// Copies the raw texts without checking them; all parsing and range checks happen in
// checkPageNumberForm.
PageNumberForm frmPageNum::form() const {
  PageNumberForm f;
  f.fontName = cbowtype->currentText().toStdString();
  f.fontSize = txtFontSize->text().toStdString();
  f.startPage = txtStartPage->text().toStdString();
  f.templateText = txtGeShi1->text().toStdString();
  for (int c = 0; c < 2; ++c) {
    f.xPixels[c] = txtX[c]->text().toStdString();
    f.yPixels[c] = txtY[c]->text().toStdString();
  }
  return f;
}

void frmPageNum::ok() {
  // Any bad field rejects the whole form, and nothing reaches apply_.
  const std::optional<PageNumberSettings> settings = checkPageNumberForm(form());
  if (!settings) {
    showMessage(QStringLiteral("Err_InputInvalid"));
    return;
  }
  // When apply_ returns false the dialog stays open, and no message is shown from here.
  if (apply_ && !apply_(*settings)) return;
  accept();
}

// The injected callback, when set, replaces the message box entirely.
void frmPageNum::showMessage(const QString& key) {
  if (message_) {
    message_(key);
    return;
  }
  // The title comes from "Msg_Tips" and the body is the language text for the key.
  dialogs::plainMessage(this, QMessageBox::Information, lang_.GetLangText(QStringLiteral("Msg_Tips")), lang_.GetLangText(key),
                           QMessageBox::Ok);
}

}  // namespace cantivo::editor
