#pragma once

#include <cstdint>
#include <string>

namespace cantivo::synth {

// A packed short message: status | data1 << 8 | data2 << 16.
using ShortMessage = std::uint32_t;

// Status bytes of the channel messages the program sends; the low nibble is the channel.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kProgramChange = 0xC0;

constexpr ShortMessage packShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    return ShortMessage(status) | ShortMessage(data1) << 8 | ShortMessage(data2) << 16;
}

// A MIDI output that takes short messages, opened once and closed at the end.
// Implementations must accept sendShortMessage from several threads at once.
class MidiOut {
public:
    virtual ~MidiOut() = default;

    // Returns false and fills error when the output cannot be opened.
    virtual bool open(std::string& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // All notes off and controllers back to their defaults.
    virtual void reset() = 0;
    // False when the output is closed or the message is not a channel message.
    virtual bool sendShortMessage(ShortMessage message) = 0;
};

} // namespace cantivo::synth
