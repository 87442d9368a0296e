#pragma once

#include "platform/synth/midi_out.h"

#include <functional>
#include <string>

namespace cantivo::midiin {

// MIDI input device 0: short messages (status | data1 << 8 | data2 << 16) to a callback that runs
// on the input's own thread.
class MidiInput {
public:
    using Callback = std::function<void(synth::ShortMessage)>;

    virtual ~MidiInput() = default;
    // False with a reason when there is no device to read from.
    virtual bool open(Callback callback, std::string& error) = 0;
    // Stops and joins the reader first, so nothing arrives after it; safe unopened or twice.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace cantivo::midiin
