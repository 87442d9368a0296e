/*
 * Builds the layer-scope dialog in code and turns its ticks into a LayerScope. The constructor
 * places every widget in twips, fills the list with one unticked checkable row per layer name,
 * wires the buttons and then ticks all rows through the all-layers option; captions take the
 * language last. OK reads the ticks and check boxes into scope_ and number_ and accepts; Cancel
 * clears both and rejects.
 */
#include "editor/pagemouse_ui/frm_sellayer.h"

#include <QListWidget>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

template <typename W>
W* captioned(QDialog& d, const char* name, const char* key, QRect geometry) {
  // Each captioned widget is a child of the dialog, which owns it; the key lets the language
  // service set its caption.
  auto* w = new W(&d);
  w->setObjectName(QLatin1String(name));
  lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

}  // namespace

frmSellayer::frmSellayer(const lang::LanguageService& lang, const QStringList& layerNames, int currentLayer,
                         QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), current_layer_(currentLayer) {
  setObjectName("frmSellayer");
  setModal(true);
  // 4200 twips square, converted to pixels by the shared twips-per-pixel factor.
  setFixedSize(4200 / dialogs::kTwipsPerPixel, 4200 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("SelLayer"), dialogs::WidgetCaptionAccess());

  Option1_0 = captioned<widgets::owOptionButton>(*this, "Option1_0", LangKey("SelCurLayer"), TwipsRect(240, 200, 3600, 330));
  Option1_1 = captioned<widgets::owOptionButton>(*this, "Option1_1", LangKey("SelAllLayer"), TwipsRect(240, 560, 3600, 330));
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setGeometry(TwipsRect(240, 960, 3600, 1400));
  for (const QString& name : layerNames) {
    auto* item = new QListWidgetItem(name, List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  Check2 = captioned<widgets::owCheck>(*this, "Check2", LangKey("SelEffOnAllpages"), TwipsRect(240, 2480, 3600, 330));
  Check1 = captioned<widgets::owCheck>(*this, "Check1", LangKey("Sel2Clipboard"), TwipsRect(240, 2840, 3600, 330));
  Command1 = captioned<QPushButton>(*this, "Command1", LangKey("OK"), TwipsRect(600, 3400, 1400, 400));
  Command2 = captioned<QPushButton>(*this, "Command2", LangKey("Cancel"), TwipsRect(2200, 3400, 1400, 400));
  Command1->setDefault(true);

  connect(Option1_0, &widgets::owOptionButton::Click, this, [this] { tickLayers(true); });
  connect(Option1_1, &widgets::owOptionButton::Click, this, [this] { tickLayers(false); });
  connect(Command1, &QPushButton::clicked, this, [this] { ok(); });
  connect(Command2, &QPushButton::clicked, this, [this] {
    // Cancel clears any scope an earlier OK left, so scope() is empty and number() is 0.
    scope_.reset();
    number_ = 0;
    reject();
  });
  // Both are set by hand, so the dialog opens with the all-layers option and every row ticked.
  Option1_1->setChecked(true);
  tickLayers(false);
  dialogs::ApplyLangToForm(*this, lang);
}

void frmSellayer::tickLayers(bool onlyCurrent) {
  for (int row = 0; row < List1->count(); ++row) {
    // With onlyCurrent only the row equal to current_layer_ is ticked; an out-of-range current
    // layer leaves every row unticked and makes no row current.
    const bool on = !onlyCurrent || row == current_layer_;
    List1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  if (current_layer_ >= 0 && current_layer_ < List1->count()) List1->setCurrentRow(current_layer_);
}

void frmSellayer::ok() {
  LayerScope scope;
  // Only the first kScopeLayers rows count; layers past them are dropped, and missing rows stay
  // unticked.
  for (int row = 0; row < List1->count() && row < kScopeLayers; ++row) {
    scope.layers[static_cast<std::size_t>(row)] = List1->item(row)->checkState() == Qt::Checked;
  }
  scope.toClipboard = Check1->isChecked();
  scope.allPages = Check2->isChecked();
  // Both boxes ticked give 11; the picture copy alone gives 10, which copyOnly() tests.
  number_ = scope.number();
  scope_ = scope;
  accept();
}

}  // namespace cantivo::editor
