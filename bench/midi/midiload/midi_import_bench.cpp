// Import of a four-minute, eight-track file (120 quarters a minute) into a new document: read,
// written as score text, laid out with the notation font and stored. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "document/schema/document_schema.h"
#include "midi/midiload/load_midi_file.h"
#include "midi/midiload/midi_document.h"
#include "render/fonts/notation_fonts.h"
#include "render/layout_measure/font_measurer.h"
#include "support/bench_application.h"

namespace {

using namespace cantivo;
using namespace cantivo::midi::midiload;

// Writes v as a MIDI variable-length number: seven bits a byte, most significant first, the top
// bit set on all but the last. For example, 480 = 3 × 128 + 96 gives 0x83 then 0x60.
void varLen(std::string& out, std::uint32_t v) {
  // Five bytes of seven bits hold any 32-bit value.
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
  while (n > 0) out.push_back(buf[--n]);
}

// Writes the low n bytes of v, most significant first.
void be(std::string& out, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Eight tracks of 480 beats: eighths, quarters, dotted notes, triplets, chords and rests.
std::string fourMinuteFile() {
  constexpr int kQ = 480;
  // Lengths in ticks: 480 quarter, 240 eighth, 720 dotted quarter, 160 triplet eighth, 960 half.
  const int pattern[] = {kQ, kQ / 2, kQ / 2, kQ * 3 / 2, kQ / 2, kQ / 3, kQ / 3, kQ / 3, kQ * 2, kQ};
  std::string out = "MThd";
  // Header chunk: length 6, format 1, 8 tracks, 480 ticks to the quarter.
  be(out, 6, 4);
  be(out, 1, 2);
  be(out, 8, 2);
  be(out, kQ, 2);
  for (int t = 0; t < 8; ++t) {
    std::string track;
    int ticks = 0;
    int i = 0;
    // 480 quarters at 120 a minute last four minutes.
    while (ticks < 480 * kQ) {
      // Starting the pattern t places later spreads the lengths differently on each track.
      const int len = pattern[(i + t) % 10];
      // Pitches stay between 48 and 77.
      const int note = 48 + (i * 5 + t * 3) % 30;
      // Tracks 0, 3 and 6 add a second note 4 semitones up on every fourth note.
      const bool chord = t % 3 == 0 && i % 4 == 0;
      varLen(track, (i % 7 == 3) ? kQ / 2 : 0);  // a rest now and then
      // Note-on on channel 0 with velocity 90; the note-off below uses 0x80 and velocity 0.
      track += {char(0x90), char(note), char(90)};
      if (chord) {
        varLen(track, 0);
        track += {char(0x90), char(note + 4), char(90)};
      }
      varLen(track, std::uint32_t(len));
      track += {char(0x80), char(note), char(0)};
      if (chord) {
        varLen(track, 0);
        track += {char(0x80), char(note + 4), char(0)};
      }
      // Time moves on by the note and any rest before it; for example i = 3 on track 0 (pattern
      // 720) adds 240 + 720 = 960 ticks.
      ticks += len + ((i % 7 == 3) ? kQ / 2 : 0);
      ++i;
    }
    // End-of-track meta event at delta 0.
    track += {char(0), char(0xFF), char(0x2F), char(0)};
    out += "MTrk";
    be(out, std::uint32_t(track.size()), 4);
    out += track;
  }
  return out;
}

void BM_ImportFourMinutesOfEightTracks(benchmark::State& state) {
  bench::benchApplication();
  static const bool fonts = render::registerNotationFonts(render::notationFontDir()).ok();
  if (!fonts) state.SkipWithError("notation fonts missing");
  const std::string bytes = fourMinuteFile();
  layout::FontMeasurer measurer;
  QTemporaryDir dir;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass gets a new file, d0.cvd, d1.cvd and so on, made with timing paused, so the import
    // always writes into an empty document.
    const std::string path = dir.filePath(QString("d%1.cvd").arg(n++)).toStdString();
    document::createEmptyDocument(path);
    db::Database file = db::Database::open(path);
    state.ResumeTiming();
    ImportTracks tracks;
    ImportOptions options;
    if (!ParseMidiBytes(bytes, options, tracks)) state.SkipWithError("not read");
    // Every parsed track is marked for import.
    for (auto& t : tracks.tracks) t.selected = true;
    // Lines are planned for the new file's page layout with the score font.
    const auto lines = LoadMidiStr(tracks, options, pageLayoutOf(file, render::kScoreFontFamily), measurer);
    writeImportedLines(file, lines, render::kScoreFontFamily, 0);
    benchmark::DoNotOptimize(lines.size());
  }
}
BENCHMARK(BM_ImportFourMinutesOfEightTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
