/*
 * Checks MidiFileWriter and PackVarLen against exact bytes: the variable-length encoding at each
 * byte-count boundary, a whole file's header and track, the argument checks that keep bad values
 * out of the track, and what the disk holds after an export that is cancelled or cut short. The
 * writer is driven in the order OpenMidiFile, Append calls, AppendEndOfTrack, WriteTrackChunk,
 * CloseMidiFile, and the target file is not touched while the track is built. A full disk is
 * imitated in a forked child with a file-size limit, and the same check covers registerClasses.
 */
#include "control/midi_file_writer.h"

#include "control/class_registry.h"
#include "control_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cantivo::control {
namespace {

using testing::readBytes;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

TEST(PackVarLen, EncodesStandardQuantities)
{
    // Each byte carries seven bits, most significant group first, with the top bit set on all but
    // the last: 384 is 3 * 128 + 0, so 0x83 0x00. The cases sit where one more byte is needed, and
    // FF FF FF 7F is 28 one bits, the four-byte limit.
    const struct {
        std::uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {384, {0x83, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {kMaxVarLen, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        Bytes out;
        EXPECT_TRUE(PackVarLen(c.value, out));
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(PackVarLen, RefusesValuesBeyondFourBytes)
{
    // A refused value must leave out as it was, with nothing appended after 0x11.
    Bytes out{0x11};
    EXPECT_FALSE(PackVarLen(kMaxVarLen + 1, out));
    EXPECT_EQ(out, Bytes{0x11});
}

TEST(MidiFileWriter, WritesHeaderSettingsAndTrack)
{
    TempDir dir("cantivo_writer");
    const std::string path = dir.file("a.mid");
    MidiFileWriter writer;
    ASSERT_TRUE(writer.OpenMidiFile(path));
    EXPECT_TRUE(writer.AppendTimeSignature(3, 8));
    EXPECT_TRUE(writer.AppendTempo(120));
    EXPECT_TRUE(writer.AppendProgramChange(2, 40));
    EXPECT_TRUE(writer.AppendNote(2, 0x3C, 0x64, 384));
    writer.AppendEndOfTrack();
    ASSERT_TRUE(writer.WriteTrackChunk());
    ASSERT_TRUE(writer.CloseMidiFile());

    // Header: length 6, format 1, one track, 0x0180 = 384 ticks per quarter. The track's 31 bytes
    // are 8 + 7 + 3 + 9 + 4 across its five events; channel 2 becomes low nibble 1 in 0xC1 and
    // 0x91, the tempo is 60,000,000 / 120 microseconds, and the note of 384 ticks ends after delta
    // 0x83 0x00 with note-off 0x81 at the same velocity.
    const Bytes expected{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x80,
        'M', 'T', 'r', 'k', 0, 0, 0, 31,
        0x00, 0xFF, 0x58, 0x04, 3, 3, 36, 10,                // 3/8
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,            // 500,000 microseconds
        0x00, 0xC1, 40,
        0x00, 0x91, 0x3C, 0x64, 0x83, 0x00, 0x81, 0x3C, 0x64,
        0x00, 0xFF, 0x2F, 0x00,
    };
    EXPECT_EQ(readBytes(path), expected);
}

TEST(MidiFileWriter, RefusesValuesThatWouldCorruptTheTrack)
{
    // Every call here must be refused without appending, checked once at the end: denominators 3
    // and 0, numerators 0 and 256, tempos at or below zero or too slow, channels 0 and 17, and
    // program, note, velocity or length out of range.
    MidiFileWriter writer;
    EXPECT_FALSE(writer.AppendTimeSignature(4, 3));
    EXPECT_FALSE(writer.AppendTimeSignature(4, 0));
    EXPECT_FALSE(writer.AppendTimeSignature(0, 4));
    EXPECT_FALSE(writer.AppendTimeSignature(256, 4));
    EXPECT_FALSE(writer.AppendTempo(0));
    EXPECT_FALSE(writer.AppendTempo(-5));
    EXPECT_FALSE(writer.AppendTempo(3));   // 20,000,000 does not fit three bytes
    EXPECT_FALSE(writer.AppendProgramChange(0, 1));
    EXPECT_FALSE(writer.AppendProgramChange(17, 1));
    EXPECT_FALSE(writer.AppendProgramChange(1, 128));
    EXPECT_FALSE(writer.AppendNote(1, 128, 100, 48));
    EXPECT_FALSE(writer.AppendNote(1, -1, 100, 48));
    EXPECT_FALSE(writer.AppendNote(1, 60, 128, 48));
    EXPECT_FALSE(writer.AppendNote(1, 60, 100, kMaxVarLen + 1));
    EXPECT_TRUE(writer.track().empty());
}

TEST(MidiFileWriter, LargeNumeratorKeepsItsClockByte)
{
    MidiFileWriter writer;
    ASSERT_TRUE(writer.AppendTimeSignature(30, 4));
    // Index 6 follows the delta, FF 58 04, numerator and denominator, so it is the clock byte; for
    // 30/4 it must hold 0xFF.
    EXPECT_EQ(writer.track()[6], 0xFF);
}

TEST(MidiFileWriter, UnopenablePathFails)
{
    TempDir dir("cantivo_writer_bad");
    MidiFileWriter writer;
    // A path under folders that do not exist and an empty path both fail, and a failed open leaves
    // the writer closed.
    EXPECT_FALSE(writer.OpenMidiFile(dir.file("missing/sub/a.mid")));
    EXPECT_FALSE(writer.OpenMidiFile(""));
    EXPECT_FALSE(writer.isOpen());
}

TEST(MidiFileWriter, DiscardRemovesTheUnfinishedFile)
{
    TempDir dir("cantivo_writer_discard");
    const std::string path = dir.file("a.mid");
    MidiFileWriter writer;
    ASSERT_TRUE(writer.OpenMidiFile(path));
    // Discard straight after the open leaves no file at the path.
    writer.Discard();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// An export that fails or is cancelled leaves the user's earlier file whole, and nothing of the
// unfinished one behind it.
TEST(MidiFileWriter, AnUnfinishedExportLeavesTheEarlierFileAsItWas)
{
    TempDir dir("cantivo_writer_keep");
    const std::string path = dir.file("song.mid");
    {
        std::ofstream earlier(path, std::ios::binary);
        earlier << "the user's earlier file";
    }
    const Bytes before = readBytes(path);
    // Each round starts from the same earlier file: cancelling must keep it byte for byte, and
    // finishing must replace it whole.
    for (const bool cancelled : {true, false}) {
        MidiFileWriter writer;
        ASSERT_TRUE(writer.OpenMidiFile(path));
        ASSERT_TRUE(writer.AppendTempo(120));
        EXPECT_EQ(readBytes(path), before) << "the target is not opened while writing";
        if (cancelled) {
            writer.Discard();
        } else {
            writer.AppendEndOfTrack();
            ASSERT_TRUE(writer.WriteTrackChunk());
            ASSERT_TRUE(writer.CloseMidiFile());
        }
        if (cancelled) {
            EXPECT_EQ(readBytes(path), before);
        } else {
            // 14 for the header, 8 for the track header, 7 for the tempo event and 4 for the end
            // of track.
            EXPECT_EQ(readBytes(path).size(), 14u + 8u + 7u + 4u);
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file(""))) ++files;
        EXPECT_EQ(files, 1u) << "no temporary file is left";
    }
}

// Runs `write` in a child process that may put no more than `limit` bytes into any file, as a
// full disk stops a writer; 0 when write reported success, 1 when it reported failure.
int exitCodeWithFileLimit(rlim_t limit, const std::function<bool()>& write)
{
    // Forking keeps the lowered limit out of the test process; the child ends through _exit and
    // never returns, so its copy of the test's TempDir never removes the folder.
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit cap{};
        ::getrlimit(RLIMIT_FSIZE, &cap);
        // Only the soft limit is lowered; the hard limit is left as it was.
        cap.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // -1 when the child did not exit normally, such as when a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    return files;
}

// A disk that fills up during an export or a registration leaves the earlier files whole.
TEST(MidiFileWriter, AWriteThatFailsHalfwayLeavesTheEarlierFilesWhole)
{
    TempDir dir("cantivo_full_disk");
    const std::string song = dir.file("song.mid");
    {
        std::ofstream earlier(song, std::ios::binary);
        earlier << "the user's earlier file, longer than what the disk takes";
    }
    const Bytes before = readBytes(song);
    // 100 notes of 9 bytes each make a track far past the 16 bytes allowed, so the write fails
    // partway. The earlier file is longer than 16 bytes, so it could not have been written back
    // inside the limit either.
    EXPECT_EQ(exitCodeWithFileLimit(16,
                                    [&] {
                                        MidiFileWriter writer;
                                        if (!writer.OpenMidiFile(song))
                                            return false;
                                        for (int i = 0; i < 100; ++i)
                                            writer.AppendNote(1, 60, 100, 384);
                                        writer.AppendEndOfTrack();
                                        return writer.WriteTrackChunk() && writer.CloseMidiFile();
                                    }),
              1);
    EXPECT_EQ(readBytes(song), before);
    EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file is left";

    const std::string classes = dir.file("classes");
    std::string error;
    // An unlimited first registration gives the class files that the later, cut-short one must
    // leave unchanged.
    ASSERT_TRUE(registerClasses(classes, "/usr/lib/earlier/libtessitor.so", error)) << error;
    const std::string control = classes + "/TESSITOR.TessitorCtrl.1.class";
    const Bytes registered = readBytes(control);
    EXPECT_EQ(exitCodeWithFileLimit(16,
                                    [&] {
                                        std::string why;
                                        return registerClasses(classes, "/usr/lib/later/libtessitor.so", why);
                                    }),
              1);
    EXPECT_EQ(readBytes(control), registered);
    // The later registration's temporary files must be gone, leaving the folder as the first
    // registration left it.
    EXPECT_EQ(filesIn(classes), 2u) << "no temporary file is left";
}

} // namespace
} // namespace cantivo::control
