#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "editor/insert/symbol_inserts.h"

class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The values of a line with a tag: "METValue" and "FontSize". OK with a text that is no such
// number reports "Err_InputInvalid" and stays open; closing the window keeps nothing.
class frmGeiNumber : public QDialog {
  Q_OBJECT
 public:
  frmGeiNumber(const lang::LanguageService& lang, std::function<void(const QString&)> showErrorKey,
               QWidget* owner = nullptr);

  const std::optional<AnyLineValues>& values() const { return values_; }

  QLineEdit* Text1 = nullptr;  // value
  QLineEdit* Text2 = nullptr;  // font size
  QPushButton* Command1 = nullptr;

 private:
  std::function<void(const QString&)> show_error_;
  std::optional<AnyLineValues> values_;
};

}  // namespace cantivo::editor
