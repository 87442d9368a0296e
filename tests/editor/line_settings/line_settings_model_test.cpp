/*
 * Tests LineSettingsModel, which splits a record's text into one row per line, edits the size and
 * title of chosen rows and encodes the exp again. It also tests CheckInfo's one-line title summary
 * and the store that writes the exp back through a cursor. The exp is a list of comma-separated
 * items. Item 4 holds the sizes and item 6 the title specs, with each row's entry ending in "|"
 * and the fields of a spec joined by "\".
 */
#include "editor/line_settings/line_settings_model.h"

#include <gtest/gtest.h>

#include "render/ornaments/line_titles.h"

namespace cantivo::editor {
namespace {

// These are the words CheckInfo uses for the system font and the shown, hidden, bold and italic
// states.
const LineSummaryTexts kTexts{"SysSans", "Shown", "Hidden", "Bold", "Italic"};

TEST(LineSettingsModel, RowsFollowTheLinesOfTheRecord) {
  const struct {
    const char* datap;
    bool notation;
    int rows;
  } cases[] = {{"1 2 3\r\n4 5 6\r\n7 1 2", true, 3}, {"one line of text", false, 1},
               {"\r\n1 2\r\n3 4", true, 3}, {"\r\ntext", false, 2}, {"", true, 1}};
  for (const auto& c : cases) {
    // Rows follow CR LF breaks: a leading break adds an empty first row, and an empty record still
    // has one row.
    EXPECT_EQ(LineSettingsModel(c.datap, c.notation, "0,").rowCount(), c.rows) << c.datap;
  }
}

TEST(LineSettingsModel, SizesOfChosenRowsAreStoredWithDefaultsLeftEmpty) {
  // Row 0 starts at 14 and row 2 has no size. Setting 12 on rows 0 and 2 leaves row 1 empty, so
  // the sizes encode as "12||12|", and the title item gains one empty entry per row.
  LineSettingsModel m("1\r\n2\r\n3", true, "1,0,,,14|||,,,");
  EXPECT_EQ(m.sizeEntry(0), "14");
  EXPECT_EQ(m.sizeEntry(2), "");
  m.setSize({0, 2}, "12");
  EXPECT_EQ(m.encodeExp(), "1,0,,,12||12|,,|||,");
}

TEST(LineSettingsModel, ATitleFieldChangesOnlyThatFieldOfTheChosenRows) {
  // Spec fields are text, font, size, shown, bold and italic. Setting bold on rows 0 and 1 keeps
  // row 0's other fields, gives row 1 a spec with only bold filled, and leaves row 2 empty.
  LineSettingsModel m("1\r\n2\r\n3", true, "0,0,,,,,A\\F\\12\\TTShow\\0\\1|||,");
  m.setTitleField({0, 1}, LineTitleFields::kBold, "1");
  EXPECT_EQ(m.spec(0), "A\\F\\12\\TTShow\\1\\1");
  EXPECT_EQ(m.spec(1), "\\\\\\\\1\\");
  EXPECT_EQ(m.spec(2), "");
}

TEST(LineSettingsModel, SeparatorsInATitleRoundTripThroughExpAndTheRenderer) {
  LineSettingsModel m("1\r\n2", true, "0,");
  // Commas, "|" and "\" in the title text and a comma in the font must not split the exp items,
  // row entries or spec fields; the model and LineTitleSpec both read them back unchanged.
  m.setTitleField({0}, LineTitleFields::kText, "Vln. I, II|a\\b");
  m.setTitleField({0}, LineTitleFields::kFont, "Odd,Font");
  m.setTitleField({0, 1}, LineTitleFields::kShown, "TTShow");
  const std::string exp = m.encodeExp();
  const auto stored = document::RecordExp::parse(exp);
  // Item 6 holds one title entry per row.
  ASSERT_EQ(stored.voiceEntries(6).size(), 2u);
  LineSettingsModel again("1\r\n2", true, exp);
  EXPECT_EQ(again.title(0).fields[0], "Vln. I, II|a\\b");
  const auto spec = ornaments::LineTitleSpec::parse(stored.voiceEntries(6)[0]);
  EXPECT_EQ(QString::fromStdU32String(spec.text), "Vln. I, II|a\\b");
  EXPECT_EQ(spec.fontName, "Odd,Font");
  EXPECT_TRUE(spec.shown);
  EXPECT_TRUE(ornaments::LineTitleSpec::parse(stored.voiceEntries(6)[1]).shown);
}

TEST(LineSettingsModel, AnEmptyExpKeepsItsOtherItems) {
  // An empty exp is filled out to eight items, with "0" first and one empty entry per row in the
  // size and title items.
  LineSettingsModel m("1", true, "");
  EXPECT_EQ(m.encodeExp(), "0,,,,|,,|,");
  // An exp with values in every item encodes back unchanged.
  LineSettingsModel kept("1", true, "1,1,a;,x,40|,5|,T\\F\\8\\TTHide\\0\\0|,");
  EXPECT_EQ(kept.encodeExp(), "1,1,a;,x,40|,5|,T\\F\\8\\TTHide\\0\\0|,");
}

TEST(CheckInfo, SummarisesASpecWithItsDefaults) {
  // An empty spec shows as "..", the system font, size 10 and hidden; the escape "<&dh>" is shown
  // as ",".
  EXPECT_EQ(CheckInfo("", kTexts), "..\\SysSans\\10\\Hidden");
  EXPECT_EQ(CheckInfo("Vln.\\Serif\\12\\TTShow\\1\\1", kTexts), "Vln.\\Serif\\12\\Shown\\Bold\\Italic");
  EXPECT_EQ(CheckInfo("a<&dh>b\\\\\\TTShow", kTexts), "a,b\\SysSans\\10\\Shown");
}

}  // namespace
}  // namespace cantivo::editor

#include "document/records/records_fixture.h"
#include "document/schema/document_schema.h"
#include "editor/line_settings/line_settings_store.h"

namespace cantivo::editor {
namespace {

// Takes its record, cursor, field and undo helpers from RecordsTest.
class LineSettingsStoreTest : public document::records_testing::RecordsTest {};

TEST_F(LineSettingsStoreTest, OkWritesTheExpOfTheCurrentRowWithOneSnapshot) {
  // Storing writes the encoded exp into the current record and takes exactly one undo snapshot.
  const auto id = add({.t = 1, .datap = "1\r\n2\r\n3", .note = true, .exp = "1,0,,,"});
  ops->moveto(id);
  const auto read = readLineSettingsRecord(*cursor);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->notation);
  LineSettingsModel model(read->datap, read->notation, read->exp);
  ASSERT_EQ(model.rowCount(), 3);
  model.setSize({0, 2}, "12");
  ASSERT_TRUE(storeLineSettings(*cursor, model.encodeExp(), undo));
  EXPECT_EQ(field(id, "exp"), "1,0,,,12||12|,,|||,");
  EXPECT_EQ(field(id, "draw"), "");
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 1u);

  // A query for bh = -5 matches no record, so reading fails and storing returns false without
  // taking another snapshot.
  cursor->open(document::memTable(), db::Query().where("bh", db::Op::kEq, -5LL));
  EXPECT_FALSE(readLineSettingsRecord(*cursor).has_value());
  EXPECT_FALSE(storeLineSettings(*cursor, "0,", undo));
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 1u);
}

}  // namespace
}  // namespace cantivo::editor
