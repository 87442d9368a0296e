#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

#include "editor/pagemouse/band_select.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QListWidget;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The layer-scope dialog: which layers, on all pages or the current one, or the area as a
// picture. Opens with every layer ticked; Cancel gives no scope.
class frmSellayer : public QDialog {
  Q_OBJECT
 public:
  frmSellayer(const lang::LanguageService& lang, const QStringList& layerNames, int currentLayer,
              QWidget* owner = nullptr);

  // The choice after OK (it may tick no layer); nothing after Cancel.
  const std::optional<LayerScope>& scope() const { return scope_; }
  // The dialog's number: 0 after Cancel.
  int number() const { return number_; }

  widgets::owCheck* Check1 = nullptr;            // "Sel2Clipboard"
  widgets::owCheck* Check2 = nullptr;            // "SelEffOnAllpages"
  widgets::owOptionButton* Option1_0 = nullptr;  // "SelCurLayer"
  widgets::owOptionButton* Option1_1 = nullptr;  // "SelAllLayer"
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

 private:
  void tickLayers(bool onlyCurrent);
  void ok();

  int current_layer_;
  std::optional<LayerScope> scope_;
  int number_ = 0;
};

}  // namespace cantivo::editor
