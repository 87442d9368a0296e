#pragma once

#include <QDialog>

#include <functional>

#include "midi/midiload/import_options.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::midi::midiload {

// What the import dialog keeps from one showing to the next while the program runs.
struct MidiLoadState {
  ImportOptions options;
  ImportTracks tracks;
};

// Where the chosen tracks go: a new document of score lines.
class MidiImportTarget {
 public:
  virtual ~MidiImportTarget() = default;
  virtual void LoadMidiData(const ImportTracks& tracks, const ImportOptions& options) = 0;
};

// The import dialog: choose a file, read its tracks, pick tracks and options, import.
class frmMidiLoad : public QDialog {
  Q_OBJECT
 public:
  frmMidiLoad(MidiLoadState& state, MidiImportTarget& target, const lang::LanguageService& lang,
              QWidget* owner = nullptr);

  // Replace the open dialog and the message box (tests).
  void setFileChooser(std::function<QString()> chooser) { choose_file_ = std::move(chooser); }
  void setMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  // The track list's lines, from the tracks of the file read last.
  void LoadMidiTracks();
  // The options the controls show.
  ImportOptions optionsFromControls() const;

  void cmdopenClick();
  void cmdAppClick();

  QLineEdit* txtfn = nullptr;
  QPushButton* cmdopen = nullptr;
  QListWidget* lstmidiload = nullptr;
  QComboBox* cbojiepai = nullptr;
  QComboBox* cbojiepai2 = nullptr;
  widgets::owOptionButton* optsjdiao0 = nullptr;  // raise
  widgets::owOptionButton* optsjdiao1 = nullptr;  // lower
  QComboBox* cboDiao = nullptr;
  QComboBox* cbodiao2 = nullptr;
  widgets::owCheck* cckxj = nullptr;
  QComboBox* cboxiaojie = nullptr;
  widgets::owCheck* cckLianYinXian = nullptr;
  widgets::owCheck* chkhx = nullptr;
  widgets::owCheck* owCheck3 = nullptr;
  QPushButton* cmdApp = nullptr;
  QPushButton* cckxzf = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void showMessage(const QString& text);

  MidiLoadState& state_;
  MidiImportTarget& target_;
  const lang::LanguageService& lang_;
  std::function<QString()> choose_file_;
  std::function<void(const QString&)> message_;
};

// The semitones of a key name of the key list ("C", "#C", "bD" ... "B"), or -1.
int semitonesOfKeyName(const QString& name);

}  // namespace cantivo::midi::midiload
