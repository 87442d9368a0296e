/*
 * Holds the settings of a MIDI player control and either sounds notes live on a device or writes
 * the score into a MIDI file on a worker thread. The device is made by a replaceable factory in
 * init and closed in fini or the destructor, and deviceMutex_ guards it. playmusic and
 * MakeMIDIFile check the settings, stop any earlier worker, and copy the settings into a
 * WorkerContext that PlayScoreThread reads on a new thread. workerMutex_ and workerDoneChanged_
 * keep the worker's done state for waitForWorker. A thread-local owner pointer lets a call tell
 * that it runs on its own worker, so it can refuse a join or defer its own deletion.
 */
#include "control/tessitor_ctrl.h"
#include "control/midi_values.h"

#include "control/score_walker.h"
#include "platform/synth/fluid_synth_out.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace cantivo::control {

namespace {

// Settings outside these bounds are refused before anything is sent or written.
constexpr int kMinDiao = -kMiddleC;        // a rest sounds at diao + 60, which must be a pitch
// With kMiddleC at 60 the bounds are -60 and 67: diao 67 puts a rest at 127, and diao -60 puts it
// at 0.
constexpr int kMaxDiao = 127 - kMiddleC;
// Speed 4 gives 15,000,000, which fits the 24-bit limit of 16,777,215. Speed 3 would give
// 20,000,000, which does not. The largest speed, 60,000,000, gives 1.
constexpr int kMinSpeed = 4;               // 60,000,000 / speed must fit three bytes
constexpr int kMaxSpeed = 60000000;

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, so 8 passes, while 6 & 5 is 4, so 6 fails.
// Zero and negative values fail. MakeMIDIFile uses it on s2.
bool isPowerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

// The control whose worker runs on this thread, if any.
thread_local const CTessitorCtrl* workerOwner = nullptr;

} // namespace

// options are captured by value, so each call of the returned factory builds a new FluidSynthOut
// with audio required.
CTessitorCtrl::MidiOutFactory CTessitorCtrl::fluidSynthFactory(synth::FluidSynthOut::Options options)
{
    // A synthesizer that nobody hears is no device: init must fail as without one.
    options.requireAudio = true;
    return [options] { return std::make_unique<synth::FluidSynthOut>(options); };
}

CTessitorCtrl::MidiOutFactory CTessitorCtrl::defaultMidiOutFactory()
{
    return fluidSynthFactory({});
}

CTessitorCtrl::CTessitorCtrl() : CTessitorCtrl(defaultMidiOutFactory()) {}

CTessitorCtrl::CTessitorCtrl(MidiOutFactory factory) : factory_(std::move(factory)) {}

// The worker is stopped first so that it sends nothing to a device that is being closed. reset
// silences sounding notes before the close.
CTessitorCtrl::~CTessitorCtrl()
{
    stopWorker();
    std::lock_guard lock(deviceMutex_);
    if (device_) {
        device_->reset();
        device_->close();
    }
}

void CTessitorCtrl::setMessageHandler(MessageHandler handler)
{
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
}

void CTessitorCtrl::setMidiOutFactory(MidiOutFactory factory)
{
    factory_ = std::move(factory);
}

// The handler is copied under the lock and called outside it. A handler that calls
// setMessageHandler or the control therefore does not block on handlerMutex_.
void CTessitorCtrl::report(const ControlMessage& message)
{
    MessageHandler handler;
    {
        std::lock_guard lock(handlerMutex_);
        handler = handler_;
    }
    if (handler)
        handler(message);
    else
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
}

// The worker sends through this function. Messages are dropped without any error while no open
// device exists.
void CTessitorCtrl::sendToDevice(synth::ShortMessage message)
{
    std::lock_guard lock(deviceMutex_);
    if (device_ && device_->isOpen())
        device_->sendShortMessage(message);
}

// If the device is already open, init succeeds at once. A device is made only when none exists.
// After a failed open the device is dropped, so the next init asks the factory again. The warning
// is reported after the lock is released.
bool CTessitorCtrl::init()
{
    std::string error;
    {
        std::lock_guard lock(deviceMutex_);
        if (device_ && device_->isOpen())
            return true;
        if (!device_ && factory_)
            device_ = factory_();
        if (device_ && device_->open(error))
            return true;
        device_.reset();
    }
    report({kDeviceInitFailed, kMessageCaption, MessageKind::Warning});
    return false;
}

// The worker is joined before the device is closed, so it cannot send to a closed device. After
// fini the next init builds a new device.
bool CTessitorCtrl::fini()
{
    // The worker cannot wait for itself to end.
    if (onWorkerThread())
        return false;
    stopWorker();
    std::lock_guard lock(deviceMutex_);
    if (device_) {
        device_->reset();
        device_->close();
        device_.reset();
    }
    return true;
}

// The channel is ORed into the low bits of status: note-on with tract_ 2 becomes status | 2. Both
// data values must be data bytes. A missing device, or a send that fails, gives Fail.
Status CTessitorCtrl::sendLive(std::uint8_t status, int data1, int data2)
{
    if (!isLiveChannel(tract_) || !isDataByte(data1) || !isDataByte(data2))
        return Status::InvalidArg;
    const auto message = synth::packShortMessage(std::uint8_t(status | tract_), std::uint8_t(data1),
                                                 std::uint8_t(data2));
    std::lock_guard lock(deviceMutex_);
    if (!device_ || !device_->sendShortMessage(message))
        return Status::Fail;
    return Status::Ok;
}

Status CTessitorCtrl::playnote()
{
    return sendLive(synth::kNoteOn, note_, vol_);
}

Status CTessitorCtrl::stopnote()
{
    return sendLive(synth::kNoteOff, note_, vol_);
}

// The program number is q_, and the second data byte is 0.
Status CTessitorCtrl::setqu()
{
    return sendLive(synth::kProgramChange, q_, 0);
}

// The settings are checked before any worker is touched. On the worker thread the call gives Fail,
// because stopWorker would join the thread it runs on.
Status CTessitorCtrl::playmusic()
{
    if (btim_ <= 0 || !isLiveChannel(tract_) || !isDataByte(vol_) || !isDataByte(q_) || diao_ < kMinDiao
        || diao_ > kMaxDiao)
        return Status::InvalidArg;
    if (onWorkerThread())
        return Status::Fail;
    stopWorker();
    return startWorker(PlayMode::Live, nullptr);
}

// Passes play_ to the run state that the worker shares. It starts no worker and sends nothing.
Status CTessitorCtrl::startplay()
{
    run_.setRunFlag(play_);
    return Status::Ok;
}

// s1 must be in 1..255 and s2 a power of two. Invalid settings, or a file that cannot be opened,
// report an information message. The time signature, tempo and program change are written in that
// order before the worker appends the notes.
Status CTessitorCtrl::MakeMIDIFile()
{
    const bool valid = isFileChannel(tract_) && isDataByte(vol_) && isDataByte(q_) && diao_ >= kMinDiao
                       && diao_ <= kMaxDiao && s1_ >= 1 && s1_ <= 0xFF && isPowerOfTwo(s2_)
                       && speed_ >= kMinSpeed && speed_ <= kMaxSpeed;
    if (!valid) {
        report({kConversionFailed, kMessageCaption, MessageKind::Information});
        return Status::InvalidArg;
    }
    if (onWorkerThread())
        return Status::Fail;
    // The previous worker may still hold a file; it is cancelled before this one is opened.
    stopWorker();
    auto writer = std::make_unique<MidiFileWriter>();
    if (!writer->OpenMidiFile(filename_)) {
        report({kConversionFailed, kMessageCaption, MessageKind::Information});
        return Status::Fail;
    }
    writer->AppendTimeSignature(s1_, s2_);
    writer->AppendTempo(speed_);
    writer->AppendProgramChange(tract_, q_);
    return startWorker(PlayMode::File, std::move(writer));
}

void CTessitorCtrl::AboutBox()
{
    report({kAboutText, kAboutCaption, MessageKind::About});
}

// The worker gets a copy of the settings, so changing properties during playback does not change
// the walk. workerDone_ is cleared before the thread exists, so waitForWorker cannot see the
// previous worker's true.
Status CTessitorCtrl::startWorker(PlayMode mode, std::unique_ptr<MidiFileWriter> writer)
{
    auto context = std::make_unique<WorkerContext>();
    context->settings = {mdatastr_, btim_, diao_, q_, tract_, vol_, mode};
    context->run = &run_;
    context->send = [this](synth::ShortMessage m) { sendToDevice(m); };
    context->writer = std::move(writer);
    context->report = [this](const std::string& text) {
        report({text, kMessageCaption, MessageKind::Information});
    };
    {
        std::lock_guard lock(workerMutex_);
        workerDone_ = false;
    }
    run_.rearm();
    // The worker_ handle is set under the lock: a worker that is let go of detaches it itself.
    std::lock_guard lock(workerMutex_);
    try {
        // The worker takes workerMutex_ before it reads releaseOnWorkerEnd_. The thread is built
        // while the lock is held, so that step waits until worker_ is assigned. A worker asked to
        // release the control detaches its own handle, because the control and its joinable thread
        // are about to be destroyed.
        worker_ = std::thread([this, context = std::move(context)] {
            workerOwner = this;
            PlayScoreThread(*context);
            std::function<void()> release;
            {
                std::lock_guard done(workerMutex_);
                workerDone_ = true;
                release = std::move(releaseOnWorkerEnd_);
                if (release)
                    worker_.detach();
            }
            if (release) {
                release();   // the control is gone: nothing of it is touched after this
                return;
            }
            workerDoneChanged_.notify_all();
        });
    } catch (const std::system_error&) {
        workerDone_ = true;
        return Status::Fail;
    }
    return Status::Ok;
}

// Works only on the worker thread; elsewhere it gives false and the caller deletes the object
// directly. A no-op handler stops further messages, the run is cancelled and the device is closed.
// The stored release is picked up by the worker after PlayScoreThread returns.
bool CTessitorCtrl::releaseOnWorkerEnd(std::function<void()> release)
{
    if (!onWorkerThread())
        return false;
    setMessageHandler([](const ControlMessage&) {});
    run_.cancel();
    {
        std::lock_guard lock(deviceMutex_);
        if (device_) {
            device_->reset();
            device_->close();
            device_.reset();
        }
    }
    std::lock_guard lock(workerMutex_);
    releaseOnWorkerEnd_ = std::move(release);
    return true;
}

// rearm after the join keeps the cancel from reaching the next worker. With no joinable worker
// nothing is cancelled.
void CTessitorCtrl::stopWorker()
{
    if (!worker_.joinable())
        return;
    run_.cancel();
    worker_.join();
    run_.rearm();
}

bool CTessitorCtrl::onWorkerThread() const
{
    return workerOwner == this;
}

bool CTessitorCtrl::workerActive() const
{
    std::lock_guard lock(workerMutex_);
    return !workerDone_;
}

// The predicate form returns true at once if the worker is already done, and it ignores spurious
// wakeups.
bool CTessitorCtrl::waitForWorker(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(workerMutex_);
    return workerDoneChanged_.wait_for(lock, timeout, [this] { return workerDone_; });
}

// Fills the area white and draws the largest ellipse that fits, with semi-axes a and b. For a
// width of 5, a is 2. At x = 0, t is -1 and dy is 0, so only the point (0, b) is plotted. The row
// pass fills the steep ends that the column pass leaves open.
void CTessitorCtrl::OnDraw(std::uint32_t* pixels, int width, int height, int stride)
{
    if (!pixels || width <= 0 || height <= 0 || stride < width)
        return;
    constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    constexpr std::uint32_t kPen = 0xFF000000;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * stride + x] = kWhite;
    const double a = (width - 1) / 2.0, b = (height - 1) / 2.0;
    auto plot = [&](double x, double y) {
        const long px = std::lround(x), py = std::lround(y);
        if (px >= 0 && px < width && py >= 0 && py < height)
            pixels[std::size_t(py) * stride + std::size_t(px)] = kPen;
    };
    // Column by column and row by row, so that steep and flat stretches both stay closed.
    for (int x = 0; x < width; ++x) {
        const double t = a > 0 ? (x - a) / a : 0;
        const double dy = b * std::sqrt(std::max(0.0, 1 - t * t));
        plot(x, b - dy);
        plot(x, b + dy);
    }
    for (int y = 0; y < height; ++y) {
        const double t = b > 0 ? (y - b) / b : 0;
        const double dx = a * std::sqrt(std::max(0.0, 1 - t * t));
        plot(a - dx, y);
        plot(a + dx, y);
    }
}

Status CTessitorCtrl::getProperty(const DispatchEntry& entry, Variant* result) const
{
    if (!result)
        return Status::InvalidArg;
    switch (entry.id) {
    case dispid::tract: *result = Variant::i2(tract_); break;
    case dispid::note: *result = Variant::i2(note_); break;
    case dispid::vol: *result = Variant::i2(vol_); break;
    case dispid::mdatastr: *result = Variant::string(mdatastr_); break;
    case dispid::btim: *result = Variant::i4(btim_); break;
    case dispid::q: *result = Variant::i2(q_); break;
    case dispid::play: *result = Variant::i2(play_); break;
    case dispid::diao: *result = Variant::i2(diao_); break;
    case dispid::s1: *result = Variant::i2(s1_); break;
    case dispid::s2: *result = Variant::i2(s2_); break;
    case dispid::filename: *result = Variant::string(filename_); break;
    case dispid::speed: *result = Variant::i4(speed_); break;
    default: return Status::MemberNotFound;
    }
    return Status::Ok;
}

// String properties need a String value. Numeric properties accept I2, I4 or Bool. I2 properties
// are range-checked: an I4 of 40000 written to tract gives Overflow. btim and speed take the full
// 32-bit value.
Status CTessitorCtrl::putProperty(const DispatchEntry& entry, const Variant& value)
{
    if (entry.type == ValueType::String) {
        if (value.type != ValueType::String)
            return Status::TypeMismatch;
        if (entry.id == dispid::mdatastr)
            setMdatastr(value.text);
        else
            setFilename(value.text);
        return Status::Ok;
    }
    if (value.type != ValueType::I2 && value.type != ValueType::I4 && value.type != ValueType::Bool)
        return Status::TypeMismatch;
    const std::int32_t v = value.number;
    if (entry.type == ValueType::I2
        && (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()))
        return Status::Overflow;
    const auto s = std::int16_t(v);
    switch (entry.id) {
    case dispid::tract: setTract(s); break;
    case dispid::note: setNote(s); break;
    case dispid::vol: setVol(s); break;
    case dispid::btim: setBtim(v); break;
    case dispid::q: setQ(s); break;
    case dispid::play: setPlay(s); break;
    case dispid::diao: setDiao(s); break;
    case dispid::s1: setS1(s); break;
    case dispid::s2: setS2(s); break;
    case dispid::speed: setSpeed(v); break;
    default: return Status::MemberNotFound;
    }
    return Status::Ok;
}

// init and fini hand back their result as a Bool. The other methods leave result Empty and give
// the method's own status.
Status CTessitorCtrl::callMethod(const DispatchEntry& entry, Variant* result)
{
    Variant value;
    Status status = Status::Ok;
    switch (entry.id) {
    case dispid::init: value = Variant::boolean(init()); break;
    case dispid::fini: value = Variant::boolean(fini()); break;
    case dispid::playnote: status = playnote(); break;
    case dispid::stopnote: status = stopnote(); break;
    case dispid::playmusic: status = playmusic(); break;
    case dispid::startplay: status = startplay(); break;
    case dispid::setqu: status = setqu(); break;
    case dispid::MakeMIDIFile: status = MakeMIDIFile(); break;
    case dispid::AboutBox: AboutBox(); break;
    default: return Status::MemberNotFound;
    }
    if (result)
        *result = std::move(value);
    return status;
}

// A method may be called with either the method flag or the get flag, but never with arguments.
// When both the put and get flags are set, put is tried first and needs exactly one argument.
Status CTessitorCtrl::invoke(std::int32_t id, unsigned flags, std::span<const Variant> args, Variant* result)
{
    const DispatchEntry* entry = findMember(id);
    if (!entry)
        return Status::MemberNotFound;
    if (entry->kind == MemberKind::Method) {
        if (!(flags & (kDispatchMethod | kDispatchPropertyGet)))
            return Status::MemberNotFound;
        if (!args.empty())
            return Status::BadParamCount;
        return callMethod(*entry, result);
    }
    if (flags & kDispatchPropertyPut) {
        if (args.size() != 1)
            return Status::BadParamCount;
        return putProperty(*entry, args[0]);
    }
    if (flags & kDispatchPropertyGet) {
        if (!args.empty())
            return Status::BadParamCount;
        return getProperty(*entry, result);
    }
    return Status::MemberNotFound;
}

} // namespace cantivo::control
