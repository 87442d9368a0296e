#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

#include "widgets/owner_drawn/owner_drawn_mark.h"

class QLineEdit;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::marking_ui {

// The volta label dialog `frmffstr`: a text, an italic flag and one of three styles, kept as
// text "<|>" italic "<|>" style. Style 2 shows "oo" and locks the text.
class frmffstr : public QDialog {
  Q_OBJECT
 public:
  frmffstr(const lang::LanguageService& lang, const QString& captionKey, const QString& label,
           QWidget* parent = nullptr);
  // The label as stored, after OK.
  QString label() const;

  // Asks for a label over parent; nothing when cancelled.
  static std::optional<QString> ask(const lang::LanguageService& lang, const QString& current, QWidget* parent);

 private:
  void styleChosen(int style);
  int chosenStyle() const;

  QLineEdit* text_ = nullptr;
  widgets::owCheck* italic_ = nullptr;
  std::array<widgets::owOptionButton*, 3> styles_{};  // Option1 0 to 2
  QString typed_;
};

}  // namespace cantivo::editor::marking_ui
