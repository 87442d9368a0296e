#pragma once

#include "control/dispatch_map.h"
#include "control/midi_file_writer.h"
#include "control/play_score_thread.h"
#include "control/run_control.h"
#include "platform/synth/fluid_synth_out.h"
#include "platform/synth/midi_out.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace cantivo::control {

enum class Status {
    Ok,
    InvalidArg,      // a setting out of its range
    Fail,            // the device or the file could not be used
    UnknownName,
    MemberNotFound,
    TypeMismatch,
    Overflow,
    BadParamCount,
};

enum class MessageKind { Information, Warning, About };

struct ControlMessage {
    std::string text;
    std::string caption;
    MessageKind kind = MessageKind::Information;
};

inline constexpr const char* kMessageCaption = "CV";
inline constexpr const char* kDeviceInitFailed = "MIDI设备初始化失败!";
inline constexpr const char* kAboutCaption = "About Tessitor Control";
inline constexpr const char* kAboutText = "Tessitor Control, Version 1.0";

// The player control: properties, methods and the worker that plays or converts a score.
// Each instance owns its settings, its output and at most one worker.
class CTessitorCtrl {
public:
    using MidiOutFactory = std::function<std::unique_ptr<synth::MidiOut>()>;
    // May be called on the worker thread.
    using MessageHandler = std::function<void(const ControlMessage&)>;

    // The output is made by factory on the first init; the default is FluidSynth.
    static MidiOutFactory defaultMidiOutFactory();
    // FluidSynth with these options; it opens only with an audio driver that plays it.
    static MidiOutFactory fluidSynthFactory(synth::FluidSynthOut::Options options);
    CTessitorCtrl();
    explicit CTessitorCtrl(MidiOutFactory factory);
    ~CTessitorCtrl();
    CTessitorCtrl(const CTessitorCtrl&) = delete;
    CTessitorCtrl& operator=(const CTessitorCtrl&) = delete;

    void setMessageHandler(MessageHandler handler);
    // Takes effect at the next init after a fini.
    void setMidiOutFactory(MidiOutFactory factory);

    // Properties.
    std::int16_t tract() const { return tract_; }
    void setTract(std::int16_t v) { tract_ = v; modified_ = true; }
    std::int16_t note() const { return note_; }
    void setNote(std::int16_t v) { note_ = v; modified_ = true; }
    std::int16_t vol() const { return vol_; }
    void setVol(std::int16_t v) { vol_ = v; modified_ = true; }
    const std::string& mdatastr() const { return mdatastr_; }
    void setMdatastr(std::string v) { mdatastr_ = std::move(v); modified_ = true; }
    std::int32_t btim() const { return btim_; }
    void setBtim(std::int32_t v) { btim_ = v; modified_ = true; }
    std::int16_t q() const { return q_; }
    void setQ(std::int16_t v) { q_ = v; modified_ = true; }
    std::int16_t play() const { return play_; }
    void setPlay(std::int16_t v) { play_ = v; modified_ = true; }
    std::int16_t diao() const { return diao_; }
    void setDiao(std::int16_t v) { diao_ = v; modified_ = true; }
    std::int16_t s1() const { return s1_; }
    void setS1(std::int16_t v) { s1_ = v; modified_ = true; }
    std::int16_t s2() const { return s2_; }
    void setS2(std::int16_t v) { s2_ = v; modified_ = true; }
    const std::string& filename() const { return filename_; }
    void setFilename(std::string v) { filename_ = std::move(v); modified_ = true; }
    std::int32_t speed() const { return speed_; }
    void setSpeed(std::int32_t v) { speed_ = v; modified_ = true; }
    bool isModified() const { return modified_; }

    // Methods.
    bool init();
    bool fini();
    Status playnote();
    Status stopnote();
    Status setqu();
    Status playmusic();
    Status startplay();
    Status MakeMIDIFile();
    void AboutBox();

    // Paints the control: white, with an ellipse inscribed. pixels are 0xAARRGGBB rows of
    // stride pixels each.
    static void OnDraw(std::uint32_t* pixels, int width, int height, int stride);

    // Late binding.
    Status invoke(std::int32_t id, unsigned flags, std::span<const Variant> args, Variant* result);

    bool workerActive() const;
    // The worker is waiting for `play` to be 1.
    bool workerWaitingToStart() const { return run_.waitingForStart(); }
    // Waits until no worker runs; false on time-out.
    bool waitForWorker(std::chrono::milliseconds timeout);
    // Lets go of the control from inside its own worker (a message handler that destroys it,
    // which cannot join the thread it runs on): the worker is cancelled, the handler and the
    // output are never called again, and `release` runs on the worker once it has ended, in
    // place of a join. False, with nothing done, on any other thread.
    bool releaseOnWorkerEnd(std::function<void()> release);

private:
    Status sendLive(std::uint8_t status, int data1, int data2);
    Status startWorker(PlayMode mode, std::unique_ptr<MidiFileWriter> writer);
    void stopWorker();
    // True inside this control's worker, e.g. in a message handler it calls.
    bool onWorkerThread() const;
    void report(const ControlMessage& message);
    void sendToDevice(synth::ShortMessage message);
    Status getProperty(const DispatchEntry& entry, Variant* result) const;
    Status putProperty(const DispatchEntry& entry, const Variant& value);
    Status callMethod(const DispatchEntry& entry, Variant* result);

    std::int16_t tract_ = 0;
    std::int16_t note_ = 60;
    std::int16_t vol_ = 100;
    std::string mdatastr_;
    std::int32_t btim_ = 60;
    std::int16_t q_ = 0;
    std::int16_t play_ = 0;
    std::int16_t diao_ = 0;
    std::int16_t s1_ = 4;
    std::int16_t s2_ = 4;
    std::string filename_;
    std::int32_t speed_ = 120;
    bool modified_ = false;

    MidiOutFactory factory_;
    std::mutex deviceMutex_;
    std::unique_ptr<synth::MidiOut> device_;

    std::mutex handlerMutex_;
    MessageHandler handler_;

    RunControl run_;
    std::thread worker_;
    mutable std::mutex workerMutex_;
    std::condition_variable workerDoneChanged_;
    bool workerDone_ = true;
    std::function<void()> releaseOnWorkerEnd_;   // under workerMutex_
};

} // namespace cantivo::control
