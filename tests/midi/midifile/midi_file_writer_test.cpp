/*
 * Tests the MIDI file writer. buildTrackChunk turns one voice's "pitch,ticks;" list into an MTrk
 * chunk, buildMidiFile puts sixteen such chunks after an MThd header from a MidiWalkState, and
 * WriteMidiFile puts the bytes in a file. The checks cover byte layout, tempo bytes, delta times,
 * chord note-offs, the bound on chord width, and replacing or keeping files. The last test reads a
 * written file back with midicsv.
 */
#include "midi/midifile/midi_file_writer.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

namespace cantivo::midi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// On a refused chunk the test is marked failed and an empty vector is returned.
Bytes track(int channel, const std::string& list, std::uint8_t program = 0, int tempo = 120) {
    std::string error;
    const auto chunk = buildTrackChunk(channel, list, program, tempo, error);
    EXPECT_TRUE(chunk) << error;
    return chunk.value_or(Bytes{});
}

// The events after "MTrk", the length, the tempo and the program change.
Bytes notesOf(const Bytes& chunk) { return Bytes(chunk.begin() + 8 + 7 + 3, chunk.end()); }

// Reads the big-endian four-byte length that follows the four-byte chunk id at offset at.
std::uint32_t lengthField(const Bytes& chunk, std::size_t at) {
    return std::uint32_t(chunk[at + 4]) << 24 | std::uint32_t(chunk[at + 5]) << 16 | std::uint32_t(chunk[at + 6]) << 8 |
           chunk[at + 7];
}

TEST(MidiFileWriter, EmptyScoreIsHeaderAndSixteenEmptyTracks) {
    MidiWalkState state;
    std::string error;
    const auto file = buildMidiFile(state, error);
    ASSERT_TRUE(file) << error;
    // 366 bytes is the 14-byte header plus 16 chunks of 22. The header gives format 1, 16 tracks
    // and a division of 0x01E0, that is 480 ticks a quarter.
    ASSERT_EQ(file->size(), 366u);
    const Bytes header(file->begin(), file->begin() + 14);
    EXPECT_EQ(header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0x10, 0x01, 0xE0}));
    for (int v = 0; v < 16; ++v) {
        const std::size_t at = 14 + 22 * std::size_t(v);
        const Bytes chunk(file->begin() + long(at), file->begin() + long(at) + 22);
        // Each empty chunk holds a 14-byte body: tempo meta 07 A1 20 (500000 microseconds, 120 a
        // minute), program change 0xC0 plus the channel to program 0, and end of track, each at
        // delta 0.
        const Bytes expected{'M',  'T',  'r',  'k',  0, 0, 0, 0x0E, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                             0x00, std::uint8_t(0xC0 + v), 0, 0x00, 0xFF, 0x2F, 0x00};
        EXPECT_EQ(chunk, expected) << "track " << v;
    }
}

TEST(MidiFileWriter, TempoBytes) {
    struct Case {
        int tempo;
        std::uint32_t micros;
    };
    // The value is 60,000,000 divided by the tempo, rounded: 70 gives 857142.86, so 857143. Zero
    // and negative tempos give 120's value, and tempos 1 to 3 are capped at 0xFFFFFF.
    const Case cases[] = {{120, 0x07A120}, {60, 0x0F4240}, {250, 0x03A980}, {0, 0x07A120}, {-5, 0x07A120},
                          {1, 0xFFFFFF},   // 60 s a quarter does not fit three bytes
                          {3, 0xFFFFFF},   {4, 15000000}, {70, 857143}};
    for (const Case& c : cases) {
        EXPECT_EQ(tempoMicroseconds(c.tempo), c.micros) << c.tempo;
        const Bytes chunk = track(0, "", 0, c.tempo);
        // The tempo's three bytes sit at offsets 12 to 14: 8 for id and length, then the delta and
        // FF 51 03.
        EXPECT_EQ(chunk[12], std::uint8_t(c.micros >> 16)) << c.tempo;
        EXPECT_EQ(chunk[13], std::uint8_t(c.micros >> 8)) << c.tempo;
        EXPECT_EQ(chunk[14], std::uint8_t(c.micros)) << c.tempo;
    }
}

TEST(MidiFileWriter, RestThenChord) {
    const Bytes chunk = track(0, "0,80;60,0;64,0;67,80;");
    // Each list tick is six file ticks: the 80-tick rest becomes the delta 0x83 0x60, that is 480.
    // Entries of length 0 start notes together with the next one, and after 480 ticks all three
    // are released, note-ons at velocity 0x7F and note-offs at 0.
    EXPECT_EQ(notesOf(chunk), (Bytes{0x83, 0x60, 0x90, 0x3C, 0x7F, 0x00, 0x90, 0x40, 0x7F, 0x00, 0x90, 0x43, 0x7F, 0x83,
                                     0x60, 0x80, 0x3C, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x80, 0x43, 0x00, 0x00, 0xFF,
                                     0x2F, 0x00}));
}

TEST(MidiFileWriter, NotesFollowEachOtherOnTheirChannel) {
    const Bytes chunk = track(3, "60,80;0,40;62,40;", 40);
    // Channel 3 gives status bytes 0x93 and 0x83; the program change sits at offsets 16 and 17. 40
    // list ticks become 240, written 0x81 0x70.
    EXPECT_EQ(chunk[16], 0xC3);
    EXPECT_EQ(chunk[17], 40);
    EXPECT_EQ(notesOf(chunk), (Bytes{0x00, 0x93, 60, 0x7F, 0x83, 0x60, 0x83, 60, 0x00,  // quarter
                                     0x81, 0x70, 0x93, 62, 0x7F,                          // after an eighth rest
                                     0x81, 0x70, 0x83, 62, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST(MidiFileWriter, TwoBarsOfRestBeforeTheFirstNote) {
    const Bytes notes = notesOf(track(0, "0,640;60,80;"));
    // 640 list ticks are 3840 file ticks, 0x1E00, written as the variable-length bytes 0x9E 0x00.
    EXPECT_EQ(Bytes(notes.begin(), notes.begin() + 5), (Bytes{0x9E, 0x00, 0x90, 60, 0x7F}));
}

TEST(MidiFileWriter, TrailingRestEndsTheTrackAfterIt) {
    // End of track comes only after the trailing rest's 480 ticks, so the track lasts through the
    // rest.
    const Bytes notes = notesOf(track(0, "60,80;0,80;"));
    EXPECT_EQ(notes, (Bytes{0x00, 0x90, 60, 0x7F, 0x83, 0x60, 0x80, 60, 0x00, 0x83, 0x60, 0x80, 60, 0x00, 0x00, 0xFF,
                            0x2F, 0x00}));
}

TEST(MidiFileWriter, ChordAtTheEndGetsAllItsNoteOffs) {
    const Bytes notes = notesOf(track(0, "62,40;60,0;64,0;67,80;"));
    // Counts note-off status bytes followed by one of the chord's keys; all three must be
    // released.
    int noteOffs = 0;
    for (std::size_t k = 0; k + 2 < notes.size(); ++k)
        if (notes[k] == 0x80 && (notes[k + 1] == 60 || notes[k + 1] == 64 || notes[k + 1] == 67)) ++noteOffs;
    EXPECT_EQ(noteOffs, 3);
}

TEST(MidiFileWriter, TrackLengthsMatchTheirChunks) {
    MidiWalkState state;
    // The walk state is filled directly: 100 ticks, a note on voice 0, then a chord on voice 5.
    // Following each length field must land exactly on the next "MTrk" and end at the file's last
    // byte.
    state.voices.EndVoiceItem(0, 60);  // nothing: no time counted
    for (int k = 0; k < 100; ++k) state.voices.TickAll();
    state.voices.EndVoiceItem(0, 60);
    state.voices.setChordPrefix(5, "60,0;64,0;");
    state.voices.EndVoiceItem(5, 67);
    std::string error;
    const auto file = buildMidiFile(state, error);
    ASSERT_TRUE(file);
    std::size_t at = 14;
    int tracks = 0;
    while (at < file->size()) {
        ASSERT_EQ(std::string(file->begin() + long(at), file->begin() + long(at) + 4), "MTrk");
        at += 8 + lengthField(*file, at);
        ++tracks;
    }
    EXPECT_EQ(at, file->size());
    EXPECT_EQ(tracks, 16);
}

TEST(MidiFileWriter, RefusesChordsWiderThanTheNoteOffBuffer) {
    std::string list;
    // One zero-length entry more than kMaxPendingChordNotes is refused with a message. Removing
    // the first "60,0;" (5 characters) brings the chord to the limit, which is accepted.
    for (std::size_t k = 0; k <= kMaxPendingChordNotes; ++k) list += "60,0;";
    list += "64,80;";
    std::string error;
    EXPECT_FALSE(buildTrackChunk(0, list, 0, 120, error));
    EXPECT_FALSE(error.empty());
    list.erase(0, 5);
    EXPECT_TRUE(buildTrackChunk(0, list, 0, 120, error));
}

TEST(WriteMidiFile, ReplacesAnExistingFileWhole) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("song.mid").toStdString();
    {
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    MidiWalkState state;
    std::string error;
    ASSERT_TRUE(WriteMidiFile(path, state, error)) << error;
    // The old 5000-byte file ends up 366 bytes long, so nothing of it is left past the new bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 366u);
}

TEST(WriteMidiFile, AFailureSaysWhyAndLeavesNoFile) {
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file cannot be created.
    const std::string path = dir.filePath("missing/song.mid").toStdString();
    MidiWalkState state;
    std::string error;
    EXPECT_FALSE(WriteMidiFile(path, state, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    // A failing track leaves an existing file as it was.
    const std::string kept = dir.filePath("kept.mid").toStdString();
    {
        QFile old(QString::fromStdString(kept));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    std::string wide;
    for (std::size_t k = 0; k <= kMaxPendingChordNotes; ++k) wide += "60,0;";
    // A chord too wide for voice 0 makes building fail, and the kept file keeps its 3 old bytes.
    state.voices.setChordPrefix(0, wide);
    state.voices.TickAll();
    state.voices.EndVoiceItem(0, 64);
    EXPECT_FALSE(WriteMidiFile(kept, state, error));
    EXPECT_EQ(std::filesystem::file_size(kept), 3u);
}

TEST(WriteMidiFile, MidicsvReadsTheFileBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.mid");
    MidiWalkState state;
    // Tempo 60 gives 1000000 microseconds; voice 9's program 5 appears on track 10.
    state.PlayTempo = 60;
    state.VoiceProgram[9] = 5;
    state.voices.TickAll();
    for (int k = 0; k < 80; ++k) state.voices.TickAll();
    state.voices.EndVoiceItem(0, 0);
    for (int k = 0; k < 80; ++k) state.voices.TickAll();
    state.voices.setChordPrefix(0, "60,0;64,0;");
    state.voices.EndVoiceItem(0, 67);
    state.voices.setChordPrefix(9, "");
    state.voices.EndVoiceItem(9, 62);
    std::string error;
    ASSERT_TRUE(WriteMidiFile(path.toStdString(), state, error)) << error;

    QProcess midicsv;
    midicsv.start(QStringLiteral("midicsv"), {path});
    ASSERT_TRUE(midicsv.waitForFinished(kHangGuardMs));
    ASSERT_EQ(midicsv.exitCode(), 0) << midicsv.readAllStandardError().toStdString();
    const QString csv = QString::fromUtf8(midicsv.readAllStandardOutput());
    EXPECT_TRUE(csv.contains(QStringLiteral("0, 0, Header, 1, 16, 480"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 0, Tempo, 1000000")));
    // 81 ticks counted before the rest ends make 486 file ticks for its length. The chord then
    // lasts 80 ticks, 480, so its notes end at 966.
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 486, Note_on_c, 0, 60, 127")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1, 966, Note_off_c, 0, 67, 0")));
    EXPECT_TRUE(csv.contains(QStringLiteral("10, 0, Program_c, 9, 5")));
    EXPECT_TRUE(csv.contains(QStringLiteral("10, 0, Note_on_c, 9, 62, 127")));
    EXPECT_EQ(csv.count(QStringLiteral("End_track")), 16);
}

}  // namespace
}  // namespace cantivo::midi
