/*
 * Tests `RecordOperations` on the in-memory record table of the `RecordsTest` fixture. Each row
 * has a layer `t`, a page `p`, a box (x, y, then w and h as right and bottom edges), font fields,
 * tags in `bak`, flags in `exp` and a cached drawing in `draw`. Commits, moves and deletes empty
 * `draw` on the changed row and on the rows that depend on it. Fakes stand in for the rest: the
 * undo fake records the row count at each snapshot, the host counts redraws and shows, and the UI
 * collects message keys. Covered in turn are editor commits, cache rules, deletion, clearing by
 * conditions, hit testing, panel reading and writing, item lists and symbol placement.
 */
#include "document/records/record_operations.h"

#include <algorithm>
#include <set>

#include "records_fixture.h"

#include <gmock/gmock.h>

#include "document/schema/document_schema.h"

namespace cantivo::document::records_testing {
namespace {

using ::testing::ElementsAre;

class RecordOperationsTest : public RecordsTest {
 protected:
  // Ids of the rows whose cached drawing is empty.
  std::set<RecordId> cleared(std::initializer_list<RecordId> ids) {
    // The fixture's `add` seeds `draw` with "cached", so an empty value means the operation under
    // test cleared it.
    std::set<RecordId> out;
    for (RecordId id : ids) {
      if (field(id, "draw").empty()) out.insert(id);
    }
    return out;
  }

  // Simulates an open editor panel: text, target id, box in twips, and the font as name, size 18,
  // colour 255, bold on, italic off.
  void openEditor(const std::string& text, RecordId id) {
    session.visible = true;
    session.text = text;
    session.EditRecordId = id;
    session.Left = 600;
    session.Top = 900;
    session.Width = 4000;
    session.font = {"rododudarodo", 18, 255, true, false};
  }
};

// At zoom 2 and 1.5: Left 600 gives x 300, Top 900 gives y 600, and the right edge is (600+4000)/2
// = 2300. Layer, page, notation flag, tag and exp come from the context and session.
TEST_F(RecordOperationsTest, ChangeWithNewIdCreatesTheRecordAfterOneSnapshot) {
  const RecordId existing = add({.t = 1, .y = 5000});
  context.CurrentLayer = 1;
  context.CurrentPage = 2;
  context.zoomX = 2;
  context.zoomY = 1.5;
  context.notationMode = true;
  context.PendingBak = "JK";
  openEditor("1 2 3   \r\n5 6  ", kNewRecordId);
  session.PendingExp = "1,0,";

  EXPECT_EQ(ops->changrecord(), ChangeResult::kCreated);

  ASSERT_EQ(rowCount(), 2);
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(1));  // taken before the row was added
  db::Recordset rs(*file, memTable(), db::Query().where("bh", db::Op::kGt, static_cast<long long>(existing)));
  ASSERT_FALSE(rs.eof());
  // Trailing blanks are cut from each line, but the line break between them stays.
  EXPECT_EQ(rs.value("datap").toText(), "1 2 3\r\n5 6");
  EXPECT_EQ(rs.value("t").toInt(), 1);
  EXPECT_EQ(rs.value("p").toInt(), 2);
  EXPECT_DOUBLE_EQ(rs.value("x").toDouble(), 300);
  EXPECT_DOUBLE_EQ(rs.value("y").toDouble(), 600);
  EXPECT_DOUBLE_EQ(rs.value("w").toDouble(), 2300);
  EXPECT_DOUBLE_EQ(rs.value("h").toDouble(), 900);  // one line high for two voice lines
  EXPECT_EQ(rs.value("fn").toText(), "rododudarodo");
  EXPECT_DOUBLE_EQ(rs.value("fs").toDouble(), 18);
  EXPECT_EQ(rs.value("fc").toInt(), 255);
  EXPECT_TRUE(rs.value("fb").toBool());
  EXPECT_FALSE(rs.value("fi").toBool());
  EXPECT_TRUE(rs.value("note").toBool());
  EXPECT_EQ(rs.value("bak").toText(), "JK");
  EXPECT_EQ(rs.value("exp").toText(), "1,0,");
  // After a successful create the editor text is emptied for the next record.
  EXPECT_TRUE(session.text.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RecordOperationsTest, ChangeWritesTheRecordAndKeepsItsTag) {
  const RecordId score = add({.t = 1, .y = 1000});
  const RecordId lyric = add({.t = 2, .y = 1400});
  const RecordId other = add({.t = 0, .y = 200});
  add({.t = 1, .y = 3000});
  // Layer 2 is a lyric at 1600; the nearest score line above it is at 1000. The other lyric, the
  // text row and the score line at 3000 are not its dependants.
  const RecordId target = add({.t = 2, .y = 1600, .bak = "LINKnothing"});
  context.CurrentLayer = 2;
  openEditor("la la", target);

  EXPECT_EQ(ops->changrecord(), ChangeResult::kWritten);

  EXPECT_EQ(field(target, "datap"), "la la");
  // Writing the text leaves the tag alone, even one starting "LINK".
  EXPECT_EQ(field(target, "bak"), "LINKnothing");
  EXPECT_EQ(field(target, "fn"), "rododudarodo");
  // A lyric: its own cache and the score line's above it.
  EXPECT_EQ(cleared({score, lyric, other, target}), (std::set<RecordId>{score, target}));
  EXPECT_EQ(session.text, "la la");  // the redraw empties it
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 1u);
}

// Text of only blanks and line breaks counts as empty.
TEST_F(RecordOperationsTest, BlankCommitDeletesTheSelectionThroughDelrecord) {
  const RecordId a = add({});
  const RecordId b = add({});
  selection.ids = {a};
  openEditor("   \r\n  ", a);

  EXPECT_EQ(ops->changrecord(), ChangeResult::kEmptyText);
  // `changrecord` itself takes no snapshot on empty text; the button handler then deletes via
  // `delrecord`, which takes one with both rows present and redraws once.
  EXPECT_TRUE(undo.rowsAtSnapshot.empty());
  ops->cmdchangrecord();

  EXPECT_FALSE(exists(a));
  EXPECT_TRUE(exists(b));
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(2));
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(RecordOperationsTest, FailedChangeKeepsTheTextAndTheRecordAndReportsIt) {
  const RecordId score = add({.t = 1, .y = 100});
  const RecordId lyric = add({.t = 2, .y = 500, .datap = "old"});
  context.CurrentLayer = 2;
  openEditor("new words", lyric);
  // Zoom 0 leaves the box with no valid coordinates.
  context.zoomX = 0;  // the box cannot be stored

  // The failure is reported as "Err_RecordCreatFail" with an empty second part. The row, its cache
  // and the editor text are left as they were, and no redraw runs.
  ops->cmdchangrecord();

  EXPECT_EQ(session.text, "new words");
  EXPECT_EQ(field(lyric, "datap"), "old");
  EXPECT_TRUE(cleared({score, lyric}).empty());  // nothing half done
  EXPECT_THAT(ui.messages, ElementsAre("Err_RecordCreatFail|"));
  EXPECT_EQ(host.redraws, 0);  // a redraw would empty the editor
  EXPECT_EQ(selection.ids.size(), 0u);
  EXPECT_TRUE(exists(lyric));
}

TEST_F(RecordOperationsTest, AddButtonTakesOneSnapshotAndMarksTheDocument) {
  context.CurrentLayer = 0;
  openEditor("Title", kNewRecordId);
  // One snapshot taken at zero rows, and the document is marked modified.
  ops->cmdaddrecord();
  EXPECT_EQ(rowCount(), 1);
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(0));
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.redraws, 1);

  // Blank text on a second press adds no row and takes no snapshot.
  session.text = "  ";
  ops->cmdaddrecord();
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 1u);
}

// A page with two score lines, lyrics, text and a symbol; a lyric of another page.
class CacheRulesTest : public RecordOperationsTest {
 public:
  // Page 0 runs top to bottom: score s1 at 1000 with lyrics l1 and l2 below it, text and a symbol,
  // then score s2 at 3000 with lyric l3. A lyric on page 1 and a lyric at exactly s1's y are added
  // too.
  void SetUp() override {
    RecordOperationsTest::SetUp();
    s1 = add({.t = 1, .y = 1000});
    l1 = add({.t = 2, .y = 1500});
    text = add({.t = 0, .y = 1600});
    l2 = add({.t = 2, .y = 1800});
    symbol = add({.t = 3, .y = 2000});
    s2 = add({.t = 1, .y = 3000});
    l3 = add({.t = 2, .y = 3500});
    otherPage = add({.t = 2, .p = 1, .y = 1200});
    sameY = add({.t = 2, .y = 1000});
  }
  std::set<RecordId> all() {
    return cleared({s1, l1, text, l2, symbol, s2, l3, otherPage, sameY});
  }

  RecordId s1, l1, text, l2, symbol, s2, l3, otherPage, sameY;
};

// Code 3 on a score line empties the lyrics below it up to the next score line: l1 and l2, not
// sameY at the same y, nor l3. Code 2 on a lyric empties the nearest score line above it on the
// same page. Codes 0 and 1 touch only the record itself.
TEST_F(CacheRulesTest, EachCodeEmptiesTheRecordAndItsDependants) {
  struct Case {
    const char* name;
    int code;
    // Pointers to members let the table name records whose ids are assigned only in SetUp.
    RecordId CacheRulesTest::*record;
    std::vector<RecordId CacheRulesTest::*> expected;
  };
  const Case cases[] = {
      {"score line, code 3: lyrics up to the next line", 3, &CacheRulesTest::s1,
       {&CacheRulesTest::s1, &CacheRulesTest::l1, &CacheRulesTest::l2}},
      {"lyric, code 2: the line above", 2, &CacheRulesTest::l2,
       {&CacheRulesTest::l2, &CacheRulesTest::s1}},
      {"second lyric block, code 2: the nearest line above", 2, &CacheRulesTest::l3,
       {&CacheRulesTest::l3, &CacheRulesTest::s2}},
      {"symbol row, code 3: the line above", 3, &CacheRulesTest::symbol,
       {&CacheRulesTest::symbol, &CacheRulesTest::s1}},
      {"lyric, code 3: itself only", 3, &CacheRulesTest::l1, {&CacheRulesTest::l1}},
      {"last score line, code 3", 3, &CacheRulesTest::s2,
       {&CacheRulesTest::s2, &CacheRulesTest::l3}},
      {"score line, code 1", 1, &CacheRulesTest::s1, {&CacheRulesTest::s1}},
      {"text, code 0", 0, &CacheRulesTest::text, {&CacheRulesTest::text}},
      {"lyric of another page, code 2: no line above there", 2, &CacheRulesTest::otherPage,
       {&CacheRulesTest::otherPage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh caches for each case.
    db::Recordset rs(*file, memTable());
    for (; !rs.eof(); rs.moveNext()) {
      rs.edit();
      rs.set("draw", "cached");
      rs.update();
    }
    const RecordId id = this->*c.record;
    // The y passed in is read from the cursor after `moveto`, and the cursor must end on the same
    // record.
    ops->moveto(id);
    ops->EditNeedChg(c.code, cursor->value("y").toDouble(), id);
    std::set<RecordId> expected;
    for (auto member : c.expected) expected.insert(this->*member);
    EXPECT_EQ(all(), expected);
    ASSERT_FALSE(cursor->eof());
    EXPECT_EQ(cursor->key(), id);  // back on the record
  }
}

TEST_F(CacheRulesTest, MovingRelaysWhatDependedOnTheOldPlaceAndTheNewOne) {
  // A score line: the lyrics it leaves; at its new place it is laid out itself.
  EXPECT_TRUE(ops->MoveRecByID(s1, 0, 3200, 1000, 3400));
  EXPECT_EQ(all(), (std::set<RecordId>{s1, l1, l2}));
  EXPECT_EQ(field(s1, "y"), "3200");
  EXPECT_EQ(field(s1, "h"), "3400");

  // A lyric, now under s1 (at 3200): the line above its new place.
  db::Recordset rs(*file, memTable());
  for (; !rs.eof(); rs.moveNext()) {
    rs.edit();
    rs.set("draw", "cached");
    rs.update();
  }
  // After the first move, s1 at 3200 lies between s2 at 3000 and l3's new y 3300, so s1 is the
  // line above.
  EXPECT_TRUE(ops->MoveRecByID(l3, 0, 3300, 1000, 3500));
  EXPECT_EQ(all(), (std::set<RecordId>{l3, s1}));
}

TEST_F(CacheRulesTest, DeletingAScoreLineRelaysTheLyricsUnderIt) {
  selection.ids = {s2};
  // Deleting a score line empties the lyric it had above, and the selection is cleared once.
  EXPECT_EQ(ops->delrecord(), DeleteResult::kDeleted);
  EXPECT_FALSE(exists(s2));
  EXPECT_EQ(all(), (std::set<RecordId>{l3}));
  EXPECT_EQ(selection.clears, 1);
}

TEST_F(RecordOperationsTest, DeleteStopsAtAHyperlinkRecord) {
  const RecordId a = add({});
  const RecordId b = add({});
  const RecordId link = add({.bak = "link http://example.org"});
  const RecordId c = add({});
  selection.ids = {a, b, link, c};

  // Rows are deleted in selection order until one tagged as a link: a and b go, the link and
  // everything after it stay. The single snapshot was taken with all four rows.
  EXPECT_EQ(ops->delrecord(), DeleteResult::kStoppedAtLink);

  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  EXPECT_TRUE(exists(link));
  EXPECT_TRUE(exists(c));
  EXPECT_THAT(ui.messages, ElementsAre("html:Err_OprNotAllowed|Err_CannotDel"));
  EXPECT_EQ(selection.ids.size(), 4u);  // kept
  EXPECT_EQ(selection.clears, 0);
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(4));
}

TEST_F(RecordOperationsTest, DeleteSkipsRecordsAlreadyGone) {
  const RecordId a = add({});
  // An id with no row is skipped without ending the delete.
  selection.ids = {a + 100, a};
  EXPECT_EQ(ops->delrecord(), DeleteResult::kDeleted);
  EXPECT_FALSE(exists(a));
}

TEST_F(RecordOperationsTest, DeleteButtonIsRefusedOnALockedDocument) {
  const RecordId a = add({});
  selection.ids = {a};
  context.DocEditable = false;
  // A locked document only shows the message: no snapshot and no delete.
  ops->cmddelrecord();
  EXPECT_TRUE(exists(a));
  EXPECT_THAT(ui.messages, ElementsAre("Err_UnableEdit|Msg_Tips"));
  EXPECT_TRUE(undo.rowsAtSnapshot.empty());

  context.DocEditable = true;
  session.text = "left over";
  ops->cmddelrecord();
  EXPECT_FALSE(exists(a));
  EXPECT_TRUE(session.text.empty());
}

TEST_F(RecordOperationsTest, ClearDataTakesALayerOfAPageOrTypedConditions) {
  const RecordId keepLayer = add({.t = 1, .p = 0});
  const RecordId gone1 = add({.t = 0, .p = 0});
  const RecordId gone2 = add({.t = 0, .p = 0});
  const RecordId keepPage = add({.t = 0, .p = 1});
  const RecordId title = add({.t = 0, .p = 3, .bak = "JJ0,BT,title"});
  const RecordId quoted = add({.t = 0, .p = 3, .bak = "x' or '1'='1"});

  // Without conditions the layer and page both limit the delete: keepLayer is on layer 1 and
  // keepPage is on page 1.
  EXPECT_TRUE(ops->cleardata(0, 0));
  EXPECT_TRUE(exists(keepLayer));
  EXPECT_FALSE(exists(gone1));
  EXPECT_FALSE(exists(gone2));
  EXPECT_TRUE(exists(keepPage));

  // With conditions the page argument does not limit the rows: the title on page 3 goes. "*" acts
  // as a wildcard in a like test.
  EXPECT_TRUE(ops->cleardata(0, 0, {{"bak", db::Op::kLike, "*BT*"}}));
  EXPECT_FALSE(exists(title));
  EXPECT_TRUE(exists(quoted));
  // A value is data, never part of the selection's text.
  EXPECT_TRUE(ops->cleardata(0, 0, {{"bak", db::Op::kEq, "x' or '1'='1"}}));
  EXPECT_FALSE(exists(quoted));
  EXPECT_TRUE(exists(keepLayer));
  // An unknown field makes the whole clear fail.
  EXPECT_FALSE(ops->cleardata(0, 0, {{"no_such_field", db::Op::kEq, 1}}));
}

TEST_F(RecordOperationsTest, ClearButtonTakesOneSnapshotForTheWholeLayer) {
  add({.t = 2});
  add({.t = 2});
  add({.t = 1});
  context.CurrentLayer = 2;
  session.text = "x";
  // Clears all of layer 2 with one snapshot at three rows, empties the editor and redraws once.
  ops->cmddelall();
  EXPECT_EQ(rowCount(), 1);
  EXPECT_THAT(undo.rowsAtSnapshot, ElementsAre(3));
  EXPECT_TRUE(session.text.empty());
  EXPECT_EQ(host.redraws, 1);
}

// Three layers over the point (500, 500) on page 0; one on page 1.
class HitTestTest : public RecordOperationsTest {
 protected:
  // Edges count as hits: text covers 0..500, so (500, 500) is its corner, and score2 touches it at
  // x 500 and y 500. The page-1 row covers the point but is on another page. The last row starts
  // at x 501 and misses.
  void SetUp() override {
    RecordOperationsTest::SetUp();
    text = add({.t = 0, .x = 0, .y = 0, .w = 500, .h = 500});  // the point is its corner
    score1 = add({.t = 1, .x = 400, .y = 400, .w = 2000, .h = 900, .note = true});
    score2 = add({.t = 1, .x = 500, .y = 100, .w = 700, .h = 500, .note = true});
    symbol = add({.t = 3, .x = 450, .y = 450, .w = 550, .h = 550});
    add({.t = 1, .p = 1, .x = 0, .y = 0, .w = 9000, .h = 9000});
    add({.t = 1, .x = 501, .y = 0, .w = 900, .h = 900});  // just misses
  }
  RecordId text, score1, score2, symbol;
};

// On layer 1 with the point hitting text, score1, score2 and symbol: a plain click replaces the
// selection with the first layer-1 hit in row order. Shift adds every layer-1 hit to the
// selection. Ctrl takes hits from every layer and toggles off a record already selected.
TEST_F(HitTestTest, InclusiveHitsWithAndWithoutCtrlAcrossLayers) {
  struct Case {
    const char* name;
    int shift;
    std::vector<RecordId> before;
    std::vector<RecordId> after;
    int clears;
  };
  const Case cases[] = {
      {"plain click: the first row of the current layer alone", 0, {symbol}, {score1}, 1},
      {"Shift: every row of the current layer added", kShiftMask, {symbol}, {symbol, score1, score2}, 0},
      {"Ctrl: every layer", kCtrlMask, {}, {text, score1, score2, symbol}, 0},
      {"Ctrl toggles a selected record off", kCtrlMask, {score2}, {text, score1, symbol}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.CurrentLayer = 1;
    selection.ids = c.before;
    selection.clears = 0;
    // Host counters are reset so each case must hide and draw the selection exactly once.
    host = FakeHost();
    ops->readcurrecord(500, 500, c.shift);
    EXPECT_EQ(selection.ids, c.after);
    EXPECT_EQ(selection.clears, c.clears);
    EXPECT_EQ(session.EditRecordId, c.after.front());  // loaded into the panel
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(host.selectionDraws, 1);
  }
}

TEST_F(HitTestTest, AMissOpensANewRecordCentredForScoreLines) {
  context.CurrentLayer = 1;
  context.inputToolActive = true;
  context.zoomX = 2;
  context.zoomY = 2;
  context.PageWidth = 10000;
  context.NewRecordWidth = 8000;
  context.toolFontName = "rododudarodo";
  selection.ids = {score1};
  session.EditRecordId = score1;
  session.text = "old";

  // A miss on a score layer with the input tool opens a new record. Width 8000 * zoom 2 = 16000,
  // centred: (10000-8000)/2 * 2 = 2000. Top is 5000 * 2 = 10000.
  ops->readcurrecord(5000, 5000, 0);

  EXPECT_TRUE(selection.ids.empty());
  EXPECT_TRUE(session.visible);
  EXPECT_EQ(session.EditRecordId, kNewRecordId);
  EXPECT_FLOAT_EQ(session.Width, 16000);
  EXPECT_FLOAT_EQ(session.Left, 2000);
  EXPECT_FLOAT_EQ(session.Top, 10000);
  EXPECT_EQ(session.font.name, "rododudarodo");
  EXPECT_TRUE(session.text.empty());
  EXPECT_EQ(host.sizings, 1);
  EXPECT_EQ(host.shows, 1);

  // Text layers open at the point; without the input tool nothing opens.
  context.CurrentLayer = 0;
  // On the text layer the box starts at the point: 300 * 2 = 600.
  ops->readcurrecord(300, 7000, 0);
  EXPECT_FLOAT_EQ(session.Left, 600);
  context.inputToolActive = false;
  host = FakeHost();
  ops->readcurrecord(300, 7000, 0);
  EXPECT_EQ(host.shows, 0);
}

TEST_F(RecordOperationsTest, ReadRecordFillsThePanel) {
  const RecordId score = add({.t = 1, .x = 150, .y = 300, .w = 1650, .h = 622, .note = true,
                              .exp = "1,0,3,"});
  const RecordId lyric = add({.t = 2});
  const RecordId picture = add({.t = 3, .datap = ">img3a.wmf", .bak = "DQN"});
  const RecordId symbol = add({.t = 3, .datap = ">wavy"});

  // The panel shows pixels at 15 twips each: x 150 gives 10 and y 300 gives 20. Width
  // (1650-150)/15 = 100 and height (622-300)/15 = 21.47, which rounds to 21. The first two exp
  // flags set the split and bar-count boxes.
  EXPECT_TRUE(ops->readrecord(score));
  EXPECT_EQ(session.EditRecordId, score);
  EXPECT_EQ(panel.xPixels, 10);
  EXPECT_EQ(panel.yPixels, 20);
  EXPECT_EQ(panel.wPixels, 100);
  EXPECT_EQ(panel.hPixels, 21);  // 21.47 rounded
  EXPECT_EQ(session.PendingExp, "1,0,3,");
  EXPECT_TRUE(panel.barEquallySplit.checked);
  EXPECT_TRUE(panel.barEquallySplit.enabled);
  EXPECT_EQ(panel.barEquallySplitCaptionKey, "Cap_BarEquSpilt");
  EXPECT_FALSE(panel.allowBarCount.checked);
  EXPECT_TRUE(panel.allowBarCount.enabled);
  EXPECT_FALSE(panel.alignWithNote.enabled);

  EXPECT_TRUE(ops->readrecord(lyric));
  EXPECT_EQ(session.PendingExp, "0,");  // a null exp
  EXPECT_FALSE(panel.barEquallySplit.enabled);
  EXPECT_TRUE(panel.allowBarCount.checked);
  EXPECT_FALSE(panel.allowBarCount.enabled);

  // A t=3 row whose data starts ">img" is a picture. Its "DQN" tag leaves alignment unchecked, and
  // the split box gets the scattered-arrangement caption.
  EXPECT_TRUE(ops->readrecord(picture));
  EXPECT_TRUE(panel.alignWithNote.enabled);
  EXPECT_FALSE(panel.alignWithNote.checked);
  EXPECT_EQ(panel.barEquallySplitCaptionKey, "Cap_ScatArrangement");
  EXPECT_TRUE(panel.barEquallySplit.enabled);

  // ">wavy" is a symbol, not a picture, so alignment is disabled. An unknown id returns false.
  EXPECT_TRUE(ops->readrecord(symbol));
  EXPECT_FALSE(panel.alignWithNote.enabled);
  EXPECT_FALSE(ops->readrecord(symbol + 50));
}

TEST_F(RecordOperationsTest, HyperlinkRecordsAskBeforeOpeningWebAddressesOnly) {
  struct Case {
    const char* bak;
    bool asked;
  };
  // Only tags starting "LINK", in any case, are links. The address must begin upper-case "HTTP" or
  // "HTTPS" plus "://" and a host before the user is asked. The fake opens whatever it is asked
  // about, so `opened` equals `asked` when the answer is yes.
  const Case cases[] = {
      {"LINKHTTP://example.org/score?id=3", true},
      {"linkHTTPS://example.org/", true},
      {"LINKhttp://example.org/", false},  // the address must begin "HTTP"
      {"LINKHTTPX://example.org/", false},
      {"LINKHTTP:/no-host", false},
      {"LINK", false},
      {"JJ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bak);
    ui = FakeUi();
    ops->readrecord(add({.bak = std::string(c.bak)}));
    EXPECT_EQ(ui.asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(ui.opened, ui.asked);
  }

  ui = FakeUi();
  ui.answerYes = false;
  ops->readrecord(add({.bak = std::string("LINKHTTP://example.org/")}));
  EXPECT_EQ(ui.asked.size(), 1u);
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(RecordOperationsTest, PanelChangeKeepsEmptyBoxesAndSetsTheFlags) {
  const RecordId picture = add({.t = 3, .x = 300, .y = 600, .w = 1300, .h = 1100,
                                .datap = ">img1/p.png", .bak = "DQY", .exp = "0,1,2,a;,12|,,x|,"});
  // Empty boxes keep x and y. Width 100 px gives a right edge of 300 + 100*15 = 1800, and a
  // negative height is refused. Unchecking alignment turns "DQY" into "DQN". The split flag sets
  // the first exp field, and the rest of exp stays.
  panel.xPixels.reset();
  panel.yPixels.reset();
  panel.wPixels = 100;
  panel.hPixels = -5;  // refused: keeps the height
  panel.alignWithNote.checked = false;
  panel.barEquallySplitCaptionKey = "Cap_ScatArrangement";  // as shown for a symbol record
  panel.barEquallySplit.checked = true;
  panel.allowBarCount.checked = false;

  EXPECT_TRUE(ops->chgRecPro(picture));

  EXPECT_EQ(field(picture, "x"), "300");
  EXPECT_EQ(field(picture, "y"), "600");
  EXPECT_EQ(field(picture, "w"), "1800");
  EXPECT_EQ(field(picture, "h"), "1100");
  EXPECT_EQ(field(picture, "bak"), "DQN");
  // The bar-count flag only means something for a score line.
  EXPECT_EQ(field(picture, "exp"), "1,1,2,a;,12|,,x|,");
  EXPECT_TRUE(field(picture, "draw").empty());

  const RecordId text = add({.t = 0, .bak = "YM"});
  // For a row with no box of its own set, x 20 px is 20*15 = 300.
  panel.xPixels = 20;
  EXPECT_TRUE(ops->chgRecPro(text));
  EXPECT_EQ(field(text, "x"), "300");
  EXPECT_EQ(field(text, "bak"), "YM");  // only pictures get the alignment tag
  EXPECT_FALSE(ops->chgRecPro(text + 99));
}

TEST_F(RecordOperationsTest, InAMixedSelectionTheFlagsGoOnlyWhereTheyMeanWhatWasShown) {
  const RecordId score = add({.t = 1, .note = true, .exp = "0,0,"});
  const RecordId text = add({.t = 0, .exp = "0,0,"});
  const RecordId lyric = add({.t = 2, .exp = "0,0,"});
  const RecordId picture = add({.t = 3, .datap = ">img3star.wmf", .bak = "DQY"});
  // `readrecord` on the score line disables the alignment box, as the panel would show it for that
  // row.
  panel.alignWithNote = {false, true};
  ops->readrecord(score);  // the window shows the score line's meaning of both flags
  EXPECT_FALSE(panel.alignWithNote.enabled);
  panel.xPixels.reset();
  panel.yPixels.reset();
  panel.wPixels.reset();
  panel.hPixels.reset();
  panel.barEquallySplit.checked = true;
  panel.allowBarCount.checked = true;
  for (const RecordId id : {score, text, lyric, picture}) EXPECT_TRUE(ops->chgRecPro(id));
  // The alignment box was disabled: its left-over value is no picture's flag.
  EXPECT_EQ(field(picture, "bak"), "DQY");
  // Both flags reach only the score line. Every exp is rewritten to the same field layout, with
  // the other rows keeping 0,0.
  EXPECT_EQ(field(score, "exp"), "1,1,,,,,,");
  EXPECT_EQ(field(text, "exp"), "0,0,,,,,,");
  EXPECT_EQ(field(lyric, "exp"), "0,0,,,,,,");
}

TEST_F(RecordOperationsTest, ItemChangesToggleAndFollowTheMode) {
  const RecordId bold = add({.t = 0, .note = false, .fb = true, .fn = "Serif"});
  const RecordId score = add({.t = 1, .note = true, .fn = "rododudarodo"});

  // Items are "field=value" joined by "|", and field names and "not" ignore case. Each change
  // empties the cache.
  EXPECT_TRUE(ops->RecItemChg(bold, "fb=not"));
  EXPECT_EQ(field(bold, "fb"), "False");
  EXPECT_TRUE(field(bold, "draw").empty());
  EXPECT_TRUE(ops->RecItemChg(bold, "FB=NoT|fi=not|fs=24|fc=255"));
  EXPECT_EQ(field(bold, "fb"), "True");
  EXPECT_EQ(field(bold, "fi"), "True");  // a null yes/no field negates to true
  EXPECT_EQ(field(bold, "fs"), "24");
  EXPECT_EQ(field(bold, "fc"), "255");

  // In notation mode the font name changes only on note rows.
  context.notationMode = true;
  EXPECT_TRUE(ops->RecItemChg(bold, "fn=CVNF One"));
  EXPECT_TRUE(ops->RecItemChg(score, "fn=CVNF One"));
  EXPECT_EQ(field(bold, "fn"), "Serif");
  EXPECT_EQ(field(score, "fn"), "CVNF One");
  context.notationMode = false;
  // A trailing "|" is allowed, and an empty list succeeds without changing anything.
  EXPECT_TRUE(ops->RecItemChg(bold, "fn=Sans|"));
  EXPECT_EQ(field(bold, "fn"), "Sans");
  EXPECT_TRUE(ops->RecItemChg(bold, ""));
}

TEST_F(RecordOperationsTest, ItemListsThatDoNotParseChangeNothing) {
  const RecordId id = add({.t = 0, .fb = true, .fn = "Serif"});
  // Unknown fields, the protected fields bh, draw, datap and bak, a non-number or missing value,
  // and "not" on a numeric field each refuse the whole list. Nothing is written, not even the
  // valid "fb=not" or the cache.
  for (const char* items : {"fb=not|nosuch=1", "fb=not|bh=7", "fb=not|draw=", "fb=not|datap=x",
                            "fb=not|bak=LINKHTTP://x.org", "fb=not|fs=abc", "fb=not|fs", "fs=not"}) {
    SCOPED_TRACE(items);
    EXPECT_FALSE(ops->RecItemChg(id, items));
    EXPECT_EQ(field(id, "fb"), "True");
    EXPECT_EQ(field(id, "draw"), "cached");
    EXPECT_EQ(field(id, "bh"), std::to_string(id));
  }
  EXPECT_FALSE(ops->RecItemChg(id + 10, "fb=not"));
}

TEST_F(RecordOperationsTest, SymbolsTakeTheTextSizeWhenNoneIsGiven) {
  const RecordId score = add({.t = 1, .y = 100});
  session.Left = 1000;
  session.Top = 2000;
  session.font.colour = 0x00FF00;
  context.zoomX = 2;
  context.zoomY = 2;
  context.CurrentPage = 1;
  context.PendingBak = "DLY2";
  float width = 0;
  float height = 450;
  // A zero width is replaced (300 here) and handed back through the reference, while the given
  // height is kept. The box is x = 1000/2 = 500 and y = 2000/2 = 1000, with edges 500+300 = 800
  // and 1000+450 = 1450.
  ASSERT_TRUE(ops->addSomething("fff", "ZUVO2", 20, width, height, 3));
  EXPECT_FLOAT_EQ(width, 300);
  EXPECT_FLOAT_EQ(height, 450);
  EXPECT_THAT(host.layers, ElementsAre(3));

  db::Recordset rs(*file, memTable(), db::Query().where("datap", db::Op::kEq, "fff"));
  ASSERT_FALSE(rs.eof());
  EXPECT_DOUBLE_EQ(rs.value("x").toDouble(), 500);
  EXPECT_DOUBLE_EQ(rs.value("y").toDouble(), 1000);
  EXPECT_DOUBLE_EQ(rs.value("w").toDouble(), 800);
  EXPECT_DOUBLE_EQ(rs.value("h").toDouble(), 1450);
  EXPECT_EQ(rs.value("fn").toText(), "ZUVO2");
  EXPECT_EQ(rs.value("fc").toInt(), 0x00FF00);
  EXPECT_EQ(rs.value("bak").toText(), "DLY2");
  EXPECT_EQ(rs.value("p").toInt(), 1);
  EXPECT_FALSE(rs.value("note").toBool());
  EXPECT_TRUE(rs.value("exp").isNull());
  // The symbol is on page 1, so the score line on page 0 keeps its cache.
  EXPECT_EQ(field(score, "draw"), "cached");  // another page
}

}  // namespace
}  // namespace cantivo::document::records_testing
