// Which files the reader takes and which it refuses, and that no byte sequence faults it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include "core/code/utf.h"
#include "midi/midiload/load_midi_file.h"
#include "midi/midiload/midi_bytes.h"
#include "midi_fixture.h"
#include "support/test_files.h"

namespace cantivo::midi::midiload {
namespace {

using test::SmfBuilder;

// Track text comes back as UTF-8, so it can be compared with narrow literals.
std::string textOf(const ImportTracks& tracks, int index) {
  return textcode::u32ToUtf8(tracks.tracks[static_cast<std::size_t>(index)].text);
}

// One track of four quarters at 480 ticks a quarter, with notes 60, 62, 64 and 65, fills exactly
// one 4/4 bar.
SmfBuilder scale() {
  SmfBuilder file;
  file.track().name("Piano").note(60, 480).note(62, 480).note(64, 480).note(65, 480).end();
  return file;
}

TEST(MidiReader, TakesFormatOneAndRefusesWhatItCannotCountInQuarters) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  std::string good = scale().bytes();
  // Overwrites bytes of the good file starting at the given offset. The header id is at 0, the
  // header length at 4, the format's low byte at 9, the track count's low byte at 11, the division
  // at 12, and the track's id and length at 14 and 18.
  auto patched = [&](std::size_t at, std::initializer_list<int> values) {
    std::string b = good;
    for (int v : values) b[at++] = static_cast<char>(v);
    return b;
  };
  std::string longHeader = good;
  longHeader[7] = 8;  // header length 8: two more bytes follow the division
  // Offset 14 is just past the six-byte header, so the two extra bytes sit inside the lengthened
  // header.
  longHeader.insert(14, "\x01\x02", 2);
  std::string unknownChunk = good;
  // A chunk with an unknown id and three data bytes, placed before the track, must be skipped by
  // its length.
  unknownChunk.insert(14, std::string("XTRA\0\0\0\3abc", 11));
  const Case cases[] = {
      {"format 1", good, true},
      {"format 0", SmfBuilder(480, 0).track().note(60, 480).end().bytes(), false},
      {"format 2", patched(9, {2}), false},
      {"a header longer than six bytes", longHeader, true},
      {"an unknown chunk before the track", unknownChunk, true},
      {"no header id", patched(0, {'R', 'I', 'F', 'F'}), false},
      {"no track id", patched(14, {'M', 'T', 'r', 'x'}), false},
      {"division 0", patched(12, {0, 0}), false},
      {"SMPTE division", patched(12, {0xE7, 0x28}), false},
      {"a header length past the end", patched(4, {0, 0, 1, 0}), false},
      {"a track length past the end", patched(18, {0, 0, 1, 0}), false},
      {"more tracks than the file has", patched(11, {2}), false},
      {"empty", "", false},
  };
  // A refused file must leave tracks empty, with a count of 0 and no text in the first track.
  for (const Case& c : cases) {
    ImportTracks tracks;
    EXPECT_EQ(ParseMidiBytes(c.bytes, {}, tracks), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(textOf(tracks, 0), "1 2 3 4/") << c.what;
    } else {
      EXPECT_EQ(tracks.count, 0) << c.what;
      EXPECT_TRUE(tracks.tracks[0].text.empty()) << c.what;
    }
  }
}

// kMaxImportTracks is the limit, so one track more than it makes the whole file fail.
TEST(MidiReader, TwentyOneTracksAreReadAndTwentyTwoRefused) {
  for (int count : {21, 22}) {
    SmfBuilder file;
    for (int i = 0; i < count; ++i) file.track().note(60 + i % 12, 480).end();
    ImportTracks tracks;
    EXPECT_EQ(ParseMidiBytes(file.bytes(), {}, tracks), count <= kMaxImportTracks) << count;
    if (count == 21) {
      EXPECT_EQ(tracks.count, 21);
      // Track 20 plays 60 + 20 % 12 = 68, one semitone above 67, so it carries the sharp sign.
      EXPECT_EQ(textOf(tracks, 20), "<5");
    }
  }
}

TEST(MidiReader, VariableLengthQuantitiesHaveAtMostFourBytes) {
  // 0x0FFFFFFF is the largest value four bytes can carry, and a fifth continuation byte is
  // refused.
  const std::string four("\xFF\xFF\xFF\x7F", 4);
  MidiByteReader ok(four);
  EXPECT_EQ(ok.ReadVarLen(), 0x0FFFFFFFu);
  const std::string five("\x81\x80\x80\x80\x00", 5);
  MidiByteReader tooLong(five);
  EXPECT_THROW(tooLong.ReadVarLen(), MidiReadError);
  const std::string cut("\x81\x80", 2);
  MidiByteReader truncated(cut);
  EXPECT_THROW(truncated.ReadVarLen(), MidiReadError);
}

TEST(MidiReader, ReadsStopAtTheChunkLimit) {
  const std::string bytes = "abcdef";
  MidiByteReader in(bytes);
  // After a failed read the position has not moved, since PeekByte(0) still sees 'c'. A limit past
  // the end of the six bytes throws.
  in.setLimit(3);
  EXPECT_EQ(in.ReadText(2), "ab");
  EXPECT_THROW(in.ReadText(2), MidiReadError);
  EXPECT_THROW(in.PeekByte(1), MidiReadError);
  EXPECT_EQ(in.PeekByte(0), 'c');
  EXPECT_THROW(in.setLimit(7), MidiReadError);
  in.clearLimit();
  EXPECT_EQ(in.ReadText(4), "cdef");
  // Once the limit is cleared, reading past the end of the input still throws.
  EXPECT_THROW(in.ReadByte(), MidiReadError);
}

TEST(MidiReader, ALongTimeOrAHugeFileIsRefused) {
  // A delta of the largest quantity at one tick a quarter would make millions of bars.
  SmfBuilder slow(1);
  // At a division of 1, this delta is 0x0FFFFFFF quarters long, which is refused as too long.
  slow.track().on(0x0FFFFFFF, 60).off(1, 60).end();
  ImportTracks tracks;
  EXPECT_FALSE(ParseMidiBytes(slow.bytes(), {}, tracks));

  QTemporaryDir dir;
  const QString big = dir.filePath("big.mid");
  QByteArray bytes = QByteArray::fromStdString(scale().bytes());
  // The file starts with valid bytes but is padded beyond kMaxMidiFileBytes, so only its size can
  // make it fail.
  bytes.append(QByteArray(int(kMaxMidiFileBytes), '\0'));
  test_support::writeFile(big, bytes);
  EXPECT_FALSE(ParseMidiFile(big.toStdString(), {}, tracks));
  EXPECT_FALSE(ParseMidiFile(dir.filePath("missing.mid").toStdString(), {}, tracks));
  const QString small = dir.filePath("small.mid");
  test_support::writeFile(small, QByteArray::fromStdString(scale().bytes()));
  // The same tracks object that took the earlier failures is filled again by a success.
  EXPECT_TRUE(ParseMidiFile(small.toStdString(), {}, tracks));
  EXPECT_EQ(textOf(tracks, 0), "1 2 3 4/");
}

// Every cut of a file is refused, and mutated files are read or refused without a fault.
TEST(MidiReaderFuzz, TruncatedAndMutatedFiles) {
  SmfBuilder file;
  // The fixture covers a tempo meta, track names, a program change, a system exclusive, two-note
  // chords, a note after a gap of 17 ticks and a rest of 240 ticks.
  file.track().name("Tempo").meta(0, 0x51, std::string("\x07\xA1\x20", 3)).end();
  file.track().name("Melody").raw(0, {0xC0, 5}).raw(0, {0xF0, 2, 1, 0xF7});
  for (int i = 0; i < 24; ++i) file.on(0, 60 + i % 7).on(0, 64).off(160, 60 + i % 7).off(0, 64);
  file.note(72, 1900, 17).end();
  file.track().note(48, 960).note(50, 480, 240).end();
  const std::string good = file.bytes();
  ImportTracks tracks;
  // The good file must parse, so every failure below comes from the damage alone.
  ASSERT_TRUE(ParseMidiBytes(good, {}, tracks));

  // Every strict prefix is refused, including the empty one at n = 0.
  for (std::size_t n = 0; n < good.size(); ++n) {
    ASSERT_FALSE(ParseMidiBytes(std::string_view(good).substr(0, n), {}, tracks)) << n;
  }

  // The fixed seed makes every run mutate the same bytes.
  std::mt19937 random(26);
  std::uniform_int_distribution<std::size_t> at(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  ImportOptions options;
  for (int round = 0; round < 4000; ++round) {
    std::string mutated = good;
    // Each round changes 1 to 4 random bytes. The options vary too, with beatUnit cycling through
    // 2, 4, 8 and 16 and beats through 1 to 12, so damaged input reaches every option path.
    const int changes = 1 + round % 4;
    for (int c = 0; c < changes; ++c) mutated[at(random)] = static_cast<char>(byte(random));
    options.ignoreRests = round % 2;
    options.ignoreChords = round % 3 == 0;
    options.tiesOn = round % 5 != 0;
    options.beatUnit = 2 << (round % 4);
    options.beats = 1 + round % 12;
    // Either outcome is allowed, but a success stays within the track limit and a failure leaves
    // the count at 0.
    if (ParseMidiBytes(mutated, options, tracks)) {
      EXPECT_LE(tracks.count, kMaxImportTracks);
    } else {
      EXPECT_EQ(tracks.count, 0);
    }
  }
}

// A file made by another program (csvmidi): a tempo track, a named track, program changes
// and running status.
TEST(MidiReader, AFileOfAnotherProgramImportsWithItsNotesInOrder) {
  const QString csvmidi = QStringLiteral("/usr/bin/csvmidi");
  if (!QFile::exists(csvmidi)) GTEST_SKIP() << "csvmidi is not installed";
  QTemporaryDir dir;
  const QString csv = dir.filePath("song.csv");
  const QString mid = dir.filePath("song.mid");
  // At 96 ticks a quarter, the melody's note-ons use velocity 0 as their offs. The bass uses
  // explicit note-offs on channel 1.
  test_support::writeFile(csv, QByteArrayLiteral(
      "0, 0, Header, 1, 3, 96\n"
      "1, 0, Start_track\n"
      "1, 0, Tempo, 500000\n"
      "1, 0, Time_signature, 3, 2, 24, 8\n"
      "1, 0, End_track\n"
      "2, 0, Start_track\n"
      "2, 0, Title_t, \"Melody\"\n"
      "2, 0, Program_c, 0, 73\n"
      "2, 0, Note_on_c, 0, 67, 90\n"
      "2, 96, Note_on_c, 0, 67, 0\n"
      "2, 96, Note_on_c, 0, 69, 90\n"
      "2, 144, Note_on_c, 0, 69, 0\n"
      "2, 144, Note_on_c, 0, 71, 90\n"
      "2, 192, Note_on_c, 0, 71, 0\n"
      "2, 192, Note_on_c, 0, 72, 90\n"
      "2, 480, Note_on_c, 0, 72, 0\n"
      "2, 480, End_track\n"
      "3, 0, Start_track\n"
      "3, 0, Title_t, \"Bass\"\n"
      "3, 0, Program_c, 1, 32\n"
      "3, 0, Note_on_c, 1, 48, 80\n"
      "3, 192, Note_off_c, 1, 48, 0\n"
      "3, 192, Note_on_c, 1, 43, 80\n"
      "3, 384, Note_off_c, 1, 43, 0\n"
      "3, 384, End_track\n"
      "0, 0, End_of_file\n"));
  ASSERT_EQ(QProcess::execute(csvmidi, {csv, mid}), 0);
  // csvmidi compresses runs of one status; the file must show it did.
  const QByteArray bytes = test_support::readFile(mid);
  // The bytes 90 45 would be a note-on status right before note 69 (0x45), so their absence shows
  // that note rode on running status.
  ASSERT_FALSE(bytes.contains(QByteArray::fromHex("9045")));

  ImportOptions options;
  // Three beats a bar make a bar 288 ticks long, matching the file's time signature.
  options.beats = 3;
  ImportTracks tracks;
  ASSERT_TRUE(ParseMidiFile(mid.toStdString(), options, tracks));
  ASSERT_EQ(tracks.count, 3);
  EXPECT_EQ(tracks.tracks[1].name, "Melody");
  EXPECT_EQ(tracks.tracks[2].name, "Bass");
  // Note 72 starts at tick 192 and lasts 288 ticks. One beat of it completes the bar, and the half
  // note left over is tied into the next bar.
  EXPECT_EQ(textOf(tracks, 1), "5 z6z7 8Z1/8V1:");
  // The second bass note runs from tick 192 to 384 and crosses the bar line at 288, so it is split
  // into two tied pieces.
  EXPECT_EQ(textOf(tracks, 2), "*1:(Z5/(V5");
}

}  // namespace
}  // namespace cantivo::midi::midiload
