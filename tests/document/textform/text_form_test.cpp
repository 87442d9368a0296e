/*
 * Exercises the text form of a document: DBToTXT writes the header and each memo record as
 * KEY(value)= tokens, and TXTToDB reads such text into a document made by createEmptyDocument. The
 * fixture writes rows straight into memTable and reads them back ordered by y, so values can be
 * compared field by field. Further checks cover token splitting and the escaping of ")=" with
 * readTextTokens and CMDTXT, the carrying of missing keys from the previous record, errors on
 * values that are not numbers, GBK input, and a fuzz round trip.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>

#include "document/schema/document_schema.h"
#include "document/textform/text_form.h"
#include "platform/db/recordset.h"

namespace cantivo::document {
namespace {

class TextFormTest : public ::testing::Test {
 protected:
  // Each name gives a new empty document inside the temporary folder, removed with the fixture.
  db::Database fresh(const char* name) {
    const std::string path = dir.filePath(name).toStdString();
    createEmptyDocument(path);
    return db::Database::open(path);
  }
  // The db::Value fields may be null, which the round trip treats specially.
  struct Row {
    double x, y, w, h;
    int t, p;
    db::Value fn, fs, fc, fb, fi, bak, exp, note, datap;
  };
  void add(db::Database& file, const Row& r) {
    db::Recordset mem(file, memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
    mem.addNew();
    mem.set("x", r.x);
    mem.set("y", r.y);
    mem.set("w", r.w);
    mem.set("h", r.h);
    mem.set("t", r.t);
    mem.set("p", r.p);
    // Copies the nine nullable fields by name in one loop.
    for (auto [field, value] : {std::pair{"fn", &r.fn}, {"fs", &r.fs}, {"fc", &r.fc}, {"fb", &r.fb},
                                {"fi", &r.fi}, {"bak", &r.bak}, {"exp", &r.exp}, {"note", &r.note},
                                {"datap", &r.datap}}) {
      mem.set(field, *value);
    }
    mem.update();
  }
  // Columns come in a fixed order, x 0, y 1, w 2, h 3, t 4, p 5, fn 6, fs 7, fc 8, fb 9, fi 10,
  // bak 11, exp 12, note 13, datap 14, which the index fix-ups below rely on.
  std::vector<std::vector<db::Value>> rows(db::Database& file) {
    std::vector<std::vector<db::Value>> out;
    db::Recordset mem(file, memTable(), db::Query{}.orderBy("y"));
    for (; !mem.eof(); mem.moveNext()) {
      std::vector<db::Value> row;
      for (const char* f : {"x", "y", "w", "h", "t", "p", "fn", "fs", "fc", "fb", "fi", "bak", "exp",
                            "note", "datap"}) {
        row.push_back(mem.value(f));
      }
      out.push_back(row);
    }
    return out;
  }
  QTemporaryDir dir;
};

TEST_F(TextFormTest, ADocumentSurvivesTheRoundTrip) {
  db::Database source = fresh("a.cvd");
  {
    db::Recordset header(source, headerTable());
    header.edit();
    // Line breaks and trailing empty lines in the name must survive the trip.
    header.set("name", "春天\r\n第二行\r\n\r\n\r\n\r\n");
    header.set("jiepai", 62);
    header.set("diao", 3);
    header.set("speed", 96);
    // Parentheses and "=" inside a header value look like token syntax and must not end it.
    header.set("copyright", "(c) 2026 = free)");
    header.set("picw", 12000.5f);
    header.set("pich", 17000.f);
    header.set("sign", "1|0||2|");
    header.set("ver", "5;");
    header.update();
  }
  add(source, {500, 2000, 9000, 2400, 1, 0, "rododudarodo", 16.f, 255, true, false, "JJab",
               "1,0,,,,,,", true, "1 2 3 4/\r\n5 6 7 1/"});
  // Values holding ")=", "(" and the escape itself, CJK text, and null tag and exp.
  add(source, {600, 3000, 8000, 3300, 2, 1, "Noto Sans CJK SC", 12.f, 0, false, true, nullptr, nullptr,
               false, "歌词 a)=b (c) d)\\=e )"});
  add(source, {700, 4000, 7000, 4200, 3, 1, nullptr, 11.f, 0, false, false, "BC", "x)=", nullptr,
               ">img3cat\\file"});

  const std::string text = DBToTXT(source);
  db::Database copy = fresh("b.cvd");
  TXTToDB(text, copy);

  auto expected = rows(source);
  auto got = rows(copy);
  // Rows come back in y order 2000, 3000, 4000, the order they were added.
  ASSERT_EQ(got.size(), 3u);
  // A null tag and exp are written as empty tokens; empty exp reads as "0,".
  expected[1][11] = db::Value(std::string());
  expected[1][12] = db::Value(std::string("0,"));
  // A null NOTE writes no token and the earlier value is carried, as the form always did.
  expected[2][13] = db::Value(false);
  // The third row's null FN is likewise filled from the second row's font.
  expected[2][6] = db::Value(std::string("Noto Sans CJK SC"));
  for (std::size_t r = 0; r < got.size(); ++r) {
    for (std::size_t f = 0; f < got[r].size(); ++f) {
      // Compared as text, so a number read back as a different type still matches.
      EXPECT_EQ(got[r][f].toText(), expected[r][f].toText()) << "row " << r << " field " << f;
    }
  }
  db::Recordset header(copy, headerTable());
  EXPECT_EQ(header.value("name").toText(), "春天\r\n第二行\r\n\r\n\r\n\r\n");
  EXPECT_EQ(header.value("copyright").toText(), "(c) 2026 = free)");
  EXPECT_EQ(header.value("jiepai").toInt(), 62);
  EXPECT_DOUBLE_EQ(header.value("picw").toDouble(), 12000.5);
  EXPECT_EQ(header.value("sign").toText(), "1|0||2|");
  EXPECT_EQ(header.value("ver").toText(), "5;");
}

// A backslash before the "=" of ")=" keeps the pair inside the value, and a doubled backslash
// stands for one. So the text a)\\=b)= reads as a)\=b, and CMDTXT writes the matching escapes.
TEST_F(TextFormTest, TokensAsTheReaderSeesThem) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> tokens;
  };
  const Case cases[] = {
      {"X(1)=Y(2)=", {{"X", "1"}, {"Y", "2"}}},
      {"DATAP(f(x) y)=", {{"DATAP", "f(x) y"}}},
      {"DATAP(a)=b)=", {{"DATAP", "a"}}},  // an unescaped ")=" ends the value
      {"DATAP(a)\\=b)=", {{"DATAP", "a)=b"}}},
      {"DATAP(a)\\\\=b)=", {{"DATAP", "a)\\=b"}}},
      {"X(1)=\r\nY(2)=\r\n", {{"X", "1"}, {"Y", "2"}}},
      {"X(1)=Y(2", {{"X", "1"}}},  // no end: dropped
      {"", {}},
      {"no tokens", {}},
  };
  for (const Case& c : cases) {
    const auto tokens = readTextTokens(c.text);
    ASSERT_EQ(tokens.size(), c.tokens.size()) << c.text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].key, c.tokens[i].first) << c.text;
      EXPECT_EQ(tokens[i].value, c.tokens[i].second) << c.text;
    }
  }
  EXPECT_EQ(CMDTXT("DATAP", "a)=b"), "DATAP(a)\\=b)=");
  EXPECT_EQ(CMDTXT("DATAP", "a)\\=b"), "DATAP(a)\\\\=b)=");
  EXPECT_EQ(CMDTXT("FN", "(x)"), "FN((x))=");
}

// The second record names only FS and DATAP, so X, P and BAK come from the first record. EXP,
// absent everywhere, reads as "0,", and the header takes "4.0;" as its ver.
TEST_F(TextFormTest, RecordsTakeMissingKeysFromTheRecordBeforeAndTheHeaderItsDefaults) {
  db::Database file = fresh("c.cvd");
  TXTToDB("NAME(Song)=X(100)=Y(200)=W(300)=H(400)=T(1)=P(2)=FS(10.5)=BAK(JJa)=DATAP(1 2)=\r\n"
          "FS(11.5)=DATAP(3 4)=",
          file);
  const auto got = rows(file);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1][0].toDouble(), 100);
  EXPECT_EQ(got[1][5].toInt(), 2);
  EXPECT_EQ(got[0][7].toDouble(), 10);  // halves to even
  // 11.5 rounds to 12, the even neighbour.
  EXPECT_EQ(got[1][7].toDouble(), 12);
  EXPECT_EQ(got[1][11].toText(), "JJa");
  EXPECT_EQ(got[0][12].toText(), "0,");
  db::Recordset header(file, headerTable());
  EXPECT_EQ(header.value("name").toText(), "Song");
  EXPECT_EQ(header.value("ver").toText(), "4.0;");
  // No PICW/PICH: the page size of the template stays.
  EXPECT_DOUBLE_EQ(header.value("picw").toDouble(), HeaderDefaults::kPicwTwips);
  EXPECT_DOUBLE_EQ(header.value("pich").toDouble(), HeaderDefaults::kPichTwips);
}

// X(wide) is not a number and raises TextFormError, but the record read before it stays in the
// file; NOTE(maybe) fails the same way.
TEST_F(TextFormTest, AValueThatIsNoNumberIsReportedAndEarlierRecordsStay) {
  db::Database file = fresh("d.cvd");
  EXPECT_THROW(TXTToDB("X(1)=DATAP(a)=X(wide)=DATAP(b)=", file), TextFormError);
  EXPECT_EQ(rows(file).size(), 1u);
  db::Database other = fresh("e.cvd");
  EXPECT_THROW(TXTToDB("NOTE(maybe)=DATAP(a)=", other), TextFormError);
}

TEST_F(TextFormTest, GbkFilesAreReadAsWellAsUtf8) {
  const std::string gbk("\xB4\xBA\xCC\xEC", 4);  // 春天 in GBK
  EXPECT_EQ(textFormFromBytes("NAME(" + gbk + ")="), "NAME(春天)=");
  EXPECT_EQ(textFormFromBytes("NAME(春天)="), "NAME(春天)=");
}

// Random edits of a valid text must either be read or be refused with TextFormError, never
// anything else. The fixed seed makes every run produce the same texts.
TEST_F(TextFormTest, FuzzedTextsAreReadOrRefusedWithoutAFault) {
  const std::string seed =
      "NAME(a)=JIEPAI(31)=PICW(11907)=X(1)=Y(2)=W(3)=H(4)=T(1)=P(0)=FN(f)=FS(16)=FC(0)=FB(0)=FI(-1)="
      "BAK(JJa)=EXP(0,)=NOTE(True)=DATAP(1 2)\\=3)=";
  std::mt19937 random(32);
  const std::string alphabet = "()=\\XYDATP0123456789.-\r\n ";
  int read = 0;
  for (int round = 0; round < 200; ++round) {
    std::string text = seed;
    // One to six edits per round, rising with the round number.
    for (int c = 0; c < 1 + round % 6; ++c) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + random() % 4); break;
        default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      }
      // An empty text would make the next modulo by text.size() divide by zero.
      if (text.empty()) text = "(";
    }
    db::Database file = fresh(("f" + std::to_string(round) + ".cvd").c_str());
    try {
      TXTToDB(text, file);
      ++read;
      // Whatever was read writes out and reads back the same.
      const std::string written = DBToTXT(file);
      db::Database again = fresh(("g" + std::to_string(round) + ".cvd").c_str());
      TXTToDB(written, again);
      // One write then read must reach a fixed point: writing again gives the same text.
      EXPECT_EQ(DBToTXT(again), written) << text;
    } catch (const TextFormError&) {
    }
  }
  // Guards against edits so harsh that every text is refused and the round-trip check never runs.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace cantivo::document
