/*
 * Runs one worker for a control. It raises its own priority, normalises the score, sends a program
 * change and waits on the RunControl for the start. It then feeds the score through a ScoreWalker
 * whose callback either plays each note live, sleeping until its deadline, or appends it to a
 * MidiFileWriter. A cleared run flag or a cancel ends the walk at the next character or note.
 */
#include "control/play_score_thread.h"
#include "control/midi_values.h"

#include "control/score_normaliser.h"
#include "control/score_walker.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <limits>

namespace cantivo::control {

namespace {

// Offset of a length from the start of the score, as a clock duration; clamped far in the future.
RunControl::Clock::duration offsetOf(Parts parts, std::int32_t btim)
{
    // Parts scale to time at btim milliseconds per 32nd; e.g. with btim 125, a length of
    // kPartsPer32nd parts is 125000 microseconds. 128-bit arithmetic keeps the product from
    // overflowing.
    const __int128 micros = __int128(parts) * btim * 1000 / kPartsPer32nd;
    constexpr __int128 kMaxMicros = __int128(1) << 50;   // about 35 years
    return std::chrono::microseconds(std::int64_t(micros > kMaxMicros ? kMaxMicros : micros));
}

int playLive(WorkerContext& context, const std::string& score)
{
    const WorkerSettings& s = context.settings;
    // Deadlines are taken from this start and the running total, not from each wake-up, so late
    // wake-ups do not add up over the score.
    const auto start = RunControl::Clock::now();
    Parts elapsed = 0;
    ScoreWalker walker(s.diao, s.vol, [&](const NoteEvent& note) {
        elapsed += note.length;
        const bool audible = isDataByte(note.pitch);
        if (audible)
            context.send(synth::packShortMessage(std::uint8_t(synth::kNoteOn | s.tract), std::uint8_t(note.pitch),
                                                 std::uint8_t(note.velocity)));
        const bool slept = context.run->sleepUntil(start + offsetOf(elapsed, s.btim));
        if (audible)
            context.send(synth::packShortMessage(std::uint8_t(synth::kNoteOff | s.tract), std::uint8_t(note.pitch),
                                                 std::uint8_t(note.velocity)));
        return slept;
    });
    walker.walk(score, [&] { return context.run->running(); });
    return 1;
}

int convert(WorkerContext& context, const std::string& score)
{
    const WorkerSettings& s = context.settings;
    MidiFileWriter& writer = *context.writer;
    // Ticks are taken from the running total so that tuplet remainders carry to the next note.
    Parts elapsed = 0;
    bool refused = false;
    ScoreWalker walker(s.diao, s.vol, [&](const NoteEvent& note) {
        const Parts startTick = elapsed * kTicksPer32nd / kPartsPer32nd;
        elapsed += note.length;
        const Parts ticks = elapsed * kTicksPer32nd / kPartsPer32nd - startTick;
        // A note shorter than one tick gets 0 ticks and is skipped, yet its parts stay in elapsed.
        if (ticks <= 0)
            return true;
        const bool audible = isDataByte(note.pitch);
        // A pitch outside the MIDI range keeps its time as a rest.
        const int pitch = audible ? note.pitch : s.diao + kMiddleC;
        const int velocity = audible ? note.velocity : 0;
        // A refused note stops the walk and fails the export, rather than leaving a gap in the
        // track.
        if (ticks > Parts(kMaxVarLen) || !writer.AppendNote(s.tract, pitch, velocity, std::uint32_t(ticks))) {
            refused = true;
            return false;
        }
        return true;
    });
    const bool completed = walker.walk(score, [&] { return context.run->running(); });

    // A cancel drops the partial file without a message; only a walk that was not cancelled
    // reports success or failure.
    if (context.run->cancelled()) {
        writer.Discard();
        return 1;
    }
    if (completed && !refused) {
        writer.AppendEndOfTrack();
        const bool written = writer.WriteTrackChunk();
        const bool closed = writer.CloseMidiFile();
        if (written && closed) {
            context.report(kConversionDone);
            return 1;
        }
    }
    writer.Discard();
    context.report(kConversionFailed);
    return 1;
}

} // namespace

bool raiseThreadPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // SCHED_FIFO usually needs privileges. When it is refused, the loop tries nice values from -20
    // upward and keeps the first one the resource limits accept.
    if (param.sched_priority >= 0 && pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
        return true;
    // Without real-time rights, take the lowest nice value the limits allow for this thread.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = -20; nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, tid, nice) == 0)
            return true;
    return false;
}

int PlayScoreThread(WorkerContext& context)
{
    raiseThreadPriority();
    const WorkerSettings& s = context.settings;
    const std::string score = normaliseScore(s.score);

    if (isLiveChannel(s.tract) && isDataByte(s.q))
        context.send(synth::packShortMessage(std::uint8_t(synth::kProgramChange | s.tract), std::uint8_t(s.q), 0));

    // A cancel before the start drops any opened file, so the target path stays untouched.
    if (!context.run->waitForStart()) {
        if (context.writer)
            context.writer->Discard();
        return 1;
    }
    if (s.mode == PlayMode::File && context.writer)
        return convert(context, score);
    return playLive(context, score);
}

} // namespace cantivo::control
