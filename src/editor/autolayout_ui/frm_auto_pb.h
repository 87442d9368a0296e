#pragma once

#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QDialog>

#include <array>
#include <functional>

#include "editor/autolayout/flow_plan.h"
#include "widgets/dialogs/frm_input.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The values of the re-flow, each shown and taken in hundreds of twips. OK reads all five
// fields first: a field that is no number, or a width that is not above 0, shows
// "Err_InputInvalid" and nothing changes; else the values are stored and the scope is set.
class frmautoPB : public QDialog {
  Q_OBJECT
 public:
  frmautoPB(AutoLayoutSettings& settings, const lang::LanguageService& lang,
            QWidget* owner = nullptr);

  FlowScope scope() const { return scope_; }
  void setMessageNotifier(dialogs::MessageNotifier notifier) { notify_ = std::move(notifier); }

  QLineEdit* txtTW = nullptr;
  std::array<QLineEdit*, 4> txtautoPB{};
  widgets::owCheck* Check1 = nullptr;
  QPushButton* cmdok = nullptr;
  QPushButton* cmdcancel = nullptr;

 public slots:
  void okClicked();
  void cancelClicked();

 private:
  AutoLayoutSettings& settings_;
  const lang::LanguageService& lang_;
  dialogs::MessageNotifier notify_;
  FlowScope scope_ = FlowScope::kCancelled;
};

// Shows the dialog modally; the scope it was closed with.
FlowScope askAutoLayoutSettings(AutoLayoutSettings& settings, const lang::LanguageService& lang,
                                QWidget* owner);

}  // namespace cantivo::editor
