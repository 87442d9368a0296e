#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/smf/var_len.h"
#include "platform/emf/emf_file.h"

namespace cantivo::control {

constexpr int kTicksPerQuarter = 384;
constexpr int kTicksPer32nd = kTicksPerQuarter / 8;
// The largest value a variable-length quantity of four bytes holds.
constexpr std::uint32_t kMaxVarLen = smf::kMaxVarLen;

// Appends value as a standard variable-length quantity; false (nothing appended) when it needs
// more than four bytes.
bool PackVarLen(std::uint32_t value, std::vector<std::uint8_t>& out);

// Writes the control's one-track MIDI file (format 1, division 384). The track is built in
// memory and written by WriteTrackChunk. The file goes to a temporary file beside the target,
// which replaces it only when it is complete: a failed or cancelled export leaves the user's
// earlier file as it was.
class MidiFileWriter {
public:
    MidiFileWriter() = default;
    ~MidiFileWriter();
    MidiFileWriter(const MidiFileWriter&) = delete;
    MidiFileWriter& operator=(const MidiFileWriter&) = delete;

    // Opens a temporary file beside path and writes the header chunk; false when it cannot.
    bool OpenMidiFile(const std::string& path);
    // s2 must be a power of two; numbers outside a data byte are refused.
    bool AppendTimeSignature(int s1, int s2);
    // speed in quarters per minute; refused when the tempo does not fit three bytes.
    bool AppendTempo(int speed);
    // tract counts channels from 1.
    bool AppendProgramChange(int tract, int program);
    bool AppendNote(int tract, int pitch, int velocity, std::uint32_t lengthTicks);
    void AppendEndOfTrack();
    bool WriteTrackChunk();
    // Puts the complete file in place of path; false (path untouched) when any write, the
    // close or the rename failed.
    bool CloseMidiFile();
    // Drops a file that was not completed; path is not touched.
    void Discard();

    const std::vector<std::uint8_t>& track() const { return track_; }
    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return path_; }

private:
    bool write(const void* data, std::size_t size);

    platform::emf::AtomicFile file_;
    std::vector<std::uint8_t> bytes_;
    std::string path_;
    std::vector<std::uint8_t> track_;
    bool failed_ = false;
};

} // namespace cantivo::control
