#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "editor/line_settings/line_settings_model.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The line settings dialog: a font size and a title for each text line of one record. OK
// keeps the new `exp`; Cancel keeps nothing.
class frmhangZiTi : public QDialog {
  Q_OBJECT
 public:
  // titleFonts: the drawable screen fonts offered for titles.
  frmhangZiTi(LineSettingsModel model, QStringList titleFonts, const lang::LanguageService& lang,
              QWidget* owner = nullptr);

  // The `exp` to store, once OK was pressed.
  const std::optional<std::string>& newExp() const { return newExp_; }
  const LineSettingsModel& model() const { return model_; }

  QTreeWidget* ListView1 = nullptr;
  QComboBox* Combo1 = nullptr;  // line size
  QComboBox* Combo2 = nullptr;  // title font
  QComboBox* Combo3 = nullptr;  // title size
  widgets::owCheck* Check1 = nullptr;  // shown
  widgets::owCheck* Check2 = nullptr;  // bold
  widgets::owCheck* Check3 = nullptr;  // italic
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

 private:
  std::vector<int> selectedRows() const;
  void rowClicked();
  void DataChg();
  void sizeChosen();
  void titleField(int field, const QString& value);
  // The index of text in the combo; an entry of its own is added for a value not offered.
  static int indexOrAdd(QComboBox& combo, const QString& text);

  LineSettingsModel model_;
  const lang::LanguageService& lang_;
  QString defaultText_;
  LineSummaryTexts summary_;
  std::optional<std::string> newExp_;
};

}  // namespace cantivo::editor
