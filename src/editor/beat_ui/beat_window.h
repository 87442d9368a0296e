#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::beat {
class BeatEditor;
}

namespace cantivo::editor::beat_ui {

// The contents of the beat window `picJiePai`: its title with the close image `imgnote` 11,
// the numerator list `cbojiepai` and the denominator list `cbojiepai2`, each with a label
// showing the chosen item (a line between the labels draws the fraction), and `cmdaddJiePai`,
// which writes the time signature into the editor.
class BeatWindow : public QWidget {
  Q_OBJECT
 public:
  BeatWindow(beat::BeatEditor& editor, const lang::LanguageService& lang, QWidget* parent);

  int numerator() const;
  int denominator() const;

  QLabel* title = nullptr;
  QToolButton* close = nullptr;  // `imgnote` 11
  QComboBox* cbojiepai = nullptr;
  QComboBox* cbojiepai2 = nullptr;
  QLabel* LabJiePai = nullptr;
  QLabel* LabJiePai2 = nullptr;
  QPushButton* cmdaddJiePai = nullptr;

 signals:
  // The editor's selection became a time signature.
  void inserted();
  void closeRequested();

 private:
  void cmdaddJiePaiClick();

  beat::BeatEditor& editor_;
};

}  // namespace cantivo::editor::beat_ui
