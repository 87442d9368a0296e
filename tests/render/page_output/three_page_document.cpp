/*
 * Builds the three-page document the export tests use. It writes the compositor's fixture picture
 * into the program folder and starts from the fixture document. The header then gets the page
 * size, and page 0 gets the fixture rows. Pages 1 and 2 each get a title row on layer 0 and a
 * score row on layer 1, placed 1500 lower per page.
 */
#include "three_page_document.h"

#include "document/schema/document_schema.h"
#include "fixture_document.h"
#include "platform/db/recordset.h"

namespace cantivo::render::output::testing {

using compositor::testing::addRow;

db::Database makeThreePageDocument(const QString& path, const QString& programFolder, double pageWidth,
                                   double pageHeight) {
  compositor::testing::writeFixturePicture(programFolder);
  db::Database db = compositor::testing::makeDocument(path.toStdString());
  {
    // The block ends the header recordset after its update, before the mem recordset is opened.
    db::Recordset header(db, cantivo::document::headerTable());
    header.edit();
    header.set("picw", pageWidth);
    header.set("pich", pageHeight);
    header.update();
  }
  db::Recordset mem(db, cantivo::document::memTable());
  compositor::testing::addFixtureRows(mem);
  for (int page = 1; page <= 2; ++page) {
    addRow(mem, {.page = page, .layer = 0, .y = 800, .h = 1300,
                 .text = page == 1 ? "Second Page" : "Third Page", .exp = "1,", .size = 20});
    // Page 1 gets y 3500 and h 4100; page 2 gets y 5000 and h 5600.
    addRow(mem, {.page = page, .layer = 1, .y = 2000.0 + 1500 * page, .h = 2600.0 + 1500 * page,
                 .text = page == 1 ? "5 5 6 5 / 1 7 0 0 \"" : "3 3 2 1 / 2 0 0 0 \"", .note = true, .bak = "DQY",
                 .font = "rododudarodo", .size = 16});
  }
  return db;
}

}  // namespace cantivo::render::output::testing
