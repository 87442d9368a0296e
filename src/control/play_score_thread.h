#pragma once

#include "control/midi_file_writer.h"
#include "control/run_control.h"
#include "platform/synth/midi_out.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cantivo::control {

enum class PlayMode { Live = 1, File = 2 };

// What a worker copies from the control's properties when it starts.
struct WorkerSettings {
    std::string score;
    std::int32_t btim = 0;   // milliseconds per 32nd note (live only)
    int diao = 0;
    int q = 0;
    int tract = 0;           // channel 0..15 live, 1..16 in a file
    int vol = 0;
    PlayMode mode = PlayMode::Live;
};

struct WorkerContext {
    WorkerSettings settings;
    RunControl* run = nullptr;
    std::function<void(synth::ShortMessage)> send;   // the live MIDI output
    std::unique_ptr<MidiFileWriter> writer;          // file mode: opened, header and settings appended
    std::function<void(const std::string&)> report;  // a message box captioned "CV"
};

inline constexpr const char* kConversionDone = "转换成功!";
inline constexpr const char* kConversionFailed = "转换失败!";

// Gives the calling thread the highest scheduling priority the system allows; false when it
// could not be raised at all.
bool raiseThreadPriority();

// Worker body: waits for the run flag, then plays or converts the score. Returns 1.
int PlayScoreThread(WorkerContext& context);

} // namespace cantivo::control
