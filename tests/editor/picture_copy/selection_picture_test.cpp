/*
 * Checks that copying a selection as a picture puts EMF, SVG and PNG data into the mime data,
 * draws only the selected records, frames them by their boxes, and writes nothing back to the
 * document. Each test creates an empty document in a temporary directory, adds records to its mem
 * table through a recordset, fills a SelectionSet and calls selectionPicture. The PNG is checked
 * by size against areaFramePixels for the expected box, and by pixels against the same record
 * drawn from a document holding nothing else.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include "document/schema/document_schema.h"
#include "editor/picture_copy/selection_picture.h"
#include "platform/db/recordset.h"
#include "render/page_output/area_clipboard.h"

namespace cantivo::editor::picture_copy {
namespace {

class SelectionPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath("doc.cvd").toStdString();
    document::createEmptyDocument(path);
    file.emplace(db::Database::open(path));
  }
  // Writes one record with the given box and layer and returns the key the recordset reports as
  // last modified. The note flag picks both the font name and the note field.
  std::int64_t add(int layer, double x, double y, double w, double h, const char* text, bool note) {
    db::Recordset mem(*file, document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
    mem.addNew();
    mem.set("x", x);
    mem.set("y", y);
    mem.set("w", w);
    mem.set("h", h);
    mem.set("t", layer);
    mem.set("p", 0);
    mem.set("fn", note ? "rododudarodo" : "Liberation Sans");
    mem.set("fs", 16.0);
    mem.set("note", note);
    mem.set("datap", text);
    mem.set("bak", "");
    mem.set("exp", "");
    mem.update();
    return *mem.lastModified();
  }
  QImage png(const QMimeData& data) {
    return QImage::fromData(data.data(render::output::kPngMimeType), "PNG");
  }
  // Counts pixels whose grey level is below 128.
  int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
  }
  QTemporaryDir dir;
  render::output::PageOutputOptions options{"Liberation Sans", dir.path()};
  render::compositor::PageView view;
  std::string path;
  std::optional<db::Database> file;
};

TEST_F(SelectionPictureTest, OnlyTheSelectedRecordsAreDrawnInTheirBox) {
  // The box holds the line's notes, below the band of its bar numbers.
  const auto score = add(1, 1500, 2000, 9000, 3000, "1 2 3 4/5 6 7 1/", true);
  // A text record right over the score line, not selected.
  add(0, 1500, 2000, 9000, 2600, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false);
  SelectionSet selection;
  // The text record overlaps this box but is not toggled, so it must leave no ink in the picture.
  selection.ToggleSelRec(score, 1500, 2000, 9000, 3000, 0);

  QString error;
  const auto data = selectionPicture(*file, selection, 0, options, view, &error);
  ASSERT_TRUE(data) << error.toStdString();
  for (const char* mime : {render::output::kEmfMimeType, render::output::kSvgMimeType,
                           render::output::kPngMimeType}) {
    EXPECT_FALSE(data->data(mime).isEmpty()) << mime;
  }
  const QImage picture = png(*data);
  // The picture size follows the selected box alone.
  EXPECT_EQ(picture.size(), render::output::areaFramePixels(QRectF(QPointF(1500, 2000), QPointF(9000, 3000))).size());

  // The same record drawn from a document that holds nothing else.
  QTemporaryDir other;
  const std::string alonePath = other.filePath("alone.cvd").toStdString();
  document::createEmptyDocument(alonePath);
  {
    db::Database alone = db::Database::open(alonePath);
    db::Recordset mem(alone, document::memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
    mem.addNew();
    // These are the same field values the add helper gives the score record.
    for (auto [f, v] : {std::pair<const char*, db::Value>{"x", 1500.0}, {"y", 2000.0}, {"w", 9000.0},
                        {"h", 3000.0}, {"t", 1}, {"p", 0}, {"fn", "rododudarodo"}, {"fs", 16.0},
                        {"note", true}, {"datap", "1 2 3 4/5 6 7 1/"}, {"bak", ""}, {"exp", ""}}) {
      mem.set(f, v);
    }
    mem.update();
    SelectionSet one;
    one.ToggleSelRec(*mem.lastModified(), 1500, 2000, 9000, 3000, 0);
    const auto expected = selectionPicture(alone, one, 0, options, view);
    ASSERT_TRUE(expected);
    EXPECT_GT(inkPixels(picture), 0);
    // Pixel equality with the lone record shows that the overlapping text record was not drawn.
    EXPECT_EQ(picture, png(*expected));
  }

  // The document itself is not written: no cached drawing, no moved box.
  db::Recordset rows(*file, document::memTable());
  // Drawing stores nothing back: draw stays null or empty, and x stays 1500 on every row.
  for (; !rows.eof(); rows.moveNext()) {
    EXPECT_TRUE(rows.value("draw").isNull() || rows.value("draw").toText().empty());
    EXPECT_DOUBLE_EQ(rows.value("x").toDouble(), 1500);
  }
}

TEST_F(SelectionPictureTest, TheFrameIsTheOverallBoxDrawnSinceTheSelectionWasMade) {
  const auto a = add(1, 1500, 2000, 9000, 2400, "1 2 3 4/", true);
  const auto b = add(1, 1500, 4000, 9000, 4400, "5 6 7 1/", true);
  const auto c = add(1, 1500, 6000, 9000, 6400, "1 1 1 1/", true);
  SelectionSet selection;
  selection.ToggleSelRec(a, 1500, 2000, 9000, 2400, 0);
  selection.ToggleSelRec(b, 1500, 4000, 9000, 4400, 0);
  selection.ToggleSelRec(c, 1500, 6000, 9000, 6400, 0);
  // PlaceMarks fixes the boxes drawn so far. Toggling c off afterwards does not shrink the frame,
  // which still reaches c's bottom at 6400.
  selection.PlaceMarks(0);
  selection.ToggleSelRec(c, 1500, 6000, 9000, 6400, 0);  // taken out after it was drawn
  const auto data = selectionPicture(*file, selection, 0, options, view);
  ASSERT_TRUE(data);
  EXPECT_EQ(png(*data).size(),
            render::output::areaFramePixels(QRectF(QPointF(1500, 2000), QPointF(9000, 6400))).size());
}

TEST_F(SelectionPictureTest, NothingSelectedGivesNoPicture) {
  add(1, 1500, 2000, 9000, 2400, "1 2 3 4/", true);
  SelectionSet none;
  QString error;
  // An empty selection gives no data and sets a non-empty error text.
  EXPECT_FALSE(selectionPicture(*file, none, 0, options, view, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace cantivo::editor::picture_copy
