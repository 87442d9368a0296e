/*
 * Bridges a MIDI input device to note entry. The input's callback runs on the input's own thread
 * and only emits messageArrived. A queued connection delivers each message to MidiInHandle on this
 * object's thread. That handler asks MidiInProc what the message means and applies the answer to
 * the host's note entry. open_ is the gate shared by all three steps: midiInInit sets it,
 * midiInfini clears it, and every queued message is checked against it.
 */
#include "midi/keyboard/midi_keyboard.h"

#include <cstdio>

#include "editor/note_entry/note_entry.h"

namespace cantivo::midi {

MidiKeyboard::MidiKeyboard(std::unique_ptr<midiin::MidiInput> input, std::unique_ptr<MidiKeyHost> host,
                           QObject* parent)
    : QObject(parent), input_(std::move(input)), host_(std::move(host)) {
    // Queued, so MidiInHandle runs on this object's thread even though the signal is emitted from
    // the input's thread.
    connect(this, &MidiKeyboard::messageArrived, this, &MidiKeyboard::MidiInHandle, Qt::QueuedConnection);
}

// The input is closed before the members go, since the callback given to open captures this.
MidiKeyboard::~MidiKeyboard() { midiInfini(); }

bool MidiKeyboard::midiInInit() {
    // A second call keeps the open input instead of opening it again.
    if (open_) return true;
    std::string error;
    open_ = input_->open([this](synth::ShortMessage m) { emit messageArrived(m); }, error);
    if (!open_) std::fprintf(stderr, "cantivo: no MIDI keyboard input: %s\n", error.c_str());
    return open_;
}

void MidiKeyboard::midiInfini() {
    input_->close();
    open_ = false;
}

void MidiKeyboard::MidiInHandle(quint32 message) {
    // Messages still queued when the input was closed are dropped.
    if (!open_) return;
    editor::note_entry::NoteEntry& entry = host_->noteEntry();
    const MidiKeyAction action =
        MidiInProc(message, host_->editorVisible(), host_->midikeyfun(), entry.state().noteLength);
    switch (action.kind) {
        case MidiKeyAction::Kind::kNone: break;
        case MidiKeyAction::Kind::kSetLength:
            entry.setNoteLength(action.length);
            // Called after the length is set, so the status texts show the new length.
            host_->statuchg();
            break;
        case MidiKeyAction::Kind::kType: {
            // Unused slots stay -1 and characters past the fifth are dropped; two characters a, b
            // give {a, b, -1, -1, -1}.
            int c[5] = {-1, -1, -1, -1, -1};
            for (std::size_t k = 0; k < action.chars.size() && k < 5; ++k) c[k] = action.chars[k];
            entry.MyKeyPress(c[0], c[1], c[2], c[3], c[4]);
            break;
        }
        case MidiKeyAction::Kind::kNote: entry.Keys(action.note); break;
    }
}

}  // namespace cantivo::midi
