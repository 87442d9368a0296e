#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "midi/playbar/play_files.h"
#include "midi/instruments_ui/frm_yue_qi.h"
#include "midi/keyboard/midi_keyboard.h"
#include "midi/playbar_ui/frm_playbar.h"
#include "platform/synth/midi_file_player.h"
#include "render/layout_measure/font_measurer.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QWidget;

namespace cantivo::busy {
class BusyPanel;
}
namespace cantivo::db {
class Database;
}
namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::shell {

class frmmain;

// Play all, Play selection, Stop and Export MIDI: the page walk over the working copy, the MIDI
// file, and the play bar with the cursor line `linePlayPos` over the page canvas.
class MidiCommands : public QObject, public midi::PlayBarPage {
    Q_OBJECT
public:
    MidiCommands(frmmain& window, const lang::LanguageService& lang);
    ~MidiCommands() override;

    // `mnufileMID`.
    void mnufileMID();
    // `mnuplaycur`: Play all.
    void mnuplaycur();
    // `mnuplaysel`: Play selection.
    void mnuplaysel();
    // `mnuplaystop`: ends a running walk.
    void mnuplaystop() { PlayWalkBusy_ = false; }
    // `mnuOptYueQi`: the instrument table dialog.
    void mnuOptYueQi();
    bool PlayWalkBusy() const { return PlayWalkBusy_; }

    QWidget* linePlayPos() const { return line_; }
    const midi::PlayFiles& playFiles() const { return files_; }

    // Replaceable for tests: the save dialog (empty: cancelled), the overwrite question, the
    // messages, the player, the records of the selection and how the play bar is run.
    std::function<QString(const QString& proposedName)> askSavePath;
    std::function<bool(const QString& path)> askOverwrite;
    std::function<void(const QString& text)> message;
    // The player; none when no General MIDI sound font is installed.
    std::function<std::unique_ptr<synth::MidiFilePlayer>()> makePlayer;
    std::function<std::vector<std::int64_t>()> selectedRecords;
    std::function<void(midi::frmplaybar& bar)> runPlayBar;
    std::function<void(midi::frmYueQi& dialog)> runInstruments;

    // PlayBarPage
    void showCursorLine(int x, int y1, int y2) override;
    void hideCursorLine() override;
    void scrollToTop(int y) override;
    void showPageImage(int page) override;
    void restorePage() override;

private:
    bool editorLetsGo();
    QString documentTitle(db::Database& db) const;
    void showPlayBar(std::vector<midi::PlayCursorRecord> cursor);
    void reportWriteFailure(const QString& path, const std::string& reason);

    frmmain& window_;
    const lang::LanguageService& lang_;
    layout::FontMeasurer measurer_;
    busy::BusyPanel* busy_ = nullptr;
    QWidget* line_ = nullptr;
    midi::PlayFiles files_;
    bool PlayWalkBusy_ = false;
};

// The MIDI keyboard's view of the window: the inline editor's visibility, the check box
// `midikeyfun` on the mouse-input window, note entry and the status texts.
class MidiKeyWindowHost : public midi::MidiKeyHost {
public:
    MidiKeyWindowHost(frmmain& window, widgets::owCheck* midikeyfun) : window_(window), midikeyfun_(midikeyfun) {}
    bool editorVisible() override;
    bool midikeyfun() override;
    editor::note_entry::NoteEntry& noteEntry() override;
    void statuchg() override;

private:
    frmmain& window_;
    widgets::owCheck* midikeyfun_;
};

// The check box `midikeyfun` and the keyboard over MIDI input device 0 (ALSA), unopened until
// start-up calls `midiInInit`.
midi::MidiKeyboard& addMidiKeyboard(frmmain& window, const lang::LanguageService& lang);

// Registers Export MIDI in the File menu, Play all, Play selection and Stop in the Play menu and
// the instrument table in the Options menu.
MidiCommands& addMidiCommands(frmmain& window, const lang::LanguageService& lang);

}  // namespace cantivo::shell
