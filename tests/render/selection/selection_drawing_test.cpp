#include "render/selection/selection_drawing.h"

#include <gtest/gtest.h>

#include <QImage>

namespace cantivo::editor {
namespace {

const QRgb kTeal = qRgb(0, 128, 128);
const QRgb kPaper = qRgb(250, 240, 200);

// A page 4500 x 3000 twips: 300 x 200 pixels at zoom 1.
class SelectionDrawingTest : public ::testing::Test {
 protected:
  QImage Canvas(float zoom) const {
    QImage canvas(static_cast<int>(300 * zoom), static_cast<int>(200 * zoom), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    return canvas;
  }
  QImage PageImage() const {
    // Smaller than the canvas on purpose: it is stretched over all of it.
    QImage page(150, 100, QImage::Format_RGB32);
    page.fill(kPaper);
    return page;
  }
  int CountTeal(const QImage& image) const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == kTeal;
    return n;
  }

  SelectionSet sel;
};

TEST_F(SelectionDrawingTest, SingleRecordBoxAndHandlesAtZoom1) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);  // pixels 100..200 x 60..100
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});

  for (QPoint p : {QPoint(100, 60), QPoint(200, 100), QPoint(150, 60), QPoint(100, 80),
                   QPoint(200, 70), QPoint(130, 100)}) {
    EXPECT_EQ(canvas.pixel(p), kTeal) << p.x() << "," << p.y();
  }
  EXPECT_EQ(canvas.pixel(150, 80), kPaper);
  // Handle 0: 3 x 3 pixels just outside the top-left corner.
  EXPECT_EQ(canvas.pixel(97, 57), kTeal);
  EXPECT_EQ(canvas.pixel(99, 59), kTeal);
  EXPECT_EQ(canvas.pixel(96, 58), kPaper);
  EXPECT_EQ(canvas.pixel(98, 56), kPaper);
  // Handle 4 starts on the bottom-right corner.
  EXPECT_EQ(canvas.pixel(202, 102), kTeal);
  EXPECT_EQ(canvas.pixel(203, 102), kPaper);
  EXPECT_EQ(canvas.pixel(202, 103), kPaper);
  // Handle 5 is centred under the box.
  EXPECT_EQ(canvas.pixel(150, 102), kTeal);
  EXPECT_EQ(canvas.pixel(149, 103), kPaper);
  // Outline (2 x 101 + 2 x 39 pixels) and eight 3 x 3 handles, less the pixels of handles 3, 4
  // and 5 that lie over the right and bottom edges.
  EXPECT_EQ(CountTeal(canvas), 2 * 101 + 2 * 39 + 8 * 9 - 3 - 1 - 3);
  ASSERT_TRUE(sel.overallBox().has_value());
  EXPECT_EQ(*sel.overallBox(), (SelBox{1500, 900, 3000, 1500}));
}

TEST_F(SelectionDrawingTest, HandlesAreSixPixelsAtZoom2) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);  // pixels 200..400 x 120..200
  QImage canvas = Canvas(2);
  DrawSelection(sel, canvas, PageImage(), 0, {2, 2});

  EXPECT_EQ(canvas.pixel(200, 120), kTeal);
  EXPECT_EQ(canvas.pixel(400, 200), kTeal);
  EXPECT_EQ(canvas.pixel(300, 150), kPaper);
  // Handle 0 spans 194..199 x 114..119.
  EXPECT_EQ(canvas.pixel(194, 114), kTeal);
  EXPECT_EQ(canvas.pixel(199, 119), kTeal);
  EXPECT_EQ(canvas.pixel(193, 116), kPaper);
  EXPECT_EQ(canvas.pixel(196, 113), kPaper);
  // Handle 4 spans 400..405 x 200..205.
  EXPECT_EQ(canvas.pixel(405, 205), kTeal);
  EXPECT_EQ(canvas.pixel(406, 205), kPaper);
}

TEST_F(SelectionDrawingTest, SeveralRecordsGetBoxesButNoHandles) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);
  sel.ToggleSelRec(5, 300, 300, 900, 600, 0);    // pixels 20..60 x 20..40
  sel.ToggleSelRec(6, 3300, 1800, 4200, 2700, 1);  // another page
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});

  EXPECT_EQ(canvas.pixel(100, 60), kTeal);
  EXPECT_EQ(canvas.pixel(20, 20), kTeal);
  EXPECT_EQ(canvas.pixel(60, 40), kTeal);
  EXPECT_EQ(canvas.pixel(98, 58), kPaper);   // no handle 0
  EXPECT_EQ(canvas.pixel(220, 120), kPaper);  // the other page's box
  EXPECT_EQ(CountTeal(canvas), (2 * 101 + 2 * 39) + (2 * 41 + 2 * 19));
  for (const auto& h : sel.handles()) EXPECT_FALSE(h.has_value());
  ASSERT_TRUE(sel.overallBox().has_value());
  EXPECT_EQ(*sel.overallBox(), (SelBox{300, 300, 3000, 1500}));
}

TEST_F(SelectionDrawingTest, OverallBoxGrowsOverTheDrawnBoxesUntilTheSelectionIsCleared) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);
  sel.ToggleSelRec(5, 300, 300, 900, 600, 0);
  sel.ToggleSelRec(7, 0, 0, 15, 15, 0);  // a record at the page's origin is a real box
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(*sel.overallBox(), (SelBox{0, 0, 3000, 1500}));

  // Removing a record or moving the boxes never shrinks it: it takes in the new places too.
  sel.ToggleSelRec(5, 300, 300, 900, 600, 0);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(*sel.overallBox(), (SelBox{0, 0, 3000, 1500}));
  sel.setLastPoint({0, 0});
  sel.DragSelEdges({true, true, true, true}, {1500, 1500}, true, {1, 1});
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(*sel.overallBox(), (SelBox{0, 0, 4500, 3000}));
  // Drawing another page keeps it.
  DrawSelection(sel, canvas, PageImage(), 1, {1, 1});
  EXPECT_EQ(*sel.overallBox(), (SelBox{0, 0, 4500, 3000}));

  // A record drawn alone makes its own box the overall box.
  sel.ToggleSelRec(4, 3000, 2400, 4500, 3000, 0);
  ASSERT_TRUE(sel.isSingle());
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(*sel.overallBox(), (SelBox{1500, 1500, 1515, 1515}));

  sel.ClearSel();
  EXPECT_FALSE(sel.overallBox().has_value());
}

TEST_F(SelectionDrawingTest, FreedOrOtherPageSelectionDrawsNothing) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 1);
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(CountTeal(canvas), 0);
  EXPECT_EQ(canvas.pixel(0, 0), kPaper);
  EXPECT_EQ(canvas.pixel(299, 199), kPaper);

  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 1);
  DrawSelection(sel, canvas, PageImage(), 1, {1, 1});
  EXPECT_EQ(CountTeal(canvas), 0);
}

TEST_F(SelectionDrawingTest, RedrawShowsMovedBoxOnly) {
  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  sel.setLastPoint({0, 0});
  sel.DragSelEdges({true, true, true, true}, {-750, -450}, true, {1, 1});
  DrawSelection(sel, canvas, PageImage(), 0, {1, 1});
  EXPECT_EQ(canvas.pixel(50, 30), kTeal);
  EXPECT_EQ(canvas.pixel(200, 100), kPaper);  // old corner repainted from the page image
}

// Without marks the canvas shows the page image itself; marks painted later leave the page
// image as it was.
TEST_F(SelectionDrawingTest, MarksNeverReachThePageImageTheCanvasShares) {
  QImage page(300, 200, QImage::Format_RGB32);
  page.fill(kPaper);
  QImage canvas = Canvas(1);
  DrawSelection(sel, canvas, page, 0, {1, 1});
  EXPECT_EQ(canvas, page);

  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);
  DrawSelection(sel, canvas, page, 0, {1, 1});
  EXPECT_GT(CountTeal(canvas), 0);
  EXPECT_EQ(CountTeal(page), 0);

  sel.ToggleSelRec(4, 1500, 900, 3000, 1500, 0);
  DrawSelection(sel, canvas, page, 0, {1, 1});
  EXPECT_EQ(canvas, page);
  DrawRubberBand(sel, canvas, page, 300, 450, 3000, 1500);
  EXPECT_EQ(canvas.pixel(20, 30), qRgb(0, 0, 0));
  EXPECT_EQ(page.pixel(20, 30), kPaper);
}

TEST_F(SelectionDrawingTest, RubberBandIsDottedBlackAndRemembered) {
  QImage canvas = Canvas(2);
  DrawRubberBand(sel, canvas, PageImage(), 300, 450, 3000, 1500);  // pixels 20..200 x 30..100
  int black = 0;
  for (int x = 20; x <= 200; ++x) black += canvas.pixel(x, 30) == qRgb(0, 0, 0);
  EXPECT_GT(black, 30);
  EXPECT_LT(black, 181);  // dotted, not solid
  EXPECT_EQ(canvas.pixel(100, 60), kPaper);
  EXPECT_EQ(canvas.pixel(10, 10), kPaper);
  EXPECT_EQ(sel.band(), (std::array<float, 4>{300, 450, 3000, 1500}));
  EXPECT_EQ(sel.lastPoint(), (PagePoint{300, 450}));
}

}  // namespace
}  // namespace cantivo::editor
