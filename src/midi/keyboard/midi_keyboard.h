#pragma once

#include <QObject>

#include <memory>

#include "midi/keyboard/midi_in_proc.h"
#include "platform/midiin/midi_input.h"

namespace cantivo::editor::note_entry {
class NoteEntry;
}

namespace cantivo::midi {

// What the keyboard reads and drives on the UI thread.
class MidiKeyHost {
public:
    virtual ~MidiKeyHost() = default;
    virtual bool editorVisible() = 0;
    virtual bool midikeyfun() = 0;
    virtual editor::note_entry::NoteEntry& noteEntry() = 0;
    // The status texts again after a change of note length.
    virtual void statuchg() = 0;
};

// MIDI input device 0 typing into the inline editor. The input's thread only emits a signal;
// `MidiInProc` and note entry run on the UI thread, where this object lives.
class MidiKeyboard : public QObject {
    Q_OBJECT
public:
    MidiKeyboard(std::unique_ptr<midiin::MidiInput> input, std::unique_ptr<MidiKeyHost> host, QObject* parent = nullptr);
    ~MidiKeyboard() override;

    // `midiInInit`: opens and starts device 0; a failure leaves the program without keyboard input
    // and only writes its reason to stderr.
    bool midiInInit();
    // `midiInfini`: stops and closes; safe unopened or twice; nothing is typed after it.
    void midiInfini();
    bool isOpen() const { return open_; }
    midiin::MidiInput& input() { return *input_; }

    // Runs one message as the UI thread does.
    void MidiInHandle(quint32 message);

signals:
    void messageArrived(quint32 message);

private:
    std::unique_ptr<midiin::MidiInput> input_;
    std::unique_ptr<MidiKeyHost> host_;
    bool open_ = false;
};

}  // namespace cantivo::midi
