#pragma once

#include <QDialog>

#include <array>
#include <optional>

#include "editor/insert_dialogs/key_sign.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The key-sign dialog: a key, or a key change with the two degrees and their marks. OK keeps
// the choice; closing the window keeps nothing.
class frmInsetDiao : public QDialog {
  Q_OBJECT
 public:
  explicit frmInsetDiao(const lang::LanguageService& lang, QWidget* owner = nullptr);

  // The choice, once OK was pressed.
  const std::optional<KeySignChoice>& choice() const { return choice_; }

  QComboBox* cbodiao = nullptr;
  widgets::owCheck* Check1 = nullptr;         // key change
  std::array<QComboBox*, 2> Combo1{};         // front, back degree
  std::array<widgets::owCheck*, 4> Check3{};  // up, down (front); up, down (back)
  std::array<widgets::owCheck*, 4> Check2{};  // higher, lower (front); higher, lower (back)
  QPushButton* Command1 = nullptr;            // OK

 private:
  // Ticking one box of a pair unticks the other.
  static void pairExclusive(widgets::owCheck* a, widgets::owCheck* b);
  KeySignChoice current() const;

  std::optional<KeySignChoice> choice_;
};

}  // namespace cantivo::editor
