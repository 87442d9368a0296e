/*
 * Tests the symbol insert table and the insert flows against a host that logs each call by name,
 * in order. insertSymbol is expected to ask the gate first, take one snapshot, add one record and
 * redraw. insertAnyLine runs the same steps, sets the pending tag in the record context while the
 * record is added, and clears it afterwards. The parser for the value dialog's texts is checked on
 * a table of accepted and rejected inputs.
 */
#include "editor/insert/symbol_inserts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/records/record_context.h"

namespace cantivo::editor {
namespace {

struct Added {
  std::string text, font;
  float size, width, height;
  std::string tag;  // the pending tag while the record was added
};

class FakeHost : public SymbolInsertHost {
 public:
  explicit FakeHost(document::RecordContext* context = nullptr) : context_(context) {}
  // Logs "gate" and returns gate, so a test can refuse the insert at its first step.
  bool DoTxttemp() override {
    log.push_back("gate");
    return gate;
  }
  bool undoSave() override {
    log.push_back("snapshot");
    return true;
  }
  bool addSomething(const std::string& text, const std::string& font, float size, float width,
                    float height) override {
    log.push_back("add");
    // Reads PendingBak at the moment of the add, so the tag seen then is kept after the flow
    // clears it.
    added.push_back({text, font, size, width, height, context_ ? context_->PendingBak : ""});
    return store;
  }
  void printdata() override { log.push_back("redraw"); }
  void showErrorKey(const std::string& key) override { log.push_back(key); }
  std::string sysFont() const override { return "Liberation Sans"; }

  bool gate = true;
  bool store = true;
  std::vector<std::string> log;
  std::vector<Added> added;

 private:
  document::RecordContext* context_;
};

TEST(SymbolInserts, TableHoldsThirtyItemsInExistingMenus) {
  const auto items = symbolInserts();
  ASSERT_EQ(items.size(), 30u);
  std::set<std::string> ids, menus{"mnuinsert"};
  // Menus must be listed parent first: starting from "mnuinsert", each parent is already in the
  // set when its child is checked.
  for (const SymbolMenu& m : symbolMenus()) {
    EXPECT_TRUE(menus.count(m.parent)) << m.id;  // parents come first
    menus.insert(m.id);
  }
  for (const SymbolInsert& item : items) {
    EXPECT_TRUE(ids.insert(item.id).second) << item.id;
    EXPECT_TRUE(menus.count(item.menu)) << item.id;
    // The addresses can match only if symbolInserts() views the table's own storage rather than a
    // copy.
    EXPECT_EQ(findSymbolInsert(item.id), &item);
    if (item.font) {  // dynamics: measured letters of the music font
      EXPECT_STREQ(item.font, kDynamicsFont);
      EXPECT_EQ(item.width, 0);
      EXPECT_EQ(item.height, 0);
    } else {
      // Every item without a font carries its text with a leading '>' and a fixed width.
      EXPECT_EQ(item.datap[0], '>') << item.id;
      EXPECT_GT(item.width, 0);
    }
  }
  EXPECT_STREQ(findSymbolInsert("mnuinsertLD_fff")->datap, "h");
  const SymbolInsert* brace = findSymbolInsert("mnuinsertDKH");
  EXPECT_EQ(brace->width, 300);
  EXPECT_EQ(brace->height, 1500);
  EXPECT_EQ(findSymbolInsert("nothing"), nullptr);
}

TEST(SymbolInserts, ASymbolPassesTheGateTakesOneSnapshotAndRedraws) {
  FakeHost host;
  EXPECT_EQ(insertSymbol(*findSymbolInsert("mnuinsertBLX2"), host), InsertResult::kAdded);
  // The gate comes before the snapshot, so a refused gate leaves no undo step.
  EXPECT_EQ(host.log, (std::vector<std::string>{"gate", "snapshot", "add", "redraw"}));
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0].text, ">BLX2");
  EXPECT_EQ(host.added[0].font, "Liberation Sans");
  EXPECT_EQ(host.added[0].size, 10);
  EXPECT_EQ(host.added[0].width, 200);
  EXPECT_EQ(host.added[0].height, 1500);

  FakeHost refused;
  refused.gate = false;
  EXPECT_EQ(insertSymbol(*findSymbolInsert("mnuinsertLD_f"), refused), InsertResult::kGateRefused);
  EXPECT_EQ(refused.log, std::vector<std::string>{"gate"});

  // A hairpin that the store refuses reports it and still redraws.
  FakeHost failing;
  failing.store = false;
  EXPECT_EQ(insertSymbol(*findSymbolInsert("mnuinsertJQRcmd(0)"), failing), InsertResult::kFailed);
  // The error key is logged before the redraw, and the flow still redraws after a failed add.
  EXPECT_EQ(failing.log, (std::vector<std::string>{"gate", "snapshot", "add", "Err_RecordCreatFail", "redraw"}));
}

TEST(SymbolInserts, TaggedLineCarriesTheTagOnceAtTheNewSize) {
  document::RecordContext context;
  FakeHost host(&context);
  float editorSize = 9;
  const auto ask = [] { return std::optional<AnyLineValues>(AnyLineValues{5, 12}); };
  // ask answers with value 5 and size 12.
  EXPECT_EQ(insertAnyLine(host, context, editorSize, ask), InsertResult::kAdded);
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0].text, ">lianyinxian1");
  EXPECT_EQ(host.added[0].tag, "DLY5");
  EXPECT_EQ(host.added[0].size, 12);
  // The size from ask also becomes the editor's size.
  EXPECT_EQ(editorSize, 12);
  // Cleared after the add.
  EXPECT_TRUE(context.PendingBak.empty());

  // The tag goes even when the record could not be made.
  host.store = false;
  EXPECT_EQ(insertAnyLine(host, context, editorSize, ask), InsertResult::kFailed);
  EXPECT_TRUE(context.PendingBak.empty());
  EXPECT_EQ(host.log.back(), "redraw");
}

TEST(SymbolInserts, ClosingTheValueDialogInsertsTheLineWithTheTagAndSizeAsTheyWere) {
  document::RecordContext context;
  context.PendingBak = "kept";
  FakeHost host(&context);
  float editorSize = 9.4f;
  // With no values the existing tag stays for the add and the size is editorSize as a whole
  // number, 9.4 giving 9, while editorSize itself is left as it was.
  EXPECT_EQ(insertAnyLine(host, context, editorSize, [] { return std::optional<AnyLineValues>(); }),
            InsertResult::kAdded);
  EXPECT_EQ(host.log, (std::vector<std::string>{"gate", "snapshot", "add", "redraw"}));
  ASSERT_EQ(host.added.size(), 1u);
  EXPECT_EQ(host.added[0].text, ">lianyinxian1");
  EXPECT_EQ(host.added[0].tag, "kept");
  EXPECT_EQ(host.added[0].size, 9);
  EXPECT_EQ(editorSize, 9.4f);
  EXPECT_TRUE(context.PendingBak.empty());
}

TEST(SymbolInserts, ValueDialogTextsAreSixteenBitValuesAndSizesUpToSixty) {
  struct Case {
    const char* value;
    const char* size;
    std::optional<int> wantValue;
    int wantSize;
  };
  // The value must be a whole number from -32768 to 32767, with surrounding spaces allowed; the
  // size must be a whole number from 1 to 60; an empty value, trailing letters, a decimal size and
  // a negative size all fail.
  const Case cases[] = {
      {"3", "20", 3, 20},     {" 5 ", "12", 5, 12},    {"-32768", "1", -32768, 1}, {"32767", "60", 32767, 60},
      {"32768", "20", {}, 0}, {"3", "0", {}, 0},       {"3", "61", {}, 0},         {"", "20", {}, 0},
      {"3x", "20", {}, 0},    {"3", "12.5", {}, 0},    {"3", "-4", {}, 0},
  };
  for (const Case& c : cases) {
    const auto got = parseAnyLineValues(c.value, c.size);
    ASSERT_EQ(got.has_value(), c.wantValue.has_value()) << c.value << " " << c.size;
    if (got) {
      EXPECT_EQ(got->value, *c.wantValue);
      EXPECT_EQ(got->fontSize, c.wantSize);
    }
  }
  // The tag is "DLY" followed by the value, sign included.
  EXPECT_EQ(anyLineTag(-7), "DLY-7");
}

}  // namespace
}  // namespace cantivo::editor
