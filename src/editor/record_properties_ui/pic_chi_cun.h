#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "document/records/record_context.h"
#include "document/selection/selection_set.h"
#include "editor/record_properties/properties_change.h"

class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}
namespace cantivo::widgets {
class owCheck;
}

namespace cantivo::editor {

// The properties window: place and size of the selected record in pixels and its three flags.
class picChiCun : public QWidget {
  Q_OBJECT
 public:
  // selectedBox: the box of selection slot 0, for the ratio lock.
  picChiCun(const lang::LanguageService& lang, std::function<std::optional<SelBox>()> selectedBox,
            QWidget* parent = nullptr);

  // Fills the boxes and flags from the panel of the last record read.
  void showPanel(const document::PropertiesPanel& panel);
  // The boxes the user changed; a box left as shown is empty (the record keeps its value).
  PropertyTexts texts() const;
  // The panel with the window's flags.
  document::PropertiesPanel withFlags(document::PropertiesPanel panel) const;

  QLineEdit* txtPosX = nullptr;
  QLineEdit* txtPosY = nullptr;
  QLineEdit* txtPosW = nullptr;
  QLineEdit* txtPosH = nullptr;
  std::array<widgets::owCheck*, 4> chkshuxing{};
  QPushButton* cmdPosChg = nullptr;

 signals:
  void changeClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const lang::LanguageService& lang_;
  std::function<std::optional<SelBox>()> selectedBox_;
  PropertyTexts shown_;  // the boxes as the last record showed them
};

}  // namespace cantivo::editor
