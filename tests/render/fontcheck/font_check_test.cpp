/*
 * Tests the font check, first its name helpers on plain lists, then CheckFonts on a copy of the
 * shipped data file through a host that logs each call. CheckFonts reads the memTable records and
 * lists the font names that are not installed. It rewrites those records' fonts by kind, clears
 * their cached drawing, and reports to the host. How much it reports depends on the pending flag,
 * the interactive mode and the edit lock in FontCheckContext.
 */
#include "render/fontcheck/font_check.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "core/lang/language_service.h"

namespace cantivo::render {
namespace {

// A name matches only a whole family name, ignoring case, or the family part before a bracketed
// foundry. A prefix, or one word of a longer name, does not match.
TEST(FontNames, ExactFamilyNamesOnly) {
  const QStringList installed{"Arial Black", "DejaVu Sans", "Sans [Foundry]", "rododudarodo"};
  const struct {
    const char* name;
    bool installed;
  } cases[] = {
      {"Arial Black", true}, {"arial black", true}, {"Arial", false}, {"Black", false},
      {"DejaVu", false},     {"Sans", true},        {"Sans [Foundry]", true},
      {"RODODUDARODO", true}, {"rododudarod", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isInstalledFamily(c.name, installed), c.installed) << c.name;
}

// missingFonts drops empty names, installed ones and repeats regardless of case, keeping
// first-seen order. missingFontList ends every name with a comma. fontReplaceText puts that list
// in place of OLD and nothing in place of NEW.
TEST(FontNames, MissingListedOnceInOrder) {
  const QStringList used{"Zed", "", "Arial", "Zed", "zed", "Arial Black", "Ar"};
  const QStringList missing = missingFonts(used, {"Arial"});
  EXPECT_EQ(missing, (QStringList{"Zed", "Arial Black", "Ar"}));
  EXPECT_EQ(missingFontList(missing), "Zed,Arial Black,Ar,");
  lang::LanguageService lang;
  lang.LoadItems({"Msg_FontReplace=Fonts OLD are missing and become NEW."});
  EXPECT_EQ(fontReplaceText(lang, {"A", "B"}), "Fonts A,B, are missing and become .");
}

// A name that only fontconfig's rules resolve (to its metric-compatible face, or to the default
// face) is not the name of an installed font: it is listed, so that the user is told, although
// it would be drawn. A stand-in the program set for a name it writes itself keeps that name.
TEST(FontNames, OnlyTheProgramsOwnStandInsMakeANameInstalled) {
  // The substitution is removed after the check, so later tests in the same process do not inherit
  // it.
  QFont::insertSubstitution("Check Test Alias", "Liberation Serif");
  const QStringList installed{"Liberation Sans", "Liberation Serif"};
  EXPECT_EQ(missingFonts({"Check Test Alias", "Arial", "Helvetica", "Liberation Sans"}, installed),
            (QStringList{"Arial", "Helvetica"}));
  QFont::removeSubstitutions("Check Test Alias");
}

// A host that returns a set list of families and logs each call as one string in events, in call
// order.
class RecordingHost : public FontCheckHost {
 public:
  QStringList installedFamilies() const override { return installed; }
  void ShowMsg(const QString& key) override { events << "show " + key; }
  void HideMsg() override { events << "hide"; }
  void showFontReplace(const QString& caption, const QString& text) override {
    events << "replace " + caption + ": " + text;
  }
  void showEditLocked() override { events << "locked"; }

  QStringList installed;
  QStringList events;
};

class FontCheckTest : public ::testing::Test {
 protected:
  // The data file is copied into a temporary directory, so each test works on its own copy, and
  // the database is opened on that copy.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath("wc.tmp");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), file));
    db.emplace(db::Database::open(file.toStdString()));
    // Only these two messages are loaded; the host events show their keys or their texts.
    lang.LoadItems({"Msg_FontChecking=Checking fonts", "Msg_FontReplace=Missing: OLD NEW"});
    context.DefaultTextFont = "Text Font";
  }

  // Adds one memTable record. t is 1 for a note record and 0 otherwise, and draw starts as
  // "cached" so tests can see which records had it cleared.
  void add(float y, const char* fn, bool note, const char* datap) {
    db::Recordset m(*db, document::memTable());
    m.addNew();
    m.set("y", y);
    m.set("fn", fn);
    m.set("note", note);
    m.set("t", note ? 1 : 0);
    m.set("datap", datap);
    m.set("draw", "cached");
    m.update();
  }

  // fn and draw of every record, in id order.
  std::vector<std::pair<std::string, std::string>> fonts() {
    // Walks memTable from its first record with a fresh Recordset.
    std::vector<std::pair<std::string, std::string>> out;
    for (db::Recordset m(*db, document::memTable()); !m.eof(); m.moveNext())
      out.emplace_back(m.value("fn").toText(), m.value("draw").toText());
    return out;
  }

  QTemporaryDir dir;
  QString file;
  // Optional because the database is opened in SetUp, after the file is copied.
  std::optional<db::Database> db;
  lang::LanguageService lang;
  FontCheckContext context;
  RecordingHost host;
};

// Of five records, the two with fonts that are not installed are replaced: the note record by
// rododudarodo, the other by the context's DefaultTextFont. Both lose their cached draw value,
// while installed fonts and the empty name keep theirs. Missing names come in ascending y, 100
// before 200. The host gets show, hide and one replace message captioned with the Msg_FontChecking
// text.
TEST_F(FontCheckTest, MissingFontsAreReplacedByKind) {
  add(300, "Arial", false, "title");
  add(100, "Song Font Bold", true, "1 2 3");
  add(200, "Song Font", false, "words");
  add(400, "Song Font Bold Italic", false, "kept");
  add(500, "", false, "no font");
  host.installed = {"Song Font Bold Italic", "Arial"};
  bool pending = true;

  const FontCheckResult r = CheckFonts(pending, *db, context, host, lang);

  EXPECT_TRUE(r.checked);
  EXPECT_TRUE(pending);
  EXPECT_EQ(r.missing, (QStringList{"Song Font Bold", "Song Font"}));  // by ascending y
  EXPECT_EQ(r.replaced, 2);
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(fonts(), (std::vector<P>{{"Arial", "cached"},
                                     {"rododudarodo", ""},
                                     {"Text Font", ""},
                                     {"Song Font Bold Italic", "cached"},
                                     {"", "cached"}}));
  EXPECT_EQ(host.events, (QStringList{"show Msg_FontChecking", "hide",
                                      "replace Checking fonts: Missing: Song Font Bold,Song Font, "}));
  // The first record's other fields stay as they were.
  db::Recordset m(*db, document::memTable());
  EXPECT_EQ(m.value("datap").toText(), "title");
}

// The order of the installed list and any extra names in it don't matter: nothing is missing,
// nothing is replaced, and the host only sees show and hide.
TEST_F(FontCheckTest, InstalledFontsAnywhereInTheListAreUntouched) {
  add(0, "Beta", true, "1");
  add(10, "Alpha", false, "a");
  for (const QStringList& installed :
       {QStringList{"Alpha", "Beta"}, QStringList{"Beta", "x", "y", "Alpha"}}) {
    host.installed = installed;
    host.events.clear();
    bool pending = true;
    const FontCheckResult r = CheckFonts(pending, *db, context, host, lang);
    EXPECT_TRUE(r.missing.isEmpty());
    EXPECT_EQ(r.replaced, 0);
    EXPECT_EQ(host.events, (QStringList{"show Msg_FontChecking", "hide"}));
  }
  EXPECT_EQ(fonts()[0].second, "cached");
}

// With pending false the call reports not checked, sets pending to true and leaves both the host
// and the records untouched. The call after it then checks and replaces.
TEST_F(FontCheckTest, OnlyWhilePending) {
  add(0, "Gone", false, "a");
  host.installed = {"Arial"};
  bool pending = false;
  // A reload that clears the flag is not checked; the next load is.
  FontCheckResult r = CheckFonts(pending, *db, context, host, lang);
  EXPECT_FALSE(r.checked);
  EXPECT_TRUE(pending);
  EXPECT_TRUE(host.events.isEmpty());
  EXPECT_EQ(fonts()[0].first, "Gone");
  r = CheckFonts(pending, *db, context, host, lang);
  EXPECT_TRUE(r.checked);
  EXPECT_EQ(fonts()[0].first, "Text Font");
}

// Outside interactive mode the replacement is still made, but the host gets no replace message. In
// interactive mode with the document not editable, the host is told the edit is locked after hide.
TEST_F(FontCheckTest, QuietOutsideInteractiveModeAndEditLock) {
  add(0, "Gone", true, "1");
  host.installed = {};
  context.DocEditable = false;
  context.InteractiveMode = false;
  bool pending = true;
  EXPECT_EQ(CheckFonts(pending, *db, context, host, lang).replaced, 1);
  EXPECT_EQ(host.events, (QStringList{"show Msg_FontChecking", "hide"}));

  context.InteractiveMode = true;
  host.events.clear();
  host.installed = {"rododudarodo"};
  CheckFonts(pending, *db, context, host, lang);
  EXPECT_EQ(host.events, (QStringList{"show Msg_FontChecking", "hide", "locked"}));
}

// With the database closed, the check still reports checked, replaces nothing, and only shows and
// hides the message.
TEST_F(FontCheckTest, StoreErrorEndsTheCheckQuietly) {
  add(0, "Gone", false, "a");
  db->close();
  bool pending = true;
  const FontCheckResult r = CheckFonts(pending, *db, context, host, lang);
  EXPECT_TRUE(r.checked);
  EXPECT_EQ(r.replaced, 0);
  EXPECT_EQ(host.events, (QStringList{"show Msg_FontChecking", "hide"}));
}

}  // namespace
}  // namespace cantivo::render
