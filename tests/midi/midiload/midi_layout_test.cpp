// How imported tracks are laid out as score lines and written into a document.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/code/utf.h"
#include "document/schema/document_schema.h"
#include "midi/midiload/midi_document.h"
#include "midi/midiload/midi_layout.h"
#include "platform/db/recordset.h"

namespace cantivo::midi::midiload {
namespace {

// Every character is 100 twips wide; a line is 400 high.
class FixedMeasurer : public layout::TextMeasurer {
 public:
  double widthTwips(std::u32string_view text, const layout::FontSpec&) const override {
    return 100.0 * static_cast<double>(text.size());
  }
  double heightTwips(std::u32string_view, const layout::FontSpec&) const override { return 400; }
};

ImportTracks tracksOf(std::initializer_list<const char32_t*> texts) {
  ImportTracks tracks;
  for (const char32_t* t : texts) {
    auto& track = tracks.tracks[static_cast<std::size_t>(tracks.count++)];
    track.text = t;
    track.selected = true;
  }
  return tracks;
}

// Every track there can be, each chosen, of two bars.
ImportTracks allTracksChosen() {
  ImportTracks tracks;
  for (int i = 0; i < kMaxImportTracks; ++i) {
    tracks.tracks[static_cast<std::size_t>(i)].text = U"1/2/";
    tracks.tracks[static_cast<std::size_t>(i)].selected = true;
  }
  tracks.count = kMaxImportTracks;
  return tracks;
}

std::string text(const ImportedLine& line) { return textcode::u32ToUtf8(line.text); }

TEST(MidiLayout, FixedBarsPerLineWithOneVoiceLinePerChosenTrack) {
  ImportTracks tracks = tracksOf({U"1/2/3/4/5/", U"", U"5/4/3/", U"7/7/7/7/7/"});
  tracks.tracks[3].selected = false;
  ImportOptions options;
  options.barsPerLine = 2;
  const MidiPageLayout page{10000, 16000, "rododudarodo"};
  const auto lines = LoadMidiStr(tracks, options, page, FixedMeasurer());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(text(lines[0]), "1/2/\r\n5/4/");
  EXPECT_EQ(text(lines[1]), "3/4/\r\n3/");
  EXPECT_EQ(text(lines[2]), "5/");
  EXPECT_EQ(lines[0].voices, 2);
  EXPECT_EQ(lines[2].voices, 1);
  // A line is 0.8 of the page wide and centred; each voice takes one line height.
  EXPECT_DOUBLE_EQ(lines[0].x, 1000);
  EXPECT_DOUBLE_EQ(lines[0].w, 9000);
  EXPECT_DOUBLE_EQ(lines[0].y, 2000);
  EXPECT_DOUBLE_EQ(lines[0].h, 2400);
  EXPECT_DOUBLE_EQ(lines[1].y, 2800);
  EXPECT_DOUBLE_EQ(lines[2].y, 3600);
}

TEST(MidiLayout, FitByWidthEndsALineOnceATrackPassesSixTenthsOfIt) {
  // 0.6 x 0.8 x 10000 = 4800 twips: 48 characters; chord groups count as one.
  std::u32string bar = U"1 2 3 4 5 6 7 1/";         // 16 characters
  std::u32string chords = U"q135w q135w q135w q1w/";  // 8 as measured
  std::u32string a, b;
  for (int i = 0; i < 7; ++i) {
    a += bar;
    b += chords;
  }
  ImportTracks tracks = tracksOf({a.c_str(), b.c_str()});
  ImportOptions options;  // fit by width
  const auto lines = LoadMidiStr(tracks, options, {10000, 16000, "f"}, FixedMeasurer());
  ASSERT_EQ(lines.size(), 2u);
  // Three bars of the first track are 48 characters, not wider; the fourth passes.
  EXPECT_EQ(text(lines[0]), textcode::u32ToUtf8(bar + bar + bar + bar) + "\r\n" +
                                textcode::u32ToUtf8(chords + chords + chords + chords));
  EXPECT_EQ(text(lines[1]), textcode::u32ToUtf8(bar + bar + bar) + "\r\n" +
                                textcode::u32ToUtf8(chords + chords + chords));
}

TEST(MidiLayout, PagesAdvanceAndAllTwentyOneTracksAreLaidOut) {
  const ImportTracks tracks = allTracksChosen();
  ImportOptions options;
  options.barsPerLine = 1;
  // 21 voices of 400 twips: one line a page of 12000.
  const auto lines = LoadMidiStr(tracks, options, {10000, 12000, "f"}, FixedMeasurer());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].voices, 21);
  EXPECT_EQ(lines[0].page, 0);
  EXPECT_EQ(lines[1].page, 1);
  EXPECT_DOUBLE_EQ(lines[1].y, 2000);
  EXPECT_TRUE(LoadMidiStr(ImportTracks{}, options, {}, FixedMeasurer()).empty());
}

// A system taller than a page: no page is left empty before it, and the caller is told it does
// not fit (a page of 8000 holds 15 voice lines of 400 below the first line's top).
TEST(MidiLayout, ASystemTallerThanThePageStaysOnTheFirstPageAndIsReportedTooTall) {
  const ImportTracks tracks = allTracksChosen();
  ImportOptions options;
  options.barsPerLine = 1;
  const MidiPageLayout page{10000, 8000, "f"};
  EXPECT_EQ(VoicesPerPage(page, FixedMeasurer()), 15);
  const auto lines = LoadMidiStr(tracks, options, page, FixedMeasurer());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].page, 0) << "no empty page before the first line";
  EXPECT_DOUBLE_EQ(lines[0].y, 2000);
  EXPECT_EQ(lines[1].page, 1);
  EXPECT_EQ(TallestSystem(lines), 21);
  EXPECT_EQ(TallestSystem({}), 0);
  EXPECT_EQ(VoicesPerPage({10000, 2100, "f"}, FixedMeasurer()), 0);
}

TEST(MidiDocument, ATooTallSystemIsRefusedAndNothingIsWritten) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("import.cvd").toStdString();
  document::createEmptyDocument(path);
  db::Database file = db::Database::open(path);
  // A page of 8000 holds 15 voice lines of 400.
  db::Recordset header(file, document::headerTable());
  header.edit();
  header.set("pich", 8000.0);
  header.update();
  const ImportTracks tracks = allTracksChosen();
  std::string error;
  EXPECT_FALSE(importTracks(tracks, file, {}, "f", FixedMeasurer(), error));
  EXPECT_EQ(error, "a system of 21 voice lines does not fit a page, which holds 15");
  db::Recordset mem(file, document::memTable(), db::Query().where("t", db::Op::kEq, 1));
  EXPECT_TRUE(mem.eof());
}

TEST(MidiDocument, ImportedLinesAreNotationRecordsOfTheScoreLayer) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("import.cvd").toStdString();
  document::createEmptyDocument(path);
  db::Database file = db::Database::open(path);
  const MidiPageLayout page = pageLayoutOf(file, "rododudarodo");
  EXPECT_DOUBLE_EQ(page.pageWidthTwips, document::HeaderDefaults::kPicwTwips);
  EXPECT_DOUBLE_EQ(page.pageHeightTwips, document::HeaderDefaults::kPichTwips);
  ImportedLine line;
  line.text = U"1 2 3 4/\r\n<5 6 7 81/";
  line.x = 1190.5;
  line.w = 10716.5;
  line.y = 2000;
  line.h = 2400;
  line.page = 1;
  line.voices = 2;
  writeImportedLines(file, {line}, "rododudarodo", 255);
  db::Recordset mem(file, document::memTable());
  ASSERT_EQ(mem.recordCount(), 1);
  EXPECT_EQ(mem.value("datap").toText(), "1 2 3 4/\r\n<5 6 7 81/");
  EXPECT_TRUE(mem.value("note").toBool());
  EXPECT_EQ(mem.value("t").toInt(), 1);
  EXPECT_EQ(mem.value("p").toInt(), 1);
  EXPECT_EQ(mem.value("fn").toText(), "rododudarodo");
  EXPECT_DOUBLE_EQ(mem.value("fs").toDouble(), 16);
  EXPECT_EQ(mem.value("fc").toInt(), 255);
  EXPECT_DOUBLE_EQ(mem.value("x").toDouble(), 1190.5);
  EXPECT_DOUBLE_EQ(mem.value("h").toDouble(), 2400);
  EXPECT_EQ(mem.value("bak").toText(), "");
  EXPECT_EQ(mem.value("exp").toText(), "");
}

}  // namespace
}  // namespace cantivo::midi::midiload
