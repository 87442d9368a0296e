#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "editor/insert_dialogs/page_numbers.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor {

// The page-number dialog: font, size, first number, template and a position for even and
// odd page numbers. OK checks every box first; bad input shows "Err_InputInvalid" and the
// dialog stays. Good input goes to `apply`; the dialog closes when it succeeds.
class frmPageNum : public QDialog {
  Q_OBJECT
 public:
  using Apply = std::function<bool(const PageNumberSettings&)>;
  using Message = std::function<void(const QString& key)>;

  // sysFont: the language's system font as checked against the installed fonts.
  frmPageNum(const lang::LanguageService& lang, const QStringList& fonts, const QString& sysFont,
             double pageWidthTwips, double pageHeightTwips, Apply apply, QWidget* owner = nullptr);

  // Replaces the message box (tests).
  void setMessage(Message message) { message_ = std::move(message); }
  PageNumberForm form() const;

  QComboBox* cbowtype = nullptr;
  QLineEdit* txtFontSize = nullptr;
  QLineEdit* txtStartPage = nullptr;
  QLineEdit* txtGeShi1 = nullptr;
  std::array<QComboBox*, 2> cboY{};  // by column: even, odd
  std::array<QComboBox*, 2> cboX{};
  std::array<QLineEdit*, 2> txtY{};
  std::array<QLineEdit*, 2> txtX{};
  QPushButton* Command1 = nullptr;  // OK
  QPushButton* Command2 = nullptr;  // Cancel

 private:
  void ok();
  void showMessage(const QString& key);

  const lang::LanguageService& lang_;
  double page_width_;
  double page_height_;
  Apply apply_;
  Message message_;
};

}  // namespace cantivo::editor
