/*
 * Declares the spacing dialog, which takes its SpacingBracesModel by value and edits only that
 * copy. After exec, the caller reads result(): a value means OK was pressed and holds the encoded
 * exp and bak to store. The widget pointers are public and set by the constructor. A notifier set
 * by setMessageNotifier replaces the built-in message box for refused gap input.
 */
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "editor/spacing_braces/spacing_braces_model.h"
#include "widgets/dialogs/frm_input.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The spacing and braces dialog of one record. OK keeps the new `exp` and `bak`.
class frmJianJU : public QDialog {
  Q_OBJECT
 public:
  frmJianJU(SpacingBracesModel model, const lang::LanguageService& lang, QWidget* owner = nullptr);

  struct Result {
    std::string exp;
    std::string bak;
  };
  const std::optional<Result>& result() const { return result_; }
  void setMessageNotifier(dialogs::MessageNotifier notifier) { notify_ = std::move(notifier); }

  QListWidget* lstShengBu = nullptr;
  QLineEdit* txtzpjj = nullptr;
  QPushButton* cmdJia = nullptr;
  QPushButton* cmdJian = nullptr;
  QComboBox* cboyangshi = nullptr;
  QComboBox* cbozp = nullptr;
  QPushButton* cmdok = nullptr;
  QPushButton* cmdcancel = nullptr;

 private:
  std::vector<int> chosenGaps() const;
  void gapTyped(const QString& text);
  void refreshList();

  SpacingBracesModel model_;
  const lang::LanguageService& lang_;
  dialogs::MessageNotifier notify_;
  std::optional<Result> result_;
};

}  // namespace cantivo::editor
