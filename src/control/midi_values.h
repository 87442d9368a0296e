#pragma once

namespace cantivo::control {

// A MIDI data byte: a pitch, velocity, volume or program number.
inline bool isDataByte(int value)
{
    return value >= 0 && value <= 0x7F;
}

// A channel as the player sends it, 0 to 15.
inline bool isLiveChannel(int tract)
{
    return tract >= 0 && tract <= 15;
}

// A track of the MIDI file writer, 1 to 16.
inline bool isFileChannel(int tract)
{
    return tract >= 1 && tract <= 16;
}

} // namespace cantivo::control
