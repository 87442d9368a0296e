/*
 * Tests RecordClipboard, which copies selected records of a document's memTable, pastes them back
 * onto a page as new rows, and converts to and from a text form for the system clipboard.
 * GetSHengBu picks numbered lines out of a record's datap together with the matching characters of
 * its bak tag, and VoiceCopy copies only those lines. PrePopMenu2 derives the context-menu states
 * from the selection. The fixture builds a fresh document in a temporary folder, adds rows through
 * one cursor, and reads them back by bh, the id the cursor reports.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "document/schema/document_schema.h"
#include "editor/clipboard/record_clipboard.h"

namespace cantivo::editor::clipboard {
namespace {

TEST(GetSHengBu, TakesTheNamedVoiceLinesAndTheirTagCharacters) {
  struct Case {
    const char* datap;
    const char* bak;
    const char* list;
    std::optional<std::pair<std::string, std::string>> result;
  };
  const char* three = "1 2/\r\n3 4/\r\n5 6/";
  // Lines are split on CRLF and numbered from 1. A tag starting with JJ keeps JJ plus the
  // character of each chosen line, while any other tag is copied whole. "3,1" keeps the listed
  // order, "2 2" shows that a space also separates and that a line may repeat, and on two lines
  // "1,3" drops the number past the end.
  const Case cases[] = {
      {three, "JJabc", "2", std::pair{"3 4/", "JJb"}},
      {three, "DQY", "2", std::pair{"3 4/", "DQY"}},
      {three, "JJabc", "3,1", std::pair{"5 6/\r\n1 2/", "JJca"}},
      {three, "JJabc", "2 2", std::pair{"3 4/\r\n3 4/", "JJbb"}},
      {three, "JJa", "3", std::pair{"5 6/", "JJ"}},  // a tag without that character
      {"1 2/\r\n3 4/", "", "1,3", std::pair{"1 2/", ""}},
      {three, "", "21", std::nullopt},   // above 20
      {three, "", "1,,2", std::nullopt},  // an empty entry
      {three, "", ",1", std::nullopt},
      {three, "", "1,", std::nullopt},
      {three, "", "0", std::nullopt},
      {three, "", "", std::nullopt},
      {"1\r\n\r\n3", "", "2", std::nullopt},  // an empty line is not taken
  };
  // The ASSERT stops on a presence mismatch, so the dereferences below only run when both sides
  // hold a value.
  for (const Case& c : cases) {
    const auto got = GetSHengBu(c.datap, c.bak, c.list);
    ASSERT_EQ(got.has_value(), c.result.has_value()) << c.list << " of " << c.bak;
    if (got) {
      EXPECT_EQ(got->datap, c.result->first) << c.list;
      EXPECT_EQ(got->bak, c.result->second) << c.list;
    }
  }
  std::string many;
  for (int i = 0; i < 32; ++i) many += "1\r\n";
  EXPECT_FALSE(GetSHengBu(many, "", "1"));
}

TEST(PrePopMenu2, EntriesFollowTheSelectionAndTheClipboard) {
  SelectionSet selection;
  // With an empty selection, copy, paste and the single-record entry are all off.
  auto state = PrePopMenu2(selection, true);
  EXPECT_FALSE(state.copy);
  EXPECT_FALSE(state.paste);
  EXPECT_FALSE(state.singleRecord);
  // One selected record turns copy and the single-record entry on; paste follows the flag, on here
  // with false and off with true.
  selection.ToggleSelRec(1, 0, 0, 10, 10, 0);
  state = PrePopMenu2(selection, false);
  EXPECT_TRUE(state.copy);
  EXPECT_TRUE(state.paste);
  EXPECT_TRUE(state.singleRecord);
  // A second record keeps copy on, but the single-record entry goes off.
  selection.ToggleSelRec(2, 0, 20, 10, 30, 0);
  state = PrePopMenu2(selection, true);
  EXPECT_TRUE(state.copy);
  EXPECT_FALSE(state.paste);
  EXPECT_FALSE(state.singleRecord);
}

class RecordClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir.filePath("doc.cvd").toStdString();
    // Each test gets a new empty document file, so rows never carry over between tests.
    document::createEmptyDocument(path);
    file.emplace(db::Database::open(path));
    // Adding, copying and pasting work through this cursor, whose query asks for bh equal to -1;
    // field() reads through a fresh Recordset per id.
    cursor.emplace(*file, document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
  }
  // Adds one memTable row with a fixed x, width and font. h is y plus 400, note is set only for
  // layer 1, and the returned id is the one lastModified reports after update.
  std::int64_t add(int layer, double y, db::Value bak, db::Value exp, const std::string& datap, int page = 0) {
    cursor->addNew();
    cursor->set("x", 100.0);
    cursor->set("y", y);
    cursor->set("w", 5000.0);
    cursor->set("h", y + 400);
    cursor->set("t", layer);
    cursor->set("p", page);
    cursor->set("fn", "rododudarodo");
    cursor->set("fs", 16.0);
    cursor->set("bak", bak);
    cursor->set("exp", exp);
    cursor->set("note", layer == 1);
    cursor->set("datap", datap);
    cursor->update();
    return *cursor->lastModified();
  }
  // Toggles the id into the selection with a token 1 by 1 box at the origin.
  void select(std::int64_t id) { selection.ToggleSelRec(id, 0, 0, 1, 1, 0); }
  db::Value field(std::int64_t id, const char* name) {
    db::Recordset row(*file, document::memTable(), db::Query{}.where("bh", db::Op::kEq, static_cast<long long>(id)));
    return row.value(name);
  }
  // paste reports each new row through the callback, so the ids come back in paste order.
  std::vector<std::int64_t> paste(const RecordClipboard& clip, int page) {
    std::vector<std::int64_t> ids;
    clip.paste(*cursor, page, [&](std::int64_t id, const SelBox&, int) { ids.push_back(id); });
    return ids;
  }

  QTemporaryDir dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
  SelectionSet selection;
};

TEST_F(RecordClipboardTest, PastedRecordsLandOnTheCurrentPageAndNullFieldsTakeThePreviousValue) {
  const auto a = add(1, 2000, "YM", "1,0,", "1 2 3/");
  // b's bak and exp are null, to check that paste fills them from a's.
  const auto b = add(2, 2600, nullptr, nullptr, "la la");  // null tag and exp
  select(a);
  select(b);
  RecordClipboard clip;
  clip.CopySelData(*cursor, selection);
  ASSERT_EQ(clip.records().size(), 2u);

  // Page 3 replaces each record's page 0, while y stays 2000.
  const auto ids = paste(clip, 3);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(field(ids[0], "datap").toText(), "1 2 3/");
  EXPECT_EQ(field(ids[0], "bak").toText(), "YM");
  EXPECT_EQ(field(ids[0], "p").toInt(), 3);
  EXPECT_DOUBLE_EQ(field(ids[0], "y").toDouble(), 2000);
  // The second record's null tag and exp are the first one's, as the text form reads them.
  EXPECT_EQ(field(ids[1], "bak").toText(), "YM");
  EXPECT_EQ(field(ids[1], "exp").toText(), "1,0,");
  EXPECT_EQ(field(ids[1], "datap").toText(), "la la");
  EXPECT_EQ(field(ids[1], "t").toInt(), 2);

  // A second paste makes two more copies at the same place.
  const auto again = paste(clip, 3);
  ASSERT_EQ(again.size(), 2u);
  // The new ids show that pasting does not empty the clipboard.
  EXPECT_NE(again[0], ids[0]);
  EXPECT_DOUBLE_EQ(field(again[0], "y").toDouble(), 2000);
}

TEST_F(RecordClipboardTest, VoiceCopyTakesTheChosenLinesAndLeavesOutRecordsWithNone) {
  const auto score = add(1, 2000, "JJabc", "0,", "1 2/\r\n3 4/\r\n5 6/");
  const auto lyric = add(2, 2600, "DQY", "0,", "one line");
  select(score);
  select(lyric);
  RecordClipboard clip;
  // List "2" takes the score's second line and the matching tag character b.
  clip.VoiceCopy(*cursor, selection, "2");
  ASSERT_EQ(clip.records().size(), 1u);
  EXPECT_EQ(clip.records()[0].field("datap")->toText(), "3 4/");
  EXPECT_EQ(clip.records()[0].field("bak")->toText(), "JJb");
  // The record itself is unchanged.
  EXPECT_EQ(field(score, "datap").toText(), "1 2/\r\n3 4/\r\n5 6/");
  clip.VoiceCopy(*cursor, selection, "1");
  ASSERT_EQ(clip.records().size(), 2u);
  EXPECT_EQ(clip.records()[1].field("bak")->toText(), "DQY");
}

TEST_F(RecordClipboardTest, TheTextFormCarriesTheRecordsAcrossTheSystemClipboard) {
  // The datap holds ")=" and parentheses, the same characters the text form uses around its
  // tokens, to check that they survive the round trip.
  const auto a = add(1, 2000, "LINK", "1,0,", "a)=b (c)");
  const auto b = add(0, 2600, nullptr, nullptr, "title");
  select(a);
  select(b);
  RecordClipboard clip;
  clip.CopySelData(*cursor, selection);
  const std::string text = clip.toText();
  // The text carries no NAME or P token, so the page of a pasted record comes from the paste call.
  EXPECT_EQ(text.find("NAME("), std::string::npos);
  EXPECT_EQ(text.find(")=P("), std::string::npos);
  // The second record has no EXP token of its own.
  EXPECT_EQ(text.find("EXP("), text.rfind("EXP("));
  // fromText rebuilds both records from the string alone.
  const RecordClipboard back = RecordClipboard::fromText(text);
  ASSERT_EQ(back.records().size(), 2u);
  const auto ids = paste(back, 1);
  EXPECT_EQ(field(ids[0], "datap").toText(), "a)=b (c)");
  EXPECT_EQ(field(ids[1], "bak").toText(), "LINK");  // no token: the first record's value
  EXPECT_EQ(field(ids[1], "datap").toText(), "title");
  // note comes back from the copied field: layer 1 set it, layer 0 did not.
  EXPECT_TRUE(field(ids[0], "note").toBool());
  EXPECT_FALSE(field(ids[1], "note").toBool());

  // A value that is no number stops the paste; the records before it stay.
  const RecordClipboard bad = RecordClipboard::fromText("X(1)=DATAP(ok)=X(wide)=DATAP(no)=");
  std::vector<std::int64_t> added;
  // The paste throws at the second record after the first has been added, and that first row
  // stays.
  EXPECT_ANY_THROW(bad.paste(*cursor, 0, [&](std::int64_t id, const SelBox&, int) { added.push_back(id); }));
  EXPECT_EQ(added.size(), 1u);
}

}  // namespace
}  // namespace cantivo::editor::clipboard
