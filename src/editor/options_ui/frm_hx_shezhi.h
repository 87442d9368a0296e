#pragma once

#include <QDialog>

#include "editor/options/chord_setting.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::options {

// The chord-note dialog "ChordSet": a height factor ("ChordCom") or a font size ("ChordFont")
// for chord notes, on n = the stored value x 10. OK accepts with the new n.
class frmHxShezhi : public QDialog {
  Q_OBJECT
 public:
  frmHxShezhi(int n, const lang::LanguageService& lang, QWidget* parent = nullptr);

  // n of the current choice.
  int number() const;
  ChordChoice choice() const;

  widgets::owOptionButton* Option1[2] = {nullptr, nullptr};  // "ChordCom", "ChordFont"
  QListWidget* List1 = nullptr;
  QLabel* labPlsSelect = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void showChoice(const ChordChoice& choice);
  const lang::LanguageService& lang_;
};

}  // namespace cantivo::editor::options
