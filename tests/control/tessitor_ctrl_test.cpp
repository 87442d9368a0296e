/*
 * Drives CTessitorCtrl directly with a RecordingMidiOut in place of a MIDI device and a MessageLog
 * for the dialogs it would show. Live calls such as playnote send one short message at once.
 * playmusic and MakeMIDIFile start a worker thread that sends the program change, then waits until
 * play is set and startplay called, and then plays the score in real time or writes a MIDI file.
 * Tests wait on the worker with waitForWorker and probe it with workerActive and
 * workerWaitingToStart.
 */
#include "control/tessitor_ctrl.h"

#include "control_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace cantivo::control {
namespace {

using namespace std::chrono_literals;
using synth::RecordingMidiOut;
using synth::ShortMessage;
using testing::containsBytes;
using testing::MessageLog;
using testing::readBytes;
using testing::recorderFactory;
using testing::TempDir;
using testing::waitUntil;
using Bytes = std::vector<std::uint8_t>;

// Members are destroyed in reverse order, so ctrl goes first and a worker stopping in its
// destructor still finds the recorder and log alive.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctrl = std::make_unique<CTessitorCtrl>(recorderFactory(recorder));
        ctrl->setMessageHandler(log.handler());
    }

    // Program change, then note-on / note-off pairs, as the worker sends them live.
    std::vector<ShortMessage> messages() const { return recorder->messages(); }

    // Shared with the control's output factory, so the test can read what the control sent.
    std::shared_ptr<RecordingMidiOut> recorder = std::make_shared<RecordingMidiOut>();
    MessageLog log;
    std::unique_ptr<CTessitorCtrl> ctrl;
};

TEST_F(ControlTest, ShortMessagesPackChannelAndData)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setTract(0);
    ctrl->setNote(60);
    ctrl->setVol(100);
    EXPECT_EQ(ctrl->playnote(), Status::Ok);
    EXPECT_EQ(ctrl->stopnote(), Status::Ok);
    ctrl->setTract(9);
    ctrl->setQ(5);
    EXPECT_EQ(ctrl->setqu(), Status::Ok);
    // Note-on then note-off of 60 at velocity 100 on channel 0, then 0x05C9, a program change to 5
    // on channel 9.
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x643C90, 0x643C80, 0x05C9}));
}

TEST_F(ControlTest, ShortMessagesOutOfRangeAreNotSent)
{
    ASSERT_TRUE(ctrl->init());
    const struct {
        int tract, note, vol;
    } cases[] = {{16, 60, 100}, {-1, 60, 100}, {0, 128, 100}, {0, -1, 100}, {0, 60, 128}, {0, 60, -5}};
    for (const auto& c : cases) {
        ctrl->setTract(std::int16_t(c.tract));
        ctrl->setNote(std::int16_t(c.note));
        ctrl->setVol(std::int16_t(c.vol));
        EXPECT_EQ(ctrl->playnote(), Status::InvalidArg) << c.tract << " " << c.note << " " << c.vol;
    }
    ctrl->setTract(0);
    ctrl->setQ(200);
    // q 200 is beyond the 0 to 127 program range, so setqu sends nothing either.
    EXPECT_EQ(ctrl->setqu(), Status::InvalidArg);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ControlTest, MessagesWithoutInitFailSilently)
{
    // Without init there is no open output. The call fails and, unlike a failed init, shows no
    // message.
    EXPECT_EQ(ctrl->playnote(), Status::Fail);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST(Control, FailedInitShowsTheDeviceWarning)
{
    // Constructed with true, which makes init fail here.
    auto recorder = std::make_shared<RecordingMidiOut>(true);
    CTessitorCtrl ctrl(testing::recorderFactory(recorder));
    MessageLog log;
    ctrl.setMessageHandler(log.handler());
    EXPECT_FALSE(ctrl.init());
    const auto shown = log.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "MIDI设备初始化失败!");
    EXPECT_EQ(shown[0].caption, "CV");
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
}

TEST(Control, FluidSynthWithoutAnAudioDeviceIsAFailedInit)
{
    TempDir dir("tessitor_audio");
    const struct {
        const char* what;
        std::vector<std::string> drivers;
        bool opens;
    } cases[] = {
        {"no driver that exists", {"no-such-driver"}, false},
        {"a driver that plays into a file", {"file"}, true},
    };
    for (const auto& c : cases) {
        synth::FluidSynthOut::Options options;
        // A driver name that does not exist fails the init and shows one message. The file driver
        // opens because it writes the sound into audioFile instead of a device.
        options.audioDrivers = c.drivers;
        options.audioFile = dir.file("out.raw");
        CTessitorCtrl ctrl(CTessitorCtrl::fluidSynthFactory(options));
        MessageLog log;
        ctrl.setMessageHandler(log.handler());
        EXPECT_EQ(ctrl.init(), c.opens) << c.what;
        EXPECT_EQ(log.messages().size(), c.opens ? 0u : 1u) << c.what;
        ctrl.fini();
    }
}

TEST_F(ControlTest, FiniResetsAndClosesTheOutput)
{
    ASSERT_TRUE(ctrl->init());
    EXPECT_TRUE(ctrl->fini());
    using Kind = RecordingMidiOut::Event::Kind;
    const auto events = recorder->events();
    // Three output events, with a reset and then a close last, so fini silences the output before
    // letting it go.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::Reset);
    EXPECT_EQ(events[2].kind, Kind::Close);
    // After fini the output is closed, so playnote fails just as it does before init.
    EXPECT_EQ(ctrl->playnote(), Status::Fail);
}

TEST_F(ControlTest, PlaymusicWaitsForTheRunFlagThenPlaysInOrder)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setTract(2);
    ctrl->setQ(7);
    ctrl->setVol(90);
    // btim 5 makes a thirty-second last 5 ms, so a quarter (8 thirty-seconds) lasts 40 ms.
    ctrl->setBtim(5);   // a quarter lasts 40 ms
    ctrl->setMdatastr("1 z2;0 Q3V3");
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(recorder->waitForMessages(1, std::chrono::milliseconds(kHangGuardMs)));
    // Before the run flag is set, the worker has sent the program change 0x07C2 (program 7,
    // channel 2) and nothing more.
    ASSERT_TRUE(waitUntil([&] { return ctrl->workerWaitingToStart(); }, std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_EQ(messages(), std::vector<ShortMessage>{0x07C2});   // only the program change
    EXPECT_TRUE(ctrl->workerActive());

    const auto started = std::chrono::steady_clock::now();
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Velocity 90 (0x5A) on channel 2 for notes 60 and 62. The rest sends velocity 0 on 60, which
    // is diao + 60. Q3V3 ties into a single note 64 (0x40) of 16 thirty-seconds.
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x07C2, 0x5A3C92, 0x5A3C82, 0x5A3E92, 0x5A3E82,
                                                     0x003C92, 0x003C82, 0x5A4092, 0x5A4082}));
    // 8 + 6 + 8 + 16 thirty-seconds of 5 ms.
    EXPECT_GE(elapsed, 190ms);

    // The note-off of a note follows its note-on by about the note's length.
    const auto events = recorder->events();
    std::vector<std::chrono::steady_clock::time_point> at;
    for (const auto& e : events)
        if (e.kind == RecordingMidiOut::Event::Kind::Message)
            at.push_back(e.at);
    // at[0] is the program change. The first note lasts 8 × 5 = 40 ms and the tied note 16 × 5 =
    // 80 ms, each checked with some slack.
    EXPECT_GE(at[2] - at[1], 30ms);
    EXPECT_GE(at[8] - at[7], 60ms);
}

TEST_F(ControlTest, StartplayZeroStopsAfterTheSoundingNote)
{
    ASSERT_TRUE(ctrl->init());
    // Play is set before playmusic here, so the worker starts the score without waiting.
    ctrl->setBtim(250);   // a quarter lasts 2 s: the stop comes while the first note sounds
    ctrl->setMdatastr("1111");
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(recorder->waitForMessages(2, std::chrono::milliseconds(kHangGuardMs)));   // program change and the first note-on
    ctrl->setPlay(0);
    ctrl->startplay();
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    // Only the sounding note is completed with its note-off; the remaining three notes are never
    // sent.
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x00C0, 0x643C90, 0x643C80}));
}

TEST_F(ControlTest, DestructionWhileWaitingDoesNotHang)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setMdatastr("1");
    // No run flag is set, so the worker is still waiting when reset destroys the control.
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(recorder->waitForMessages(1, std::chrono::milliseconds(kHangGuardMs)));
    const auto start = std::chrono::steady_clock::now();
    ctrl.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHangGuardMs));
}

TEST_F(ControlTest, FiniDuringALongNoteEndsItAtOnce)
{
    ASSERT_TRUE(ctrl->init());
    // With btim 1000000 a thirty-second lasts 1000 s.
    ctrl->setBtim(1000000);   // over two hours for a quarter
    ctrl->setMdatastr("5");
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(recorder->waitForMessages(2, std::chrono::milliseconds(kHangGuardMs)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ctrl->fini());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHangGuardMs));
    EXPECT_FALSE(ctrl->workerActive());
    // Note 67 (0x43) still gets its note-off even though fini cut it short.
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x00C0, 0x644390, 0x644380}));
}

TEST_F(ControlTest, ASecondPlaymusicReplacesTheFirstWorker)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setBtim(1000000);
    ctrl->setMdatastr("1");
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(recorder->waitForMessages(2, std::chrono::milliseconds(kHangGuardMs)));
    ctrl->setBtim(1);
    ctrl->setMdatastr("2");
    // Play stays set from before, so the replacing worker runs at once. The first note is ended
    // with its note-off before the second run's program change.
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x00C0, 0x643C90, 0x643C80, 0x00C0, 0x643E90, 0x643E80}));
}

TEST(Control, InstancesKeepTheirOwnSettings)
{
    auto first = std::make_shared<RecordingMidiOut>();
    auto second = std::make_shared<RecordingMidiOut>();
    CTessitorCtrl a(recorderFactory(first)), b(recorderFactory(second));
    ASSERT_TRUE(a.init());
    ASSERT_TRUE(b.init());
    a.setTract(1);
    a.setMdatastr("1");
    a.setBtim(2);
    b.setTract(3);
    b.setMdatastr("2");
    b.setBtim(2);
    a.setPlay(1);
    b.setPlay(1);
    ASSERT_EQ(a.playmusic(), Status::Ok);
    ASSERT_EQ(b.playmusic(), Status::Ok);
    a.startplay();
    b.startplay();
    ASSERT_TRUE(a.waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    ASSERT_TRUE(b.waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    // Each control keeps its own tract and score: channel 1 plays 60 and channel 3 plays 62, each
    // recorded by its own output.
    EXPECT_EQ(first->messages(), (std::vector<ShortMessage>{0x00C1, 0x643C91, 0x643C81}));
    EXPECT_EQ(second->messages(), (std::vector<ShortMessage>{0x00C3, 0x643E93, 0x643E83}));
}

TEST_F(ControlTest, PlaymusicRefusesSettingsOutOfRange)
{
    ASSERT_TRUE(ctrl->init());
    const struct {
        std::int32_t btim;
        std::int16_t tract, vol, q, diao;
    } cases[] = {{0, 0, 100, 0, 0},  {-4, 0, 100, 0, 0},  {10, 16, 100, 0, 0}, {10, -1, 100, 0, 0},
                 {10, 0, 128, 0, 0}, {10, 0, 100, 128, 0}, {10, 0, 100, 0, 68},  {10, 0, 100, 0, -61}};
    for (const auto& c : cases) {
        ctrl->setBtim(c.btim);
        ctrl->setTract(c.tract);
        ctrl->setVol(c.vol);
        ctrl->setQ(c.q);
        ctrl->setDiao(c.diao);
        EXPECT_EQ(ctrl->playmusic(), Status::InvalidArg) << c.btim << " " << c.tract << " " << c.diao;
        // A refused playmusic starts no worker and sends not even the program change.
        EXPECT_FALSE(ctrl->workerActive());
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ControlTest, PitchesOutsideTheMidiRangeAreNotSounded)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setDiao(67);
    ctrl->setBtim(1);
    ctrl->setMdatastr("91 (1");
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_EQ(ctrl->playmusic(), Status::Ok);
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    // 67 + 60 + 24 is beyond 127 and stays silent; 67 + 60 - 24 sounds.
    EXPECT_EQ(messages(), (std::vector<ShortMessage>{0x00C0, 0x646790, 0x646780}));
}

TEST_F(ControlTest, AboutBoxShowsTheVersion)
{
    ctrl->AboutBox();
    const auto shown = log.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Tessitor Control, Version 1.0");
    EXPECT_EQ(shown[0].caption, "About Tessitor Control");
    EXPECT_EQ(shown[0].kind, MessageKind::About);
}

TEST_F(ControlTest, PropertyChangesMarkTheControlModified)
{
    EXPECT_FALSE(ctrl->isModified());
    // Setting any property marks the control modified, and the value reads back unchanged.
    ctrl->setSpeed(90);
    EXPECT_TRUE(ctrl->isModified());
    EXPECT_EQ(ctrl->speed(), 90);
}

TEST(Control, DrawFillsWhiteWithAnInscribedEllipse)
{
    // The stride is larger than the width, so columns 21 to 23 of each row are padding the draw
    // must not touch.
    constexpr int w = 21, h = 11, stride = 24;
    std::vector<std::uint32_t> pixels(stride * h, 0x12345678);
    CTessitorCtrl::OnDraw(pixels.data(), w, h, stride);
    auto at = [&](int x, int y) { return pixels[y * stride + x]; };
    constexpr std::uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
    EXPECT_EQ(at(0, 0), white);
    EXPECT_EQ(at(w - 1, h - 1), white);
    EXPECT_EQ(at(10, 5), white);     // inside
    EXPECT_EQ(at(10, 0), black);     // top
    EXPECT_EQ(at(10, h - 1), black); // bottom
    EXPECT_EQ(at(0, 5), black);      // left
    EXPECT_EQ(at(w - 1, 5), black);  // right
    // at(w, 0) is the first padding pixel of row 0, which still holds its fill value.
    EXPECT_EQ(at(w, 0), 0x12345678u);   // padding beyond the width is left alone
    // The outline is closed: every row holds some of it.
    for (int y = 0; y < h; ++y) {
        int inked = 0;
        for (int x = 0; x < w; ++x)
            inked += at(x, y) == black;
        EXPECT_GE(inked, 1) << y;
    }
}

// File mode.

class ConversionTest : public ControlTest {
protected:
    // A valid file-mode setup: file tracts run 1 to 16, time signature 4/4, 120 beats per minute.
    // Play is set and started so each conversion runs at once.
    void SetUp() override
    {
        ControlTest::SetUp();
        ctrl->setTract(1);
        ctrl->setVol(100);
        ctrl->setQ(0);
        ctrl->setS1(4);
        ctrl->setS2(4);
        ctrl->setSpeed(120);
        ctrl->setBtim(50);
        ctrl->setFilename(path);
        ctrl->setPlay(1);
        ctrl->startplay();
    }

    // Conversion finishes on the worker, so the file is read only after waitForWorker.
    Bytes convert(const std::string& score)
    {
        ctrl->setMdatastr(score);
        EXPECT_EQ(ctrl->MakeMIDIFile(), Status::Ok);
        EXPECT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
        return readBytes(path);
    }

    // The note events of a converted file: the bytes after the program change, before the end.
    static Bytes noteBytes(const Bytes& file) { return Bytes(file.begin() + 40, file.end() - 4); }

    TempDir dir{"cantivo_control_file"};
    // Kept as a member so tests can point the control at another file before converting.
    std::string path = dir.file("out.mid");
};

TEST_F(ConversionTest, EmptyScoreGivesTheFortyFourByteFile)
{
    // Division 0x0180 is 384 ticks per quarter. The time signature 4/2 encodes s2 4 as a power of
    // two. Tempo 0x07A120 is 500000 µs per quarter, which is speed 120. The program change is on
    // channel 0 because tract 1 is the first channel. The track length of 22 = 8 + 7 + 3 + 4.
    const Bytes expected{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x80,
        'M', 'T', 'r', 'k', 0, 0, 0, 22,
        0x00, 0xFF, 0x58, 0x04, 4, 2, 48, 10,
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
        0x00, 0xC0, 0x00,
        0x00, 0xFF, 0x2F, 0x00,
    };
    EXPECT_EQ(convert(""), expected);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"转换成功!"});
}

TEST_F(ConversionTest, QuarterC4)
{
    const Bytes file = convert("1");
    // Delta 0x83 0x00 is the variable-length form of 3 × 128 = 384 ticks, one quarter, ahead of
    // the note-off.
    EXPECT_EQ(noteBytes(file), (Bytes{0x00, 0x90, 0x3C, 0x64, 0x83, 0x00, 0x80, 0x3C, 0x64}));
    EXPECT_EQ(file.size(), 53u);
    // The track length grows from 22 to 31 with the 9 bytes of the note.
    EXPECT_EQ(file[21], 31);   // track length
}

TEST_F(ConversionTest, NoteBytesFollowTractPitchAndLength)
{
    ctrl->setTract(16);
    ctrl->setDiao(2);
    ctrl->setVol(80);
    // A rest keeps the velocity 0 on diao + 60; an eighth is 192 ticks.
    EXPECT_EQ(noteBytes(convert("z0 c5")),
              (Bytes{0x00, 0x9F, 62, 0, 0x81, 0x40, 0x8F, 62, 0, 0x00, 0x9F, 69, 80, 0x30, 0x8F, 69, 80}));
}

TEST_F(ConversionTest, TupletTicksCarryTheirRemainder)
{
    // Seven notes in a quarter: 384 / 7 ticks each, the remainder carried, none lost.
    const Bytes notes = noteBytes(convert("QU1111111V"));
    // 384 / 7 is 54 remainder 6, so each delta is 54 or 55 and fits in one byte, giving 8 bytes
    // per note.
    ASSERT_EQ(notes.size(), 7u * 8);
    int total = 0;
    for (int i = 0; i < 7; ++i) {
        const int ticks = notes[i * 8 + 4];
        EXPECT_TRUE(ticks == 54 || ticks == 55) << ticks;
        total += ticks;
    }
    EXPECT_EQ(total, 384);

    const Bytes triplet = noteBytes(convert("QT123V"));
    ASSERT_EQ(triplet.size(), 3u * 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((Bytes{triplet[i * 9 + 4], triplet[i * 9 + 5]}), (Bytes{0x81, 0x00})) << i;   // 128
}

TEST_F(ConversionTest, TimeIsIndependentOfBtim)
{
    // The file's timing comes from speed and ticks, so two very different btim values must give
    // identical bytes.
    ctrl->setBtim(7);
    const Bytes a = convert("z1 QT12V3 x4;");
    ctrl->setBtim(1000);
    EXPECT_EQ(convert("z1 QT12V3 x4;"), a);
}

TEST_F(ConversionTest, OutOfRangePitchIsWrittenAsARest)
{
    ctrl->setDiao(67);
    // 67 + 60 + 24 = 151 is beyond 127, so the note is written as pitch 127 at velocity 0, a
    // silent rest of the same length.
    EXPECT_EQ(noteBytes(convert("91")), (Bytes{0x00, 0x90, 127, 0, 0x83, 0x00, 0x80, 127, 0}));
}

TEST_F(ConversionTest, UnwritablePathShowsFailureAndStartsNoWorker)
{
    ctrl->setFilename(dir.file("no/such/folder/out.mid"));
    ctrl->setMdatastr("1");
    // The missing folder is found before any worker starts, and the failure is reported on the
    // calling thread.
    EXPECT_EQ(ctrl->MakeMIDIFile(), Status::Fail);
    EXPECT_FALSE(ctrl->workerActive());
    EXPECT_EQ(log.texts(), std::vector<std::string>{"转换失败!"});
}

TEST_F(ConversionTest, SettingsOutOfRangeAreRefused)
{
    const struct {
        std::int16_t tract, s1, s2, vol, diao;
        std::int32_t speed;
    } cases[] = {{0, 4, 4, 100, 0, 120},  {17, 4, 4, 100, 0, 120}, {1, 0, 4, 100, 0, 120},
                 {1, 4, 3, 100, 0, 120},  {1, 4, 0, 100, 0, 120},  {1, 4, -4, 100, 0, 120},
                 {1, 4, 4, 128, 0, 120},  {1, 4, 4, 100, 90, 120}, {1, 4, 4, 100, 0, 0},
                 {1, 4, 4, 100, 0, 3},    {1, 4, 4, 100, 0, -120}, {1, 256, 4, 100, 0, 120}};
    for (const auto& c : cases) {
        ctrl->setTract(c.tract);
        ctrl->setS1(c.s1);
        ctrl->setS2(c.s2);
        ctrl->setVol(c.vol);
        ctrl->setDiao(c.diao);
        ctrl->setSpeed(c.speed);
        EXPECT_EQ(ctrl->MakeMIDIFile(), Status::InvalidArg) << c.tract << " " << c.s2 << " " << c.speed;
        // A refused conversion does not even create the file.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(log.texts(), std::vector<std::string>(std::size(cases), "转换失败!"));
}

TEST_F(ConversionTest, ConversionWaitsForTheRunFlag)
{
    ctrl->setPlay(0);
    ctrl->startplay();
    ctrl->setMdatastr("1");
    ASSERT_EQ(ctrl->MakeMIDIFile(), Status::Ok);
    // With play cleared, the worker waits and reports nothing until the flag is set and startplay
    // called.
    ASSERT_TRUE(waitUntil([&] { return ctrl->workerWaitingToStart(); }, std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_TRUE(ctrl->workerActive());
    EXPECT_TRUE(log.texts().empty());
    ctrl->setPlay(1);
    ctrl->startplay();
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_EQ(readBytes(path).size(), 53u);
}

TEST_F(ConversionTest, CancelledConversionIsNotReportedAsDone)
{
    ctrl->setPlay(0);
    ctrl->startplay();
    ctrl->setMdatastr("1");
    ASSERT_EQ(ctrl->MakeMIDIFile(), Status::Ok);
    // Destroying the control while its worker still waits cancels the conversion: no file and no
    // success message.
    ctrl.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(ConversionTest, LongScoresAndPathsAreAccepted)
{
    std::string score;
    for (int i = 0; i < 50000; ++i)
        score += "z1 ";   // 150,000 bytes, far beyond a 64 KiB buffer
    std::filesystem::path deep = dir.path();
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, char('a' + i));
    std::filesystem::create_directories(deep);
    path = (deep / "long.mid").string();
    ASSERT_GT(path.size(), 300u);
    ctrl->setFilename(path);

    const Bytes file = convert(score);
    // Each z1 is an eighth of 192 ticks: 4 bytes of note-on, 2 bytes of delta and 3 bytes of
    // note-off, 9 bytes each.
    ASSERT_EQ(file.size(), 44u + 50000u * 9);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"转换成功!"});
    // The big-endian track length at bytes 18 to 21 must cover everything after the 22 header
    // bytes, beyond 16-bit values.
    const std::uint32_t length = std::uint32_t(file[18]) << 24 | file[19] << 16 | file[20] << 8 | file[21];
    EXPECT_EQ(length, file.size() - 22);
}

TEST_F(ConversionTest, NoteTooLongForTheFileFailsTheConversion)
{
    // A tie of 700,000 quarters needs more than four bytes of delta time.
    std::string score = "Q1";
    // The tie totals 700002 quarters × 384 = 268800768 ticks, above 268435455, the largest
    // four-byte variable-length value.
    score += std::string(700000, ':');
    score += "V1";
    ctrl->setMdatastr(score);
    // The call returns Ok because the overflow is found only on the worker, which reports failure
    // and leaves no file.
    ASSERT_EQ(ctrl->MakeMIDIFile(), Status::Ok);
    ASSERT_TRUE(ctrl->waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_EQ(log.texts(), std::vector<std::string>{"转换失败!"});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ConversionTest, FileModeAlsoSendsTheLiveProgramChange)
{
    ASSERT_TRUE(ctrl->init());
    ctrl->setQ(33);
    convert("1");
    // After init, the live output also receives program 33 (0x21) on channel 1, the same tract
    // number used as a live channel.
    EXPECT_EQ(messages(), std::vector<ShortMessage>{0x21C1});
}

} // namespace
} // namespace cantivo::control

namespace cantivo::control {
namespace {

TEST(Control, HandlerOnTheWorkerCannotRestartOrJoinIt)
{
    TempDir dir("cantivo_control_reentry");
    CTessitorCtrl ctrl(testing::recorderFactory(std::make_shared<RecordingMidiOut>()));
    std::vector<Status> restarted;
    std::vector<bool> finished;
    // This handler runs on the worker thread that reports the conversion. There, playmusic and
    // MakeMIDIFile must refuse, and fini must return false rather than join its own thread.
    ctrl.setMessageHandler([&](const ControlMessage&) {
        restarted.push_back(ctrl.playmusic());
        restarted.push_back(ctrl.MakeMIDIFile());
        finished.push_back(ctrl.fini());
    });
    ctrl.setTract(1);
    ctrl.setFilename(dir.file("a.mid"));
    ctrl.setPlay(1);
    ctrl.startplay();
    ASSERT_EQ(ctrl.MakeMIDIFile(), Status::Ok);
    ASSERT_TRUE(ctrl.waitForWorker(std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_EQ(restarted, (std::vector<Status>{Status::Fail, Status::Fail}));
    EXPECT_EQ(finished, std::vector<bool>{false});
    // From the host's own thread the same calls work again.
    EXPECT_TRUE(ctrl.fini());
}

} // namespace
} // namespace cantivo::control
