/*
 * Tests band and select-all selection against memory-table records added to a copy of the data.dat
 * template, one folder per process and test. Each record has a page, a layer, a box stored as
 * left, top, right and bottom, and a "bak" tag. selectByBand takes records whose centre lies
 * inside the band, with edges counting, after scaling by zoom. It filters by page and by an
 * optional layer scope, leaves out records tagged "BC", clears the earlier selection and orders
 * the result by y. selectAll also leaves out hidden layers, and LayerScope packs its flags into
 * one number.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/schema/document_schema.h"
#include "editor/pagemouse/band_select.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {
namespace {

namespace fs = std::filesystem;

// Two pages: one record per layer on page 0 in a column, a bar count and a wide record only
// half under the band on page 0; layers 0 and 2 on page 1.
class BandScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the folder, so each test gets its own copy.
    dir = fs::temp_directory_path() /
          ("cantivo_band_scope_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", dir / "doc.cvd");
    file.emplace(db::Database::open((dir / "doc.cvd").string()));
    for (int layer = 0; layer < 4; ++layer) {
      // The column boxes run from y to y + 200 at x 100 to 500, so their centres are at x 300 and
      // y 200, 500, 800 and 1100, all inside a band of 1000 by 1300.
      const float y = 100 + 300 * float(layer);
      onPage0[layer] = add(0, layer, 100, y, 500, y + 200);
    }
    // Its centre (300, 100) lies inside every plain band below, yet no case selects it, so records
    // tagged "BC" are skipped.
    barCount = add(0, 1, 100, 50, 500, 150, "BC");
    half = add(0, 0, 800, 100, 2000, 300);  // centre 1400: right of a band ending at 1000
    q0 = add(1, 0, 100, 100, 500, 300);
    q2 = add(1, 2, 100, 700, 500, 900);
  }
  void TearDown() override {
    file.reset();
    fs::remove_all(dir);
  }
  // The w and h fields take the right and bottom coordinates; the centre of `half`, 1400, is
  // worked out from them.
  SelRecordId add(int page, int layer, float x, float y, float w, float h, const std::string& bak = "") {
    db::Recordset rs(*file, document::memTable(), db::Query().top(1));
    rs.addNew();
    rs.set("p", page);
    rs.set("t", layer);
    rs.set("x", x);
    rs.set("y", y);
    rs.set("w", w);
    rs.set("h", h);
    rs.set("bak", bak);
    rs.set("datap", std::string("x"));
    rs.update();
    return *rs.lastModified();
  }
  static LayerScope scope(std::array<bool, 4> layers, bool allPages = false, bool clip = false) {
    LayerScope s;
    s.layers = layers;
    s.allPages = allPages;
    s.toClipboard = clip;
    return s;
  }
  // Sorting is used where only membership matters, not selection order.
  static std::vector<SelRecordId> sorted(std::vector<SelRecordId> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  fs::path dir;
  std::optional<db::Database> file;
  SelectionSet selection;
  std::array<SelRecordId, 4> onPage0{};
  SelRecordId barCount = 0, half = 0, q0 = 0, q2 = 0;
};

TEST_F(BandScopeTest, BandTakesCentresInsideByScopeInYOrder) {
  struct Case {
    const char* name;
    SelBox band;
    PageZoom zoom;
    int page;
    std::optional<LayerScope> scope;
    std::vector<SelRecordId> want;  // in selection order
  };
  // This is the order expected from the plain bands: the four column records, top to bottom.
  const std::vector<SelRecordId> column{onPage0[0], onPage0[1], onPage0[2], onPage0[3]};
  const Case cases[] = {
      {"plain, zoom 1", {0, 0, 1000, 1300}, {1, 1}, 0, std::nullopt, column},
      {"plain, zoom 2", {0, 0, 2000, 2600}, {2, 2}, 0, std::nullopt, column},
      {"plain, other page", {0, 0, 1000, 1300}, {1, 1}, 1, std::nullopt, {q0, q2}},
      {"edge through a centre", {0, 0, 1000, 200}, {1, 1}, 0, std::nullopt, {onPage0[0]}},
      {"wide band takes the half-covered box", {0, 0, 1400, 250}, {1, 1}, 0, std::nullopt, {onPage0[0], half}},
      {"current layer", {0, 0, 1000, 1300}, {1, 1}, 0, scope({false, true, false, false}), {onPage0[1]}},
      {"no layer ticked", {0, 0, 1000, 1300}, {1, 1}, 0, scope({false, false, false, false}), {}},
  };
  for (const Case& c : cases) {
    db::Recordset cursor(*file, document::memTable());
    // q0 is selected before every case, and the "no layer ticked" case still ends empty, which
    // shows the band clears the earlier selection.
    selection.ToggleSelRec(q0, 0, 0, 1, 1, 1);  // something selected before: cleared
    selectByBand(cursor, selection, c.band, c.zoom, c.page, c.scope);
    EXPECT_EQ(selection.selectedIds(), c.want) << c.name;
  }
}

TEST_F(BandScopeTest, BandOnAllPagesTakesTheChosenLayersOfEveryPage) {
  db::Recordset cursor(*file, document::memTable());
  // With all pages set, the page argument 0 limits nothing: layers 0 and 2 are taken from page 1
  // as well.
  selectByBand(cursor, selection, {0, 0, 1000, 1300}, {1, 1}, 0, scope({true, false, true, false}, true));
  EXPECT_EQ(sorted(selection.selectedIds()), sorted({onPage0[0], onPage0[2], q0, q2}));
  for (int i = 0; i < selection.slotCount(); ++i) {
    // Each slot records the page its record is on, so q2 keeps page 1.
    if (selection.slot(i).id == q2) {
      EXPECT_EQ(selection.slot(i).page, 1);
    }
  }
}

TEST_F(BandScopeTest, SelectAllLeavesHiddenLayersAndBarCountsOut) {
  const std::array<bool, 4> layer2Hidden{true, true, false, true};
  db::Recordset cursor(*file, document::memTable());
  // With layer 2 hidden, onPage0[2] and q2 are left out even though the scope ticks it, and the
  // bar count is left out as well.
  selectAll(cursor, selection, scope({true, true, true, true}, true), layer2Hidden, 0);
  EXPECT_EQ(sorted(selection.selectedIds()), sorted({onPage0[0], onPage0[1], onPage0[3], half, q0}));

  // Without all pages, only page 0 is searched, so q0 drops out.
  selectAll(cursor, selection, scope({true, true, true, true}), layer2Hidden, 0);
  EXPECT_EQ(sorted(selection.selectedIds()), sorted({onPage0[0], onPage0[1], onPage0[3], half}));

  // Choosing only the hidden layer selects nothing, even with all pages.
  selectAll(cursor, selection, scope({false, false, true, false}, true), layer2Hidden, 1);
  EXPECT_TRUE(selection.empty());
}

TEST(LayerScope, NumberIsClipboardTimesTenPlusAllPages) {
  LayerScope s;
  EXPECT_EQ(s.number(), 0);
  s.allPages = true;
  EXPECT_EQ(s.number(), 1);
  s.toClipboard = true;
  // The number is toClipboard × 10 + allPages: both set gives 11.
  EXPECT_EQ(s.number(), 11);
  // copyOnly is false with both flags set and true with only the clipboard flag.
  EXPECT_FALSE(s.copyOnly());
  s.allPages = false;
  EXPECT_TRUE(s.copyOnly());
}

}  // namespace
}  // namespace cantivo::editor
