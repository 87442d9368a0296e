// MIDI files of real music, written here note by note, imported as notation and exported again:
// the notes that come out are the notes that went in (pitch, start, length).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "document/schema/document_schema.h"
#include "midi/midiload/midi_document.h"
#include "midi/walk/midi_export.h"
#include "midi/walk/page_walk.h"
#include "midi/midiload/midi_fixture.h"
#include "render/layout/fixed_measurer.h"

namespace cantivo::midi {
namespace {

constexpr int kQuarter = 480;  // ticks of a quarter, in and out

struct Note {
  int pitch = 60;
  int start = 0;   // ticks from the first bar
  int length = kQuarter;
  bool operator==(const Note&) const = default;
  bool operator<(const Note& o) const { return std::tie(start, pitch, length) < std::tie(o.start, o.pitch, o.length); }
};

void PrintTo(const Note& n, std::ostream* os) { *os << "{" << n.pitch << " @" << n.start << " +" << n.length << "}"; }

// A meta event placed at a tick of the first track (tempo, key).
struct Meta {
  int tick = 0;
  int type = 0x51;
  std::string data;
};

// Builds a track's notes from (pitch, length) pairs played one after the other; pitch 0 rests.
std::vector<Note> sequence(std::initializer_list<std::pair<int, int>> items, int from = 0) {
  std::vector<Note> out;
  int t = from;
  for (const auto& [pitch, length] : items) {
    if (pitch > 0) out.push_back({pitch, t, length});
    t += length;
  }
  return out;
}

std::vector<Note> chords(std::initializer_list<std::pair<std::vector<int>, int>> items) {
  std::vector<Note> out;
  int t = 0;
  for (const auto& [pitches, length] : items) {
    for (int p : pitches) out.push_back({p, t, length});
    t += length;
  }
  return out;
}

// The file: a conductor track with the metas, then one track per voice. Notes of a track are
// written in time order; a chord's notes start and end together.
std::string smfOf(const std::vector<std::vector<Note>>& voices, const std::vector<Meta>& metas) {
  midiload::test::SmfBuilder file(kQuarter);
  file.track().name("Conductor");
  int at = 0;
  for (const Meta& m : metas) {
    file.meta(std::uint32_t(m.tick - at), m.type, m.data);
    at = m.tick;
  }
  file.end();
  for (const auto& voice : voices) {
    file.track();
    struct Event {
      int tick;
      bool on;
      int pitch;
    };
    std::vector<Event> events;
    for (const Note& n : voice) {
      events.push_back({n.start, true, n.pitch});
      events.push_back({n.start + n.length, false, n.pitch});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);  // offs before ons at one tick
    });
    int last = 0;
    for (const Event& e : events) {
      const auto delta = std::uint32_t(e.tick - last);
      e.on ? file.on(delta, e.pitch) : file.off(delta, e.pitch);
      last = e.tick;
    }
    file.end();
  }
  return file.bytes();
}

// Every note of a standard MIDI file, all tracks and channels, in ticks of a quarter of 480.
std::vector<Note> notesOf(const std::string& bytes) {
  std::vector<Note> out;
  const auto u = [&](std::size_t i) { return i < bytes.size() ? int(std::uint8_t(bytes[i])) : 0; };
  if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) return out;
  const int division = u(12) << 8 | u(13);
  std::size_t pos = 8 + std::size_t(u(4) << 24 | u(5) << 16 | u(6) << 8 | u(7));
  while (pos + 8 <= bytes.size()) {
    const std::size_t length = std::size_t(u(pos + 4) << 24 | u(pos + 5) << 16 | u(pos + 6) << 8 | u(pos + 7));
    const bool track = bytes.compare(pos, 4, "MTrk") == 0;
    std::size_t i = pos + 8;
    const std::size_t end = std::min(bytes.size(), i + length);
    pos = end;
    if (!track) continue;
    long tick = 0;
    int status = 0;
    std::map<std::pair<int, int>, long> sounding;  // (channel, pitch) -> start
    const auto varLen = [&] {
      long v = 0;
      for (int k = 0; k < 4 && i < end; ++k) {
        const int b = u(i++);
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      return v;
    };
    while (i < end) {
      tick += varLen();
      if (u(i) & 0x80) status = u(i++);
      if (status == 0xFF) {
        ++i;
        i += std::size_t(varLen());
        status = 0;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        i += std::size_t(varLen());
        status = 0;
        continue;
      }
      const int kind = status & 0xF0;
      const int channel = status & 0x0F;
      const int data1 = u(i);
      const int data2 = u(i + 1);
      i += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      const bool on = kind == 0x90 && data2 > 0;
      const bool off = kind == 0x80 || (kind == 0x90 && data2 == 0);
      const auto key = std::pair(channel, data1);
      if (off || on) {
        if (const auto it = sounding.find(key); it != sounding.end()) {
          if (tick > it->second)
            out.push_back({data1, int(it->second * kQuarter / division), int((tick - it->second) * kQuarter / division)});
          sounding.erase(it);
        }
      }
      if (on) sounding[key] = tick;
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string tempo(int microsecondsPerQuarter) {
  return {char(microsecondsPerQuarter >> 16 & 0xFF), char(microsecondsPerQuarter >> 8 & 0xFF),
          char(microsecondsPerQuarter & 0xFF)};
}
std::string key(int sharps, bool minor = false) { return {char(sharps), char(minor ? 1 : 0)}; }

struct Piece {
  const char* name;
  std::vector<std::vector<Note>> voices;
  std::vector<Meta> metas = {};
  // What the export gives where the notation cannot hold the file's times exactly; empty: the
  // notes as they went in.
  std::vector<Note> expected = {};
};

constexpr int q = kQuarter, e = kQuarter / 2, s = kQuarter / 4, h = 2 * kQuarter, w = 4 * kQuarter;

class ImportExportRoundTrip : public ::testing::TestWithParam<Piece> {};

// The file imported with the dialog's default options into a new document and exported again.
std::vector<Note> importedAndExported(const QTemporaryDir& dir, const std::string& in) {
  const std::string docPath = dir.filePath("song.cvd").toStdString();
  document::createEmptyDocument(docPath);
  db::Database doc = db::Database::open(docPath);
  layout::testing::FixedMeasurer measurer;
  std::string why;
  EXPECT_TRUE(midiload::importMidiFile(in, doc, {}, "rododudarodo", measurer, why)) << why;
  const std::string out = dir.filePath("out.mid").toStdString();
  PlainPageWalkHost host(doc);
  bool busy = false;
  std::string error;
  EXPECT_TRUE(exportMidiFile(doc, out, documentLayoutSettings(doc), measurer, host, busy, error)) << error;
  std::ifstream exported(out, std::ios::binary);
  return notesOf({std::istreambuf_iterator<char>(exported), std::istreambuf_iterator<char>()});
}

TEST_P(ImportExportRoundTrip, TheNotesComeOutAsTheyWentIn) {
  const Piece& piece = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string in = dir.filePath("in.mid").toStdString();
  {
    std::ofstream file(in, std::ios::binary);
    file << smfOf(piece.voices, piece.metas);
  }
  std::vector<Note> expected = piece.expected;
  if (expected.empty())
    for (const auto& voice : piece.voices) expected.insert(expected.end(), voice.begin(), voice.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(importedAndExported(dir, in), expected);
}

// A file another program wrote (csvmidi: running status, note-offs as note-ons of velocity 0,
// another division): a phrase with a note tied over the bar line and a held last note.
TEST(ImportExportRoundTripOfAnotherProgramsFile, TheNotesComeOutAsTheyWentIn) {
  const QString csvmidi = QStringLiteral("/usr/bin/csvmidi");
  if (!QFile::exists(csvmidi)) GTEST_SKIP() << "csvmidi is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString csv = dir.filePath("song.csv");
  {
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0, 0, Header, 1, 2, 96\n"
               "1, 0, Start_track\n1, 0, Tempo, 600000\n1, 0, Time_signature, 4, 2, 24, 8\n1, 0, End_track\n"
               "2, 0, Start_track\n2, 0, Program_c, 0, 40\n"
               "2, 0, Note_on_c, 0, 67, 90\n2, 96, Note_on_c, 0, 67, 0\n"
               "2, 96, Note_on_c, 0, 64, 90\n2, 144, Note_on_c, 0, 64, 0\n"
               "2, 144, Note_on_c, 0, 65, 90\n2, 192, Note_on_c, 0, 65, 0\n"
               "2, 192, Note_on_c, 0, 67, 90\n2, 480, Note_on_c, 0, 67, 0\n"
               "2, 480, Note_on_c, 0, 72, 90\n2, 576, Note_on_c, 0, 72, 0\n"
               "2, 576, Note_on_c, 0, 71, 90\n2, 768, Note_on_c, 0, 71, 0\n"
               "2, 768, End_track\n0, 0, End_of_file\n");
  }
  const QString mid = dir.filePath("song.mid");
  ASSERT_EQ(QProcess::execute(csvmidi, {csv, mid}), 0);
  const std::vector<Note> expected = {{67, 0, q}, {64, q, e}, {65, q + e, e}, {67, h, 3 * q}, {72, w + q, q},
                                      {71, w + h, h}};
  EXPECT_EQ(importedAndExported(dir, mid.toStdString()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Music, ImportExportRoundTrip,
    ::testing::Values(
        // A C held over three bars, then a D: one note each.
        Piece{"TiedOverThreeBars", {sequence({{60, 3 * w}, {62, q}})}},
        // Notes tied over the bar line from the middle of a bar.
        Piece{"TiedAcrossTheBarLine", {sequence({{67, q}, {69, q}, {71, q}, {72, h}, {71, q}, {69, q}, {67, w}})}},
        // Syncopation: an eighth, a quarter across the beam, an eighth; a half across the middle.
        Piece{"SplitAtTheBeam", {sequence({{64, e}, {65, q}, {67, e}, {69, q}, {71, h}, {72, q},
                                           {60, e}, {62, q}, {64, q}, {65, q}, {67, e}})}},
        // A note from the second eighth over two beats and a sixteenth: split at the beam and
        // again after its dashes, it is one note all the same.
        Piece{"HeldFromOffTheBeat", {sequence({{64, e}, {65, e + h + s}, {67, s}, {69, e}, {67, w}})}},
        // Dotted quarters and halves, a dotted eighth with its sixteenth.
        Piece{"DottedNotes", {sequence({{60, q + e}, {62, e}, {64, h + q}, {65, q}, {67, e + s}, {69, s},
                                        {71, q}, {72, h}})}},
        // Chords of three notes, a bass of two under a melody note.
        Piece{"Chords", {chords({{{60, 64, 67}, q}, {{60, 65, 69}, q}, {{59, 62, 67}, h},
                                 {{48, 55, 64}, h}, {{60, 64, 67}, h}})}},
        // A melody over a bass line: two tracks become two voice lines of one score line.
        Piece{"TwoVoices", {sequence({{72, q}, {74, q}, {76, h}, {77, e}, {76, e}, {74, q}, {72, h}}),
                            sequence({{48, h}, {55, h}, {53, h}, {48, h}})}},
        // A key of two sharps and then of one flat, the tempo changing on the way: the pitches,
        // accidentals included, stay as they were.
        Piece{"KeyAndTempoChanges",
              {sequence({{62, q}, {66, q}, {69, q}, {73, q}, {74, h}, {70, q}, {65, q}, {70, q}, {58, q},
                         {65, h}})},
              {{0, 0x51, tempo(500000)}, {0, 0x59, key(2)}, {2 * w, 0x51, tempo(400000)}, {2 * w, 0x59, key(-1)}}},
        // Eighth triplets: the notation holds three notes in a quarter, and playing gives them
        // 26, 26 and 28 parts of 80 so the next beat comes on time.
        Piece{"EighthTriplets",
              {sequence({{60, q / 3}, {62, q / 3}, {64, q / 3}, {65, q}, {67, h}})},
              {},
              {{60, 0, 156}, {62, 156, 156}, {64, 312, 168}, {65, q, q}, {67, h, h}}}),
    [](const ::testing::TestParamInfo<Piece>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantivo::midi
