// What each kind of track becomes as score text, from byte fixtures made here.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/code/utf.h"
#include "midi/midiload/load_midi_file.h"
#include "midi_fixture.h"

namespace cantivo::midi::midiload {
namespace {

using test::SmfBuilder;

constexpr int kQ = 480;  // ticks a quarter

std::string textOf(const ImportTracks& tracks, int index) {
  return textcode::u32ToUtf8(tracks.tracks[static_cast<std::size_t>(index)].text);
}

// The text of the one note track of a file (track 1; track 0 is a tempo track).
std::string imported(const SmfBuilder& file, ImportOptions options = {}) {
  ImportTracks tracks;
  EXPECT_TRUE(ParseMidiBytes(file.bytes(), options, tracks));
  return textOf(tracks, 1);
}

SmfBuilder withTempoTrack() {
  SmfBuilder file;
  file.track().meta(0, 0x51, std::string("\x07\xA1\x20", 3)).end();
  file.track();
  return file;
}

ImportOptions noTies() {
  ImportOptions o;
  o.tiesOn = false;
  return o;
}

TEST(MidiTrackText, FourQuartersMakeOneBar) {
  auto file = withTempoTrack();
  file.note(60, kQ).note(62, kQ).note(64, kQ).note(65, kQ).end();
  EXPECT_EQ(imported(file), "1 2 3 4/");
}

TEST(MidiTrackText, LengthsAndTimesAsTheyAreWritten) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> notes;  // note, ticks
    int beats, unit;
    const char* text;
  };
  const Case cases[] = {
      {"a whole note takes three dashes", {{60, 4 * kQ}}, 4, 4, "1:::/"},
      {"a dotted half", {{60, 3 * kQ}, {62, kQ}}, 4, 4, "1::2/"},
      {"eighths are beamed by beats", {{60, kQ / 2}, {62, kQ / 2}, {64, kQ / 2}, {65, kQ / 2}}, 2, 4,
       "z1z2 z3z4/"},
      {"6/8 beams by three eighths", {{60, kQ / 2}, {62, kQ / 2}, {64, kQ / 2}, {65, kQ / 2}, {67, kQ / 2}, {69, kQ / 2}},
       6, 8, "z1z2z3 z4z5z6/"},
      {"6/8 writes no dashes: a long note is tied pieces", {{60, 3 * kQ}}, 6, 8, "Z1B; V1B;/"},
      {"a dotted eighth and a sixteenth", {{60, 3 * kQ / 4}, {62, kQ / 4}}, 1, 4, "z1N;x2/"},
      {"rests between notes", {{60, kQ}, {-1, kQ}, {62, kQ}}, 4, 4, "1 0 2"},
      {"accidentals once a bar", {{61, kQ}, {61, kQ}, {60, kQ}, {61, kQ}, {61, kQ}}, 4, 4,
       "<1 1 |1 <1/<1"},
  };
  for (const Case& c : cases) {
    auto file = withTempoTrack();
    std::uint32_t gap = 0;
    for (auto [note, ticks] : c.notes) {
      if (note < 0) {
        gap += static_cast<std::uint32_t>(ticks);
        continue;
      }
      file.note(note, static_cast<std::uint32_t>(ticks), gap);
      gap = 0;
    }
    file.end();
    ImportOptions options;
    options.beats = c.beats;
    options.beatUnit = c.unit;
    EXPECT_EQ(imported(file, options), c.text) << c.what;
  }
}

TEST(MidiTrackText, ANoteAcrossTheBarLineIsTiedOnlyWithTies) {
  auto file = withTempoTrack();
  // Three quarters, an eighth, then a quarter that starts half a beat before the bar line.
  file.note(60, kQ).note(62, kQ).note(64, kQ).note(65, kQ / 2).note(67, kQ).end();
  EXPECT_EQ(imported(file), "1 2 3 z4zZ5/zV5");
  EXPECT_EQ(imported(file, noTies()), "1 2 3 z4z5/z5");

  // A half note on the last beat: the first piece completes the bar and the rest is tied to it.
  auto late = withTempoTrack();
  late.note(60, kQ).note(62, kQ).note(64, kQ).note(65, 2 * kQ).end();
  EXPECT_EQ(imported(late), "1 2 3 Z4/V4");
  EXPECT_EQ(imported(late, noTies()), "1 2 3 4/4");
}

TEST(MidiTrackText, NotesStartingTogetherAreAChordUnlessChordsAreIgnored) {
  auto file = withTempoTrack();
  file.on(0, 60).on(0, 64).on(0, 67).off(kQ, 64).off(0, 67).off(0, 60).note(62, kQ).end();
  EXPECT_EQ(imported(file), "q135w 2");
  ImportOptions ignore;
  ignore.ignoreChords = true;
  EXPECT_EQ(imported(file, ignore), "5 2");
}

TEST(MidiTrackText, IgnoringRestsLetsEachNoteLastUntilTheNext) {
  auto file = withTempoTrack();
  file.note(60, kQ / 2).note(62, kQ / 2, kQ / 2).note(64, kQ, kQ / 2).end();
  EXPECT_EQ(imported(file), "z1z0 z2z0 3");
  ImportOptions ignore;
  ignore.ignoreRests = true;
  EXPECT_EQ(imported(file, ignore), "1 2 3");
}

TEST(MidiTrackText, EighthTripletsAreMarkedAndTheBarGoesOnAfterThem) {
  auto file = withTempoTrack();
  file.note(60, kQ / 3).note(62, kQ / 3).note(64, kQ / 3);
  file.note(65, kQ).note(67, kQ).note(69, kQ);
  // A triplet that ends the bar: the bar line follows it.
  file.note(60, kQ).note(62, kQ).note(64, kQ);
  file.note(65, kQ / 3).note(67, kQ / 3).note(69, kQ / 3).note(71, kQ).end();
  EXPECT_EQ(imported(file), "Tz1z2Vz3 4 5 6/1 2 3 Tz4z5Vz6/7");
}

TEST(MidiTrackText, AnOverlappedNoteKeepsItsPitchUntilTheNextStarts) {
  auto file = withTempoTrack();
  // Legato: each note is released a little after the next one starts.
  file.on(0, 60).on(kQ, 62).off(20, 60).on(kQ - 20, 64).off(20, 62).off(kQ - 20, 64).end();
  EXPECT_EQ(imported(file), "1 2 3");
}

TEST(MidiTrackText, OnsetsAreRoundedFromTheirTimeSoBarsDoNotDrift) {
  auto file = withTempoTrack();
  // 64 notes of two and a half 32nds each fill five bars of 4/4.
  for (int i = 0; i < 64; ++i) file.note(60, kQ * 5 / 16);
  file.end();
  const std::string text = imported(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 5) << text;
}

TEST(MidiTrackText, RunningStatusVelocityZeroAndOtherEventsBetweenNotes) {
  auto file = withTempoTrack();
  file.name("Melody");
  file.raw(0, {0xC0, 40});                            // program change
  file.raw(0, {0xF0, 3, 0x43, 0x12, 0xF7});           // system exclusive
  file.raw(0, {0xB0, 7, 100});                        // controller
  file.raw(0, {0x90, 60, 90}).raw(kQ, {60, 0});       // on, then off as velocity 0 by running status
  file.raw(0, {62, 90}).raw(kQ, {62, 0});
  file.raw(0, {0xE0, 0, 64});                         // pitch bend
  file.raw(0, {0xA0, 64, 10}).raw(0, {0x90, 64, 80}).raw(kQ, {0x80, 64, 0}).end();
  ImportTracks tracks;
  ASSERT_TRUE(ParseMidiBytes(file.bytes(), {}, tracks));
  EXPECT_EQ(tracks.count, 2);
  EXPECT_EQ(textOf(tracks, 1), "1 2 3");
  EXPECT_TRUE(tracks.tracks[1].named);
  EXPECT_EQ(tracks.tracks[1].name, "Melody");
  EXPECT_FALSE(tracks.tracks[0].named);
  EXPECT_EQ(textOf(tracks, 0), "");
}

TEST(MidiTrackText, TranspositionMovesEveryNote) {
  auto file = withTempoTrack();
  file.note(60, kQ).note(72, kQ).end();
  ImportOptions up;
  up.transpose = 2;
  EXPECT_EQ(imported(file, up), "2 82");
  ImportOptions down;
  down.transpose = -12;
  EXPECT_EQ(imported(file, down), "*1 1");
}

}  // namespace
}  // namespace cantivo::midi::midiload
