#pragma once

#include <QDialog>

#include <array>

#include "document/options/document_settings.h"
#include "editor/options/spacing_options.h"
#include "editor/options_ui/option_form.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::options {

// "CTLPPSetting": the distances of duration underlines, dots, slurs and grace notes. OK reads
// every box first; a bad one is shown, gets the focus and nothing changes.
class frmJSXsetup : public QDialog {
  Q_OBJECT
 public:
  frmJSXsetup(const document::DocumentSettings& settings, int twipsPerPixel,
              const lang::LanguageService& lang, QWidget* parent = nullptr);

  void setNotifier(OptionNotify notify) { notify_ = std::move(notify); }
  // The settings as OK read them.
  const document::DocumentSettings& settings() const { return settings_; }

  std::array<QLineEdit*, kSpacingBoxCount> Text{};  // Text1 .. Text14 at kText1 .. kText14
  widgets::owCheck* Check1 = nullptr;
  widgets::owCheck* Check2 = nullptr;
  widgets::owCheck* Check3 = nullptr;
  std::array<QLabel*, 4> headings{};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  void okClicked();
  document::DocumentSettings settings_;
  int twips_per_pixel_;
  const lang::LanguageService& lang_;
  OptionNotify notify_;
};

// "NoteSetup": the widths of quarter to 32nd notes.
class frmNoteSetup : public QDialog {
  Q_OBJECT
 public:
  frmNoteSetup(const document::DocumentSettings& settings, const lang::LanguageService& lang,
               QWidget* parent = nullptr);

  void setNotifier(OptionNotify notify) { notify_ = std::move(notify); }
  const document::DocumentSettings& settings() const { return settings_; }

  std::array<QLineEdit*, 4> Text1{};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  void okClicked();
  document::DocumentSettings settings_;
  const lang::LanguageService& lang_;
  OptionNotify notify_;
};

}  // namespace cantivo::editor::options
