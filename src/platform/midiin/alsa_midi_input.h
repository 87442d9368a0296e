#pragma once

#include "platform/midiin/midi_input.h"

#include <thread>

struct _snd_seq;

namespace cantivo::midiin {

// MIDI input through the ALSA sequencer: a client "Cantivo" with one writable port, connected
// from the port named in CANTIVO_MIDI_IN ("client:port" or a client name), else from the first
// readable port that is not System, Midi Through or ours. A poll() reader thread hands note
// messages to the callback and is stopped through an eventfd.
class AlsaMidiInput : public MidiInput {
public:
    AlsaMidiInput() = default;
    ~AlsaMidiInput() override { close(); }
    AlsaMidiInput(const AlsaMidiInput&) = delete;
    AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

    bool open(Callback callback, std::string& error) override;
    void close() override;
    bool isOpen() const override { return seq_ != nullptr; }

    // The sequencer address of our port, "client:port"; empty when closed.
    std::string portAddress() const;

private:
    void readLoop();

    _snd_seq* seq_ = nullptr;
    int port_ = -1;
    int stopFd_ = -1;
    Callback callback_;
    std::thread reader_;
};

} // namespace cantivo::midiin
