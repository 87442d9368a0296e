/*
 * Declares the three page dialogs. Each holds private copies of what it edits, exposed by const
 * getters: they return the values given to the constructor until an OK succeeds, and the values
 * read at that OK after it. Each also holds a reference to the language service for messages and
 * an optional notifier that replaces the message box. The control pointers are public; the
 * constructors create them as Qt children of the dialog.
 */
#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

#include "document/options/document_settings.h"
#include "editor/options/page_options.h"
#include "editor/options_ui/option_form.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::options {

// "BarNumSetting": how bar numbers are printed. OK reads every box first.
class frmSetBar : public QDialog {
  Q_OBJECT
 public:
  frmSetBar(const document::DocumentSettings& settings, bool border, const QStringList& families,
            const lang::LanguageService& lang, QWidget* parent = nullptr);

  void setNotifier(OptionNotify notify) { notify_ = std::move(notify); }
  const document::DocumentSettings& settings() const { return settings_; }
  // Whether bar numbers get a border; it is kept apart from the settings and changes with them
  // only at a good OK.
  bool border() const { return border_; }

  QComboBox* cbowtype = nullptr;
  QLineEdit* txtFontSize = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  widgets::owCheck* owCheck1 = nullptr;
  widgets::owCheck* Check1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void okClicked();
  document::DocumentSettings settings_;
  bool border_;
  const lang::LanguageService& lang_;
  // Empty unless setNotifier is called; okClicked then falls back to showOptionMessage.
  OptionNotify notify_;
};

// "FrameRulerSettings": page margins and ruler spacing in whole millimetres.
class frmBX : public QDialog {
  Q_OBJECT
 public:
  frmBX(const document::PageFrameTwips& frame, double pageWidth, double pageHeight,
        const render::RulerStep& ruler, const lang::LanguageService& lang, QWidget* parent = nullptr);

  void setNotifier(OptionNotify notify) { notify_ = std::move(notify); }
  const document::PageFrameTwips& frame() const { return frame_; }
  const render::RulerStep& ruler() const { return ruler_; }

  std::array<QLineEdit*, 4> Text1{};  // Top, Bottom, Left, Right
  std::array<QLineEdit*, 2> Text2{};  // Horizontal, Vertical
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void okClicked();
  document::PageFrameTwips frame_;
  render::RulerStep ruler_;
  // Page size handed to readFrameRuler together with the margin texts; the dialog does not edit
  // it.
  double page_width_;
  double page_height_;
  const lang::LanguageService& lang_;
  OptionNotify notify_;
};

// "GridSetting": the grid spacing in twips, pixels or millimetres, checked at OK.
class frmWGX : public QDialog {
  Q_OBJECT
 public:
  frmWGX(const render::compositor::GridStepTwips& grid, int twipsPerPixel,
         const lang::LanguageService& lang, QWidget* parent = nullptr);

  void setNotifier(OptionNotify notify) { notify_ = std::move(notify); }
  // Changes only when OK passes checkGrid.
  const render::compositor::GridStepTwips& grid() const { return grid_; }
  // The working value of an axis in twips.
  int workingTwips(int axis) const { return working_[size_t(axis)]; }

  std::array<QLineEdit*, 2> Text1{};   // "Abscissa", "Ordinate"
  std::array<QComboBox*, 2> Combo1{};  // "Twips", "Pixels", "mm"
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void typed(int axis);
  void unitChosen(int axis, int unit);
  void okClicked();
  render::compositor::GridStepTwips grid_;
  // Distance in twips for each axis, kept in step with the box as the user types and used to
  // redisplay the box when the unit changes.
  std::array<int, 2> working_{};
  // Starts in twips to match the first combo entry.
  std::array<GridUnit, 2> units_{GridUnit::kTwips, GridUnit::kTwips};
  // Used to convert pixel input and display to and from twips.
  int twips_per_pixel_;
  const lang::LanguageService& lang_;
  OptionNotify notify_;
};

}  // namespace cantivo::editor::options
