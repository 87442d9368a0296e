/*
 * Tests the document properties logic. It covers reading key, time signature and tempo from title
 * records or the header, matching page sizes to the paper list, checking the edited boxes, and
 * writing header and title block back. checkProperties turns a PropertiesEdit into
 * CheckedProperties, which writeProperties stores. readDocumentProperties and loadheader read them
 * back, with title records taking precedence over header values. FakeMeasure gives fixed text
 * sizes, so title row positions can be checked exactly.
 */
#include "document/properties/document_properties.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"

namespace cantivo::document {
namespace {

namespace fs = std::filesystem;

// 60 twips a character per 10 points; a line 20 twips per point.
class FakeMeasure : public TextMeasure {
 public:
  // Width is 60 × characters × points / 10, so one character at 11 points is 66 twips; height is
  // 20 × points, so 220 at 11 points.
  double widthTwips(std::string_view text, const EditorFont& f) const override {
    return 60.0 * double(text.size()) * f.sizePoints / 10;
  }
  double heightTwips(std::string_view, const EditorFont& f) const override {
    return 20.0 * f.sizePoints;
  }
};

TEST(TitleReading, KeyAndTimeSignatureRecords) {
  struct Case {
    const char* text;
    int key;
    int numerator;    // list index: "1".."12"
    int denominator;  // list index: 2, 4, 8, 16
  } cases[] = {
      {"1=>E   gc", 5, 2, 2},   // bE 3/8: the flat's "b" is not the denominator
      {"1=C   fb", 0, 1, 1},    // C 2/4
      {"1=<F   pd", 8, 11, 3},  // #F 12/16
      {"1=>B   ea  ", 15, 0, 0},
  };
  for (const Case& c : cases) {
    TitleBlockValues v;
    // The key follows "1=", and the two letters after the blanks select the numerator and
    // denominator indices; trailing blanks are tolerated.
    readKeyRecord(c.text, v);
    EXPECT_EQ(v.diao, c.key) << c.text;
    EXPECT_EQ(v.jp1, c.numerator) << c.text;
    EXPECT_EQ(v.jp2, c.denominator) << c.text;
  }
  TitleBlockValues unknown;
  readKeyRecord("1=H   zz", unknown);
  // An unknown key leaves diao false, and an unknown signature leaves both indices at 1.
  EXPECT_FALSE(unknown.diao);
  EXPECT_EQ(unknown.jp1, 1);
  EXPECT_EQ(unknown.jp2, 1);
}

TEST(TitleReading, TempoRecord) {
  struct Case {
    const char* text;
    int glyph;
    const char* tempo;
  } cases[] = {{"l =96", 3, "96"}, {"k =72", 2, "72"}, {"i=60", 0, "60"}, {"=88", 1, "=88"}};
  for (const Case& c : cases) {
    TitleBlockValues v;
    // The letter before "=" selects the glyph index, with or without a blank. With no letter, the
    // index is 1 and the tempo keeps its "=".
    readTempoRecord(c.text, v);
    EXPECT_EQ(v.speedtype, c.glyph) << c.text;
    EXPECT_EQ(v.speed, c.tempo) << c.text;
  }
}

TEST(Paper, MatchesThePaperTableInEitherOrientation) {
  struct Case {
    int widthMm, heightMm;
    int paper;
  } cases[] = {
      {210, 297, 1}, {297, 210, 1}, {297, 420, 0}, {148, 210, 2},
      {250, 384, 3}, {384, 250, 3}, {182, 257, 4}, {250, 353, kCustomPaper}, {257, 364, kCustomPaper},
  };
  for (const Case& c : cases) {
    // Millimetres are converted with kTwipsPerMm and matched in portrait or landscape. 250 × 353
    // and 257 × 364 match no entry and give kCustomPaper.
    EXPECT_EQ(matchPaper(c.widthMm * kTwipsPerMm, c.heightMm * kTwipsPerMm), c.paper)
        << c.widthMm << " x " << c.heightMm;
  }
  // The template's A4 page in twips.
  EXPECT_EQ(matchPaper(11907, 16840), 1);
}

TEST(CheckProperties, EveryBoxIsCheckedBeforeAnythingIsWritten) {
  PropertiesEdit good;
  good.values.title = "Song";
  good.values.copyright = "Words: A";
  good.values.tempo = "96";
  good.widthMm = "210";
  good.heightMm = "297";
  struct Case {
    const char* name;
    std::function<void(PropertiesEdit&)> change;
    const char* key;
  } cases[] = {
      {"empty title", [](PropertiesEdit& e) { e.values.title.clear(); }, "Err_TitleEmpty"},
      {"empty copyright", [](PropertiesEdit& e) { e.values.copyright.clear(); }, "Err_CopyRTxtREmpty"},
      {"width text", [](PropertiesEdit& e) { e.widthMm = "wide"; }, "Err_InputInvalid"},
      {"width 0", [](PropertiesEdit& e) { e.widthMm = "0"; }, "Err_InputInvalid"},
      {"height 2001", [](PropertiesEdit& e) { e.heightMm = "2001"; }, "Err_InputInvalid"},
      {"tempo 0", [](PropertiesEdit& e) { e.values.tempo = "0"; }, "Err_InputInvalid"},
      {"tempo 1000", [](PropertiesEdit& e) { e.values.tempo = "1000"; }, "Err_InputInvalid"},
      {"tempo 90.5", [](PropertiesEdit& e) { e.values.tempo = "90.5"; }, "Err_InputInvalid"},
      {"tempo empty", [](PropertiesEdit& e) { e.values.tempo = ""; }, "Err_InputInvalid"},
      {"height 2000", [](PropertiesEdit& e) { e.heightMm = "2000"; }, ""},
      {"tempo 999", [](PropertiesEdit& e) { e.values.tempo = "999"; }, ""},
  };
  for (const Case& c : cases) {
    PropertiesEdit e = good;
    c.change(e);
    EXPECT_EQ(checkProperties(e, true).errorKey, c.key) << c.name;
  }
  // Passing false yields Err_UnableEdit even for a valid edit.
  EXPECT_EQ(checkProperties(good, false).errorKey, "Err_UnableEdit");
  const PropertiesCheck ok = checkProperties(good, true);
  ASSERT_TRUE(ok.ok());
  // A passing check converts 210 × 297 mm to 11907 × 16840 twips and the tempo text to the integer
  // 96.
  EXPECT_EQ(ok.checked.values.pageWidthTwips, 11907);
  EXPECT_EQ(ok.checked.values.pageHeightTwips, 16840);
  EXPECT_EQ(ok.checked.tempo, 96);
}

class PropertiesDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name carries the process id so concurrent runs don't share it, and anything
    // left from an earlier run is removed first.
    dir = fs::temp_directory_path() / ("cantivo_properties_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path doc = dir / "doc.cvd";
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", doc);
    file.emplace(db::Database::open(doc.string()));
    cursor.emplace(*file, memTable());
  }
  void TearDown() override {
    cursor.reset();
    file.reset();
    fs::remove_all(dir);
  }
  db::Recordset::EditMode none = db::Recordset::EditMode::kNone;
  void addRecord(int page, const std::string& bak, const std::string& text) {
    // Sets only p, bak and datap; other fields keep what the template gives a new record.
    cursor->open(memTable(), db::Query().top(1));
    cursor->addNew();
    cursor->set("p", page);
    cursor->set("bak", bak);
    cursor->set("datap", text);
    cursor->update();
  }
  void setHeader(const char* field, const db::Value& v) {
    // Edits the row the cursor lands on after opening the header table.
    cursor->open(headerTable());
    cursor->edit();
    cursor->set(field, v);
    cursor->update();
  }
  // bak and text of every record, in key order.
  std::vector<std::pair<std::string, std::string>> records() {
    std::vector<std::pair<std::string, std::string>> out;
    for (cursor->open(memTable()); !cursor->eof(); cursor->moveNext()) {
      out.emplace_back(cursor->value("bak").toText(), cursor->value("datap").toText());
    }
    return out;
  }
  CheckedProperties checked(int glyph, const std::string& tempo, bool applyToTitle) {
    // Starts from the stored properties, fills the boxes with fixed values in landscape 297 × 210,
    // and fails the calling test if checkProperties rejects them.
    PropertiesEdit e;
    e.values = readDocumentProperties(*cursor);
    e.values.title = "Spring";
    e.values.subtitle = "for choir";
    e.values.copyright = "Words: A";
    e.values.tempoGlyphIndex = glyph;
    e.values.tempo = tempo;
    e.values.keyIndex = 5;
    e.values.numeratorIndex = 2;
    e.values.denominatorIndex = 2;
    e.widthMm = "297";
    e.heightMm = "210";
    e.applyToTitle = applyToTitle;
    const PropertiesCheck c = checkProperties(e, true);
    EXPECT_TRUE(c.ok()) << c.errorKey;
    return c.checked;
  }
  fs::path dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
  FakeMeasure measure;
  TitleFonts fonts{"Serif", "Sans", "Sans"};
};

TEST_F(PropertiesDocTest, HeaderValuesOutsideTheListsSelectTheDefaults) {
  // The name field holds "\r\n"-separated lines read as title, subtitle, style, tempo glyph and
  // tempo text; "k " gives glyph index 2.
  setHeader("name", "T\r\nS\r\nSt\r\nk \r\nslowly\r\n");
  setHeader("jiepai", 197);  // numerator index 19, denominator index 7
  setHeader("diao", 40);
  // jiepai 197 and diao 40 lie outside the lists, so both signature indices fall back to 1 and the
  // key to 0.
  const DocumentProperties p = loadheader(*cursor);
  EXPECT_EQ(p.title, "T");
  EXPECT_EQ(p.style, "St");
  EXPECT_EQ(p.tempoGlyphIndex, 2);
  EXPECT_EQ(p.tempoText, "slowly");
  EXPECT_EQ(p.numeratorIndex, 1);
  EXPECT_EQ(p.denominatorIndex, 1);
  EXPECT_EQ(p.keyIndex, 0);
  setHeader("name", "Only a title");
  // A one-line name leaves the later lines empty.
  const DocumentProperties q = loadheader(*cursor);
  EXPECT_EQ(q.title, "Only a title");
  EXPECT_EQ(q.subtitle, "");
  EXPECT_EQ(q.tempoGlyphIndex, 1);  // no glyph line: "j"
}

TEST_F(PropertiesDocTest, TitleRecordsWinOverTheHeader) {
  setHeader("name", "Header title\r\n\r\n\r\nj\r\n\r\n");
  setHeader("speed", 120);
  addRecord(0, "JJ0,BT,title", "Record title");
  addRecord(0, "JJ0,BT,speed", "l =96");
  addRecord(0, "JJ0,BT,dpai", "1=>E   gc");
  // Title-block records on page 0 override the header's title, tempo, key and signature; header
  // speed 120 gives way to 96.
  const DocumentProperties p = readDocumentProperties(*cursor);
  EXPECT_EQ(p.title, "Record title");
  EXPECT_EQ(p.tempoGlyphIndex, 3);
  EXPECT_EQ(p.tempo, "96");
  EXPECT_EQ(p.keyIndex, 5);
  EXPECT_EQ(p.numeratorIndex, 2);
  EXPECT_EQ(p.denominatorIndex, 2);
  EXPECT_EQ(documentTitle(*cursor), "Record title");
}

TEST_F(PropertiesDocTest, OkWritesTheHeaderAndRebuildsOnlyTheTitleBlock) {
  addRecord(0, "JJ0,BT,title", "Old title");
  addRecord(2, "JJ0,BT,copyright", "Old words");
  addRecord(0, "LINKhttp://example.org/bt/song", "a hyperlink");
  addRecord(1, "BC", "4");
  DocumentSettings settings;
  writeProperties(*cursor, checked(2, "72", true), fonts, measure, settings);

  cursor->open(headerTable());
  // Empty style and tempo text keep their lines, and glyph index 2 is written back as "k " with
  // its blank.
  EXPECT_EQ(cursor->value("name").toText(), "Spring\r\nfor choir\r\n\r\nk \r\n\r\n");
  // jiepai stores numerator index × 10 + denominator index, so 2 and 2 give 22.
  EXPECT_EQ(cursor->value("jiepai").toInt(), 22);
  EXPECT_EQ(cursor->value("diao").toInt(), 5);
  EXPECT_EQ(cursor->value("speed").toInt(), 72);
  // The landscape edit stores width 16840 and height 11907, the portrait twips swapped.
  EXPECT_EQ(cursor->value("picw").toDouble(), 16840);
  EXPECT_EQ(cursor->value("pich").toDouble(), 11907);
  EXPECT_EQ(cursor->value("sign").toText(), encodeSign(settings));
  // The frame values equal 10 % and 90 % of the 16840 width and 5 % and 95 % of the 11907 height,
  // rounded: 1684, 15156, 595 and 11312.
  EXPECT_EQ(settings.PageFrame, (PageFrameTwips{1684, 595, 15156, 11312}));

  const auto rows = records();
  const std::vector<std::pair<std::string, std::string>> want{
      {"LINKhttp://example.org/bt/song", "a hyperlink"},
      {"BC", "4"},
      {"JJ0,BT,title", "Spring"},
      {"JJ0,BT,subtitle", "for choir"},
      {"JJ0,BT,dpai", "1=>E   gc"},
      {"JJ0,BT,copyright", "Words: A"},
      {"JJ0,BT,speed", "k =72"},
  };
  EXPECT_EQ(rows, want);
  // Reopening gives back the glyph with its blank.
  const DocumentProperties again = readDocumentProperties(*cursor);
  EXPECT_EQ(again.tempoGlyphIndex, 2);
  EXPECT_EQ(again.tempo, "72");
  EXPECT_EQ(again.keyIndex, 5);
}

TEST_F(PropertiesDocTest, WithoutApplyToTitleTheRecordsStay) {
  addRecord(0, "JJ0,BT,title", "Old title");
  DocumentSettings settings;
  writeProperties(*cursor, checked(1, "100", false), fonts, measure, settings);
  // Without applyToTitle the old title record stays, while the header, speed 100 included, is
  // still written.
  EXPECT_EQ(records(), (std::vector<std::pair<std::string, std::string>>{{"JJ0,BT,title", "Old title"}}));
  cursor->open(headerTable());
  EXPECT_EQ(cursor->value("speed").toInt(), 100);
}

TEST(TitleRows, PlacesTheBlockFromTheFrameAndTheBoxHeights) {
  FakeMeasure measure;
  DocumentProperties p;
  p.title = "T";
  p.subtitle = "Sub";
  p.style = "St";
  p.copyright = "Words";
  p.tempo = "96";
  p.tempoText = "slowly";
  p.pageWidthTwips = 10000;
  // Frame top 800 on a page 10000 twips wide.
  const auto rows = titleRows(p, 800, {"Serif", "Sans", "Sans"}, measure);
  ASSERT_EQ(rows.size(), 7u);
  // Title: 10 pixels under the frame, at least 200 pixels wide, centred.
  EXPECT_EQ(rows[0].y, 950);
  // 950 is 800 + 150, and the 3000-twip width centred on 10000 puts x at 3500; w holds the right
  // edge, not a width.
  EXPECT_EQ(rows[0].w - rows[0].x, 3000);
  EXPECT_EQ(rows[0].x, 3500);
  // h holds the bottom edge: y plus 400.
  EXPECT_EQ(rows[0].h, 950 + 400);
  // Subtitle: 0.85 of its own box height ("A" at 11 points + 400) lower.
  const double sysBox = 220 + 400;
  EXPECT_DOUBLE_EQ(rows[1].y, 950 + 0.85 * sysBox);
  const double t = rows[1].y + 0.75 * sysBox;
  EXPECT_DOUBLE_EQ(rows[2].y, t);
  EXPECT_EQ(rows[3].font.name, "ZAzi");
  EXPECT_DOUBLE_EQ(rows[3].x, 1200);
  EXPECT_DOUBLE_EQ(rows[3].y, t - 0.75 * (260 + 400));
  // Copyright: 200 twips narrower, its right edge at 90 % of the page less 200 twips.
  EXPECT_DOUBLE_EQ(rows[4].w, 8800);
  // The width is the larger of 900 and 66 × 6 = 396, less 200, which gives 700, with the right
  // edge at 8800: 90 % of 10000 less 200.
  EXPECT_DOUBLE_EQ(rows[4].w - rows[4].x, std::max(900.0, 66.0 * 6) - 200);
  EXPECT_EQ(rows[5].text, "j=96");
  // The tempo row lies 0.9 of its 600-twip box below t.
  EXPECT_DOUBLE_EQ(rows[5].y, t + 0.9 * (200 + 400));
  EXPECT_DOUBLE_EQ(rows[6].x, 2000);
  EXPECT_EQ(rows[6].exp, "0,1,");
  EXPECT_EQ(rows[0].exp, "1,1,");
}

}  // namespace
}  // namespace cantivo::document
