#include "document/loading/format_upgrade.h"

#include <QDir>
#include <QFile>

#include "document/options/record_exp.h"
#include "loading_fixture.h"
#include "platform/files/scratch_folder.h"

namespace cantivo::document {
namespace {

using testing::DocumentFixture;
using testing::Row;

const std::string kScore = "rododudarodo";

// Fields past the eighth are dropped, a missing trailing ";" is added, and the last check shows
// that upgrading twice gives the same result as upgrading once.
TEST(UpgradeFieldRules, VerKeepsItsFieldsAfterTheVersion) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"4.0;", "5;"},
      {"4", "5;"},
      {"5;", "5;"},
      {"4.1;True;10;20;30;40;False;900;0.5;", "5;True;10;20;30;40;False;900;0.5;"},
      {"3;a;b;c;d;e;f;g;h;i;j;", "5;a;b;c;d;e;f;g;h;"},  // fields past 8 are dropped
      {"4;;False;", "5;;False;"},
      {"4;True", "5;True;"},
  };
  for (const Case& c : cases) EXPECT_EQ(upgradeVer(c.in), c.out) << c.in;
  EXPECT_EQ(upgradeVer(upgradeVer("4.0;x;y;")), upgradeVer("4.0;x;y;"));
}

TEST(UpgradeFieldRules, SpacingDigits) {
  const std::pair<char32_t, int> digits[] = {{U'0', 0}, {U'4', 4}, {U'5', -1}, {U'9', -5}};
  // Digits 0 to 4 stand for themselves and 5 to 9 for -1 to -5; any other character has no value.
  for (auto [c, v] : digits) EXPECT_EQ(oldSpacingDigit(c), v);
  EXPECT_FALSE(oldSpacingDigit(U'a'));
  // In these cases only the second character decides the value: "13" gives 3 and "07" gives -3. A
  // non-digit second character, or a string shorter than two characters, gives 0.
  EXPECT_EQ(oldFullScoreSpacing("13"), 3);
  EXPECT_EQ(oldFullScoreSpacing("07"), -3);
  EXPECT_EQ(oldFullScoreSpacing("0x"), 0);
  EXPECT_EQ(oldFullScoreSpacing("1"), 0);
  EXPECT_EQ(oldFullScoreSpacing(""), 0);
}

TEST(UpgradeFieldRules, OldSignBecomes35Fields) {
  std::string expected = "1|1|0|0|0|0|0|0|" + std::string(27, '|');
  // Each character of the old sign becomes one field, and the remaining fields up to 35 are left
  // empty.
  EXPECT_EQ(upgradeOldSign("11000000"), expected);
  EXPECT_EQ(upgradeOldSign(""), std::string(35, '|'));
  const std::string longSign(40, '1');
  std::string forty;
  for (int i = 0; i < 35; ++i) forty += "1|";
  // A sign longer than 35 characters keeps only its first 35.
  EXPECT_EQ(upgradeOldSign(longSign), forty);
}

TEST(UpgradeFieldRules, OldSignLetters) {
  // Characters other than "d" and "f" pass through, including non-Latin ones.
  EXPECT_EQ(replaceOldSignLetters("1f2d3"), "1\u25582\u25573");
  EXPECT_EQ(replaceOldSignLetters("\u4e50ffd"), "\u4e50\u2558\u2558\u2557");
  EXPECT_EQ(replaceOldSignLetters("123"), "123");
}

TEST(UpgradeFieldRules, GapsFromTagDigits) {
  // "1" is 270 twips (18 px) high.
  EXPECT_EQ(rebuildGapField("JJ", true, 0, 270), "");
  // Score line: 18 * (spacing + d) / 9 pixels.
  EXPECT_EQ(rebuildGapField("JJ3", true, 1, 270), "8|");
  EXPECT_EQ(rebuildGapField("JJ5", true, 1, 270), "0|");   // 5 is -1
  // "9" stands for -5 and the spacing is 0, so 18 × -5 / 9 = -10.
  EXPECT_EQ(rebuildGapField("JJ9", true, 0, 270), "-10|");
  // A character that is no digit repeats the value before it, 0 at the start.
  EXPECT_EQ(rebuildGapField("JJx3y", true, 0, 270), "0|6|6|");
  // Other records: 18 * d / 4 pixels, halves to even (4.5 -> 4, 13.5 -> 14).
  EXPECT_EQ(rebuildGapField("DQ13", false, 3, 270), "4|14|");
  // At most 256 digits.
  EXPECT_EQ(rebuildGapField("JJ" + std::string(300, '0'), true, 0, 270).size(), 2u * 256u);
}

class FormatUpgrade : public DocumentFixture {};

TEST_F(FormatUpgrade, CurrentDocumentOpenedTwiceKeepsItsRecords) {
  const QString doc = makeDocument("current.cvd", "5;True;1190;842;10716;15996;True;900;0.5;",
                                   "1|2|||||||||||||||||||||||||||||||||||");
  addRecord(doc, {{"x", 100.5f}, {"y", 200}, {"w", 3000}, {"h", 800}, {"t", 1}, {"p", 0},
                  {"fn", kScore}, {"fs", 16}, {"fc", 255}, {"fb", true}, {"fi", false},
                  {"datap", "1d 2f 3|\r\n5f6d"}, {"note", true}, {"exp", "0,1,,,,,,"},
                  {"bak", "JK35"}, {"draw", "cached"}});
  addRecord(doc, {{"t", 0}, {"fn", "Arial"}, {"datap", "gone"}});
  addRecord(doc, {{"t", 0}, {"p", 1}, {"fn", "Arial"}, {"datap", "fd"}, {"draw", "x"}});
  addRecord(doc, {{"t", 2}, {"p", 1}, {"fn", "Arial"}, {"datap", "la la"}, {"note", false},
                  {"exp", "0,1,,,,3|4|,,"}, {"bak", "JJ"}});
  {
    db::Database d = db::Database::open(doc.toStdString());
    db::Recordset m(d, memTable(), db::Query().where("datap", db::Op::kEq, "gone"));
    // Deleting a record leaves a gap in the ids, which is what shows that the upgrade renumbers
    // the records from 1.
    m.remove();
  }
  addTract(doc, "Piano", 0, 1);
  const std::vector<Row> before = records(doc);
  const Row headerBefore = header(doc);

  // The second run works on the output of the first, so the two results being equal proves the
  // upgrade can be repeated safely.
  ASSERT_EQ(upgradeDocument(doc, env), UpgradeResult::kUpgraded);
  const std::vector<Row> once = records(doc);
  ASSERT_EQ(upgradeDocument(doc, env), UpgradeResult::kUpgraded);
  const std::vector<Row> twice = records(doc);

  EXPECT_EQ(once, twice);
  EXPECT_EQ(header(doc), headerBefore);
  ASSERT_EQ(once.size(), before.size());
  for (size_t i = 0; i < once.size(); ++i) {
    Row expected = before[i];
    // Apart from renumbered ids, the only changes are a cleared `draw` and defaults for a null
    // `bak` ("JJ") and a null `exp` ("0,").
    expected["bh"] = db::Value(static_cast<long long>(i + 1));  // ids renumbered from 1
    expected["draw"] = db::Value();
    if (expected["bak"].isNull()) expected["bak"] = "JJ";
    if (expected["exp"].isNull()) expected["exp"] = "0,";
    EXPECT_EQ(once[i], expected) << "record " << i;
  }
  // "d" and "f" are signs of the current format.
  EXPECT_EQ(once[0].at("datap").toText(), "1d 2f 3|\r\n5f6d");
  EXPECT_EQ(once[1].at("datap").toText(), "fd");
}

TEST_F(FormatUpgrade, ACurrentRecordKeepsItsFourSignsApartAndItsVoiceTags) {
  // "d", "f", "\u2557" and "\u2558" are four signs of the current format (four palette
  // buttons). The older formats' replacement of "d" and "f" would make two of them the same
  // as the other two on every open, a merge that cannot be undone; and the tag characters
  // after "JK" are voice tags now, not spacing digits to rebuild the gaps from.
  const QString doc = makeDocument("signs.cvd", "5;True;1190;842;10716;15996;True;900;0.5;",
                                   "1|2|||||||||||||||||||||||||||||||||||");
  const std::string signs = "d1 f2 \u25573 \u25584 /";
  addRecord(doc, {{"t", 1}, {"fn", kScore}, {"fs", 16}, {"datap", signs + "\r\n1 2 3 4 /"},
                  {"note", true}, {"exp", "0,1,,,,,,"}, {"bak", "JK12"}});
  // The same checks run after the first and after the second upgrade, so neither one alters the
  // signs or the voice tags.
  for (int open = 0; open < 2; ++open) {
    ASSERT_EQ(upgradeDocument(doc, env), UpgradeResult::kUpgraded);
    const std::vector<Row> r = records(doc);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("datap").toText(), signs + "\r\n1 2 3 4 /");
    EXPECT_EQ(r[0].at("exp").toText(), "0,1,,,,,,");
    EXPECT_EQ(r[0].at("bak").toText(), "JK12");
  }
}

TEST_F(FormatUpgrade, OlderDocumentGainsTheCurrentFields) {
  const QString doc = makeDocument("old.cvd", "4.0;", "11000000");
  addRecord(doc, {{"t", 0}, {"fn", kScore}, {"fs", 16}, {"datap", "1f2d"}, {"draw", "old"}});
  addRecord(doc, {{"t", 1}, {"fn", "Arial"}, {"fs", 16}, {"datap", "3f"}, {"bak", "JJ35"}});
  addRecord(doc, {{"t", 2}, {"fn", "Arial"}, {"fs", 12}, {"datap", "fd"}, {"bak", "JJ2"},
                  {"note", true}});
  addRecord(doc, {{"t", 3}, {"fn", "Arial"}, {"datap", ">img2cat.bmp"}, {"exp", "1,0,"}});
  addRecord(doc, {{"t", 0}, {"fn", "Arial"}, {"datap", "empty exp"}, {"exp", ""}, {"bak", "JJ1"}});
  addTract(doc, "Flute", 3, 73);

  // ChangDB reports the same upgrade as a bool, which is true here because the upgrade succeeded.
  ASSERT_TRUE(ChangDB(doc, env));

  const Row h = header(doc);
  EXPECT_EQ(h.at("ver").toText(), "5;");
  EXPECT_EQ(h.at("sign").toText(), "1|1|0|0|0|0|0|0|" + std::string(27, '|'));
  EXPECT_EQ(h.at("copyright").toText(), "words and music");

  const std::vector<Row> r = records(doc);
  ASSERT_EQ(r.size(), 5u);
  // Notation records: the score font, or a score line.
  EXPECT_TRUE(r[0].at("note").toBool());
  EXPECT_TRUE(r[1].at("note").toBool());
  EXPECT_FALSE(r[2].at("note").toBool());
  EXPECT_FALSE(r[3].at("note").toBool());
  EXPECT_EQ(r[0].at("datap").toText(), "1\u25582\u2557");
  EXPECT_EQ(r[1].at("datap").toText(), "3\u2558");
  // Records that are not notation keep their letters untouched.
  EXPECT_EQ(r[2].at("datap").toText(), "fd");
  for (const Row& row : r) EXPECT_TRUE(row.at("draw").isNull());
  EXPECT_EQ(r[0].at("bak").toText(), "JJ");
  // Gaps: score line 18 * (1 + 3) / 9 = 8 and 18 * (1 - 1) / 9 = 0; lyric 18 * 2 / 4 = 9.
  EXPECT_EQ(r[0].at("exp").toText(), "0,,,,,,,");
  // The spacing of 1 comes from the second character of the old sign "11000000".
  EXPECT_EQ(RecordExp::parse(r[1].at("exp").toText()).field(5), "8|0|");
  EXPECT_EQ(RecordExp::parse(r[2].at("exp").toText()).field(5), "9|");
  // An `exp` that already has its first fields keeps them and is padded to seven fields.
  EXPECT_EQ(r[3].at("exp").toText(), "1,0,,,,,,");
  // An empty `exp` still gets all seven fields; 18 * 1 / 4 = 4.5 pixels rounds to 4.
  EXPECT_EQ(r[4].at("exp").toText(), ",,,,,4|,,");

  db::Database d = db::Database::open(doc.toStdString());
  db::Recordset t(d, tractTable());
  ASSERT_EQ(t.recordCount(), 1);
  EXPECT_EQ(t.value("n").toText(), "Flute");
  EXPECT_EQ(t.value("q").toInt(), 73);
  EXPECT_EQ(t.value("v").toInt(), 7);
}

TEST_F(FormatUpgrade, PixelGapsFrom41AreKept) {
  struct Case {
    const char* ver;
    const char* exp;
    const char* datap;
    const char* gaps;
  } cases[] = {
      {"4.1;", "0,1,,,,3|4|,,", "fd", "3|4|"},             // pixel gaps already
      {"4.0;", "0,1,,,,3|4|,,", "\u2558\u2557", "0|"},      // too old: rebuilt
      {"4.1;", "0,1,,,,,,", "\u2558\u2557", "0|"},          // no gaps: rebuilt
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString doc = makeDocument(QStringLiteral("gap%1.cvd").arg(n++), c.ver, "x|");
    addRecord(doc, {{"t", 1}, {"fn", kScore}, {"fs", 16}, {"datap", "fd"}, {"bak", "JJ0"},
                    {"exp", c.exp}});
    ASSERT_TRUE(ChangDB(doc, env)) << c.ver;
    const Row r = records(doc).at(0);
    EXPECT_EQ(r.at("datap").toText(), c.datap) << c.ver << " " << c.exp;
    EXPECT_EQ(RecordExp::parse(r.at("exp").toText()).field(5), c.gaps) << c.ver << " " << c.exp;
    // A sign that already contains "|" is taken to be in the new form and is not expanded to 35
    // fields.
    EXPECT_EQ(header(doc).at("sign").toText(), "x|");  // the new form stays
  }
}

TEST_F(FormatUpgrade, RefusedFilesStayUntouched) {
  const struct {
    const char* ver;
    UpgradeResult result;
  } cases[] = {{"6;", UpgradeResult::kTooNew},
               {"5.5;", UpgradeResult::kTooNew},
               {"", UpgradeResult::kUnreadable},
               {"new;", UpgradeResult::kUnreadable}};
  int n = 0;
  for (const auto& c : cases) {
    const QString doc = makeDocument(QStringLiteral("refused%1.cvd").arg(n++), c.ver, "1");
    addRecord(doc, {{"t", 1}, {"fn", kScore}, {"datap", "1f"}, {"draw", "keep"}});
    const QByteArray before = bytes(doc);
    // Versions above 5 are too new, while an empty or non-numeric version is unreadable, and in
    // both cases ChangDB also returns false.
    EXPECT_EQ(upgradeDocument(doc, env), c.result) << c.ver;
    EXPECT_FALSE(ChangDB(doc, env));
    EXPECT_EQ(bytes(doc), before) << c.ver;
  }
  // No scratch copy is left under the fixed upgrade names after a refusal.
  EXPECT_FALSE(QFile::exists(path(kUpgradeSourceName)));
  EXPECT_FALSE(QFile::exists(path(kUpgradeTargetName)));
}

TEST_F(FormatUpgrade, NoDocumentOrNoTemplateCopiesNothing) {
  const QString junk = path("junk.cvd");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
  }
  const QByteArray junkBytes = bytes(junk);
  // Bytes that are not a database are never reported as upgraded and are not rewritten.
  EXPECT_NE(upgradeDocument(junk, env), UpgradeResult::kUpgraded);
  EXPECT_EQ(bytes(junk), junkBytes);

  EXPECT_EQ(upgradeDocument(path("missing.cvd"), env), UpgradeResult::kFailed);
  // A missing document is not created by the upgrade.
  EXPECT_FALSE(QFile::exists(path("missing.cvd")));

  const QString doc = makeDocument("fine.cvd", "4.0;", "1");
  const QByteArray docBytes = bytes(doc);
  UpgradeEnv noTemplate = env;
  noTemplate.templatePath = path("no-data.dat");
  // Without the template no rebuild is attempted, so the version 4.0 document stays exactly as it
  // was.
  EXPECT_EQ(upgradeDocument(doc, noTemplate), UpgradeResult::kFailed);
  EXPECT_EQ(bytes(doc), docBytes);
}

TEST_F(FormatUpgrade, StaleScratchFilesAreNotUsed) {
  const QString doc = makeDocument("doc.cvd", "4.0;", "1");
  addRecord(doc, {{"t", 1}, {"fn", kScore}, {"datap", "1"}});
  // Leftovers of an earlier run: another document in both places.
  const QString other = makeDocument("other.cvd", "5;", "1|");
  addRecord(other, {{"t", 0}, {"datap", "stale"}});
  // Files from another document already sit under both fixed scratch names. The result holds only
  // this document's record, so the rebuild did not read either file.
  ASSERT_TRUE(QFile::copy(other, path(kUpgradeSourceName)));
  ASSERT_TRUE(QFile::copy(other, path(kUpgradeTargetName)));

  ASSERT_TRUE(ChangDB(doc, env));
  const std::vector<Row> r = records(doc);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].at("datap").toText(), "1");
}

// Two instances on one program folder: a rebuild uses scratch copies of its own and never
// removes another's, whether they lie in a folder the other holds or under the fixed names.
TEST_F(FormatUpgrade, ScratchCopiesOfAnotherInstanceAreLeftAlone) {
  // `other` holds its own scratch folder for the whole test, standing for another instance that is
  // still running.
  const platform::ScratchFolder other(env.scratchFolder, QStringLiteral("upgrade"));
  ASSERT_TRUE(other.isValid());
  const QString othersCopy = other.filePath(QLatin1String(kUpgradeSourceName));
  const QString fixedName = path(kUpgradeSourceName);
  for (const QString& file : {othersCopy, fixedName}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("another instance's copy");
  }
  const QString doc = makeDocument("mine.cvd", "4.0;", "1");
  addRecord(doc, {{"t", 1}, {"fn", kScore}, {"datap", "1"}});
  // The folder listing includes hidden entries, so a scratch copy left behind under any name would
  // show up when the two lists are compared.
  const QStringList before = QDir(env.scratchFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  ASSERT_TRUE(ChangDB(doc, env));
  EXPECT_EQ(bytes(othersCopy), QByteArray("another instance's copy"));
  EXPECT_EQ(bytes(fixedName), QByteArray("another instance's copy"));
  EXPECT_EQ(QDir(env.scratchFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
      << "no scratch copy of this rebuild is left";
}

TEST_F(FormatUpgrade, BusyPanelAroundTheRebuild) {
  const QString doc = makeDocument("busy.cvd", "6;", "1");
  std::vector<QString> shown;
  int hidden = 0;
  env.ShowMsg = [&](const QString& key) { shown.push_back(key); };
  env.HideMsg = [&] { ++hidden; };
  // A refused document still shows the conversion message once and hides it once, so the busy
  // panel is never left on screen.
  EXPECT_FALSE(ChangDB(doc, env));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Msg_DocConversion");
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace cantivo::document
