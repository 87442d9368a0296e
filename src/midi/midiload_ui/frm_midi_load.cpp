/*
 * Builds the MIDI import dialog in code and moves values between its controls and the kept
 * MidiLoadState. Opening a file parses it with a fixed 4/4 reading into state_.tracks and refills
 * the track list. Apply reads the controls into state_.options, parses the file again with them,
 * copies each list row's check state to the track of the same index and hands tracks and options
 * to the MidiImportTarget. OK runs Apply and then closes the dialog. The file chooser and message
 * box can be replaced through the setters.
 */
#include "midi/midiload_ui/frm_midi_load.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_file.h"
#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"
#include "midi/midiload/load_midi_file.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::midi::midiload {
namespace {

using dialogs::TwipsRect;
using lang::LangKey;

// The bars-per-line list starts at this count, so a row index plus 3 is the bar count: index 1
// gives 4 bars.
constexpr int kFirstBarsPerLine = 3;
// Track names are cut to this many characters in the list lines.
constexpr int kNameShown = 15;

struct KeyName {
  const char* name;
  int semitones;
};
// Enharmonic spellings share a semitone count. The count is also the row of cboDiao, which lists 0
// to 12.
constexpr KeyName kKeyNames[] = {{"C", 0},   {"#C", 1}, {"bD", 1},  {"D", 2},  {"#D", 3}, {"bE", 3},
                                 {"E", 4},   {"F", 5},  {"#F", 6},  {"bG", 6}, {"G", 7},  {"#G", 8},
                                 {"bA", 8},  {"A", 9},  {"#A", 10}, {"bB", 10}, {"B", 11}};

template <typename W>
W* captioned(QWidget& parent, const char* name, const char* key, QRect geometry) {
  auto* w = new W(&parent);
  w->setObjectName(name);
  if (key) lang::SetDesignKey(*w, key, dialogs::WidgetCaptionAccess());
  w->setGeometry(geometry);
  return w;
}

QComboBox* list(QWidget& parent, const char* name, QStringList items, QRect geometry) {
  auto* c = new QComboBox(&parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setGeometry(geometry);
  return c;
}

QStringList numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::number(i);
  return out;
}

}  // namespace

// Exact, case-sensitive match against the table; a name not in it gives -1.
int semitonesOfKeyName(const QString& name) {
  for (const KeyName& k : kKeyNames) {
    if (name == QLatin1String(k.name)) return k.semitones;
  }
  return -1;
}

frmMidiLoad::frmMidiLoad(MidiLoadState& state, MidiImportTarget& target,
                         const lang::LanguageService& lang, QWidget* owner)
    : QDialog(owner), state_(state), target_(target), lang_(lang) {
  setObjectName("frmMidiLoad");
  lang::SetDesignKey(*this, LangKey("MIDILoad"), dialogs::WidgetCaptionAccess());
  setFixedSize(7200 / dialogs::kTwipsPerPixel, 6300 / dialogs::kTwipsPerPixel);
  setModal(true);

  captioned<QLabel>(*this, "Label1", LangKey("SelFile"), TwipsRect(240, 240, 1200, 300));
  txtfn = captioned<QLineEdit>(*this, "txtfn", nullptr, TwipsRect(240, 540, 5100, 330));
  txtfn->setReadOnly(true);
  // The field is read-only, so the tooltip is how a path too long for the field can be read in
  // full.
  connect(txtfn, &QLineEdit::textChanged, txtfn, [this](const QString& t) { txtfn->setToolTip(lang::plainToolTip(t)); });
  cmdopen = captioned<QPushButton>(*this, "cmdopen", LangKey("OpenMIDIFile"), TwipsRect(5460, 520, 1500, 375));
  cmdopen->setAutoDefault(false);

  captioned<QLabel>(*this, "Label2", LangKey("SelTrack"), TwipsRect(240, 1020, 1200, 300));
  lstmidiload = new QListWidget(this);
  lstmidiload->setObjectName("lstmidiload");
  lstmidiload->setGeometry(TwipsRect(240, 1320, 3600, 4200));

  auto* param = captioned<QGroupBox>(*this, "Frame1", LangKey("Param"), TwipsRect(4020, 1020, 2940, 4500));
  captioned<QLabel>(*param, "Label3", LangKey("Beat"), TwipsRect(120, 300, 2700, 300));
  cbojiepai = list(*param, "cbojiepai", numbers(1, 12), TwipsRect(120, 600, 1200, 330));
  cbojiepai2 = list(*param, "cbojiepai2", {"2", "4", "8", "16"}, TwipsRect(1500, 600, 1200, 330));
  optsjdiao0 = captioned<widgets::owOptionButton>(*param, "optsjdiao0", LangKey("InsPitch"), TwipsRect(120, 1050, 1300, 300));
  optsjdiao1 = captioned<widgets::owOptionButton>(*param, "optsjdiao1", LangKey("RdcPitch"), TwipsRect(1500, 1050, 1300, 300));
  // Raising the pitch is the default direction.
  optsjdiao0->setChecked(true);
  cboDiao = list(*param, "cboDiao", numbers(0, 12), TwipsRect(120, 1400, 1200, 330));
  QStringList keys;
  for (const KeyName& k : kKeyNames) keys << QLatin1String(k.name);
  cbodiao2 = list(*param, "cbodiao2", keys, TwipsRect(1500, 1400, 1200, 330));
  // Choosing a key name sets the semitone count by row, which works because row and value are
  // equal in cboDiao. Unknown names give -1 and change nothing.
  connect(cbodiao2, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    const int semitones = semitonesOfKeyName(name);
    if (semitones >= 0) cboDiao->setCurrentIndex(semitones);
  });
  cckxj = captioned<widgets::owCheck>(*param, "cckxj", LangKey("FixBars"), TwipsRect(120, 1900, 1500, 300));
  // Rows 3 to 8, matching kFirstBarsPerLine.
  cboxiaojie = list(*param, "cboxiaojie", numbers(kFirstBarsPerLine, 8), TwipsRect(1700, 1880, 1000, 330));
  cckLianYinXian = captioned<widgets::owCheck>(*param, "cckLianYinXian", LangKey("UseNoteLine"), TwipsRect(120, 2400, 2700, 300));
  chkhx = captioned<widgets::owCheck>(*param, "chkhx", LangKey("IgnoreChords"), TwipsRect(120, 2800, 2700, 300));
  owCheck3 = captioned<widgets::owCheck>(*param, "owCheck3", LangKey("IgnorePause"), TwipsRect(120, 3200, 2700, 300));

  cmdApp = captioned<QPushButton>(*this, "cmdApp", LangKey("Apply"), TwipsRect(2880, 5700, 1200, 375));
  cckxzf = captioned<QPushButton>(*this, "cckxzf", LangKey("OK"), TwipsRect(4320, 5700, 1200, 375));
  cmdCancel = captioned<QPushButton>(*this, "cmdCancel", LangKey("Cancel"), TwipsRect(5760, 5700, 1200, 375));
  for (QPushButton* b : {cmdApp, cmdCancel}) b->setAutoDefault(false);
  cckxzf->setDefault(true);

  connect(cmdopen, &QPushButton::clicked, this, [this] { cmdopenClick(); });
  connect(cmdApp, &QPushButton::clicked, this, [this] { cmdAppClick(); });
  // Accept runs even when Apply returned early without importing.
  connect(cckxzf, &QPushButton::clicked, this, [this] {
    cmdAppClick();
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Load: the kept options, the tracks of the last file, the usual choices.
  ImportOptions& kept = state_.options;
  // Only the check boxes and the path are restored from the kept options; the combo boxes below
  // are set to fixed values on every showing.
  owCheck3->setChecked(kept.ignoreRests);
  chkhx->setChecked(kept.ignoreChords);
  cckLianYinXian->setChecked(kept.tiesOn);
  cckxj->setChecked(kept.barsPerLine > 0);
  // A count of 0 or less is stored back as kFitByWidth, so the kept state holds that value from
  // here on.
  if (kept.barsPerLine <= 0) kept.barsPerLine = ImportOptions::kFitByWidth;
  LoadMidiTracks();
  // Beats and unit 4/4, key C, transposition 0 and 4 bars per line ("4" is row 1 of cboxiaojie).
  cbojiepai->setCurrentText("4");
  cbojiepai2->setCurrentText("4");
  cbodiao2->setCurrentText("C");
  cboDiao->setCurrentText("0");
  cboxiaojie->setCurrentText("4");
  txtfn->setText(QString::fromStdString(kept.path));
  // Runs last so that every widget made above gets its translated caption.
  dialogs::ApplyLangToForm(*this, lang_);
}

void frmMidiLoad::LoadMidiTracks() {
  lstmidiload->clear();
  // The last track named "melody" that has notes, else the first that has notes: a conductor
  // track (names and tempo only) is never the default.
  int preselect = 0;
  int melody = -1;
  int firstWithNotes = -1;
  // The loop overwrites melody on each match, so the last matching track wins. Example: 0 a track
  // without notes, 1 "Piano", 2 "Melody" checks row 2; with no "melody" in any name, row 1.
  for (int i = 0; i < state_.tracks.count; ++i) {
    const ImportTrack& track = state_.tracks.tracks[static_cast<std::size_t>(i)];
    const QString name = track.named
                             ? lang::DecodeLanguageBytes(QByteArray::fromStdString(track.name))
                             : lang_.GetLangText("Msg_TrackName");
    const bool hasNotes = track.notes > 0;
    if (hasNotes && firstWithNotes < 0) firstWithNotes = i;
    if (hasNotes && name.contains(QLatin1String("melody"), Qt::CaseInsensitive)) melody = i;
    // Each line shows the 1-based track number, the shortened name and the size of the track's
    // text.
    QString line = lang::ReplacePlaceholders(
        lang_.GetLangText("Msg_MIDIOpenTxt"),
        {{u"[V1]", QString::number(i + 1)},
         {u"[V2]", name.left(kNameShown)},
         {u"[V3]", QString::number(track.text.size())}});
    if (!hasNotes) line += QLatin1Char(' ') + lang_.GetLangText("Msg_TrackNoNotes");
    auto* item = new QListWidgetItem(line, lstmidiload);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // Tracks without notes are only greyed; they stay checkable.
    if (!hasNotes) item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
  }
  if (melody >= 0) {
    preselect = melody;
  } else if (firstWithNotes >= 0) {
    preselect = firstWithNotes;
  }
  // preselect stays 0 when no track has notes. Any row index from the loop exists in the list.
  if (lstmidiload->count() > 0) {
    lstmidiload->item(preselect)->setCheckState(Qt::Checked);
    lstmidiload->setCurrentRow(preselect);
  }
}

ImportOptions frmMidiLoad::optionsFromControls() const {
  // Starting from the kept options keeps fields the dialog does not show, such as the path.
  ImportOptions o = state_.options;
  o.beats = cbojiepai->currentText().toInt();
  o.beatUnit = cbojiepai2->currentText().toInt();
  const int semitones = cboDiao->currentText().toInt();
  // Lowering negates the count: 5 with lower checked gives -5.
  o.transpose = optsjdiao1->isChecked() ? -semitones : semitones;
  // Example: row 2 of cboxiaojie gives 5 bars per line; an unchecked box gives kFitByWidth.
  o.barsPerLine = cckxj->isChecked() ? cboxiaojie->currentIndex() + kFirstBarsPerLine
                                     : ImportOptions::kFitByWidth;
  o.tiesOn = cckLianYinXian->isChecked();
  o.ignoreChords = chkhx->isChecked();
  o.ignoreRests = owCheck3->isChecked();
  return o;
}

void frmMidiLoad::showMessage(const QString& text) {
  if (message_) {
    message_(text);
  } else {
    dialogs::plainMessage(this, QMessageBox::Information, QString(), text);
  }
}

void frmMidiLoad::cmdopenClick() {
  const QString path = choose_file_ ? choose_file_()
                                    : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                   QStringLiteral(" (*.mid)"));
  // An empty path, for example from a cancelled dialog, leaves the kept path and the track list as
  // they were.
  if (path.isEmpty()) return;
  state_.options.path = path.toStdString();
  txtfn->setText(path);
  // The listing is read at a fixed 4/4 whatever the controls show; the kept options get only the
  // new path.
  ImportOptions reading = state_.options;
  reading.beats = 4;
  reading.beatUnit = 4;
  if (!ParseMidiFile(reading.path, reading, state_.tracks)) {
    showMessage(lang_.GetLangText("Err_MIDILoad"));
    // A file that cannot be read leaves no tracks, so the list is emptied.
    state_.tracks.count = 0;
  }
  LoadMidiTracks();
}

void frmMidiLoad::cmdAppClick() {
  // Apply needs a current row but not a checked one; with none checked, the target receives no
  // selected track.
  if (!lstmidiload->currentItem()) return;
  state_.options = optionsFromControls();
  // The file is read again with the options; one that can no longer be read ends Apply.
  if (!ParseMidiFile(state_.options.path, state_.options, state_.tracks)) return;
  // Bounded by both counts, so a track list and a file read again that differ in length cannot
  // index past either.
  for (int i = 0; i < state_.tracks.count && i < lstmidiload->count(); ++i) {
    state_.tracks.tracks[static_cast<std::size_t>(i)].selected =
        lstmidiload->item(i)->checkState() == Qt::Checked;
  }
  target_.LoadMidiData(state_.tracks, state_.options);
}

}  // namespace cantivo::midi::midiload
