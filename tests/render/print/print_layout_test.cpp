/*
 * Tests the geometry that places a document page on paper and in the setup dialog's preview, and
 * the rules that keep a print range's four page numbers ordered. All sizes are in twips.
 */
#include <gtest/gtest.h>

#include "render/print/print_layout.h"
#include "render/print/print_range.h"

namespace cantivo::render::print {
namespace {

// A4 in twips at 1440 per inch: 210 mm gives 11906 and 297 mm gives 16838.
const QSizeF kA4{11906, 16838};
const QSizeF kA4Landscape{16838, 11906};

// The expected values fit a portrait sheet to a height of 3255 and a landscape sheet to a width of
// 2500. The other side follows the paper's ratio, and a zero paper gives an empty box.
TEST(PrintLayout, ThePreviewBoxTakesThePapersShapeCentredInTheFrame) {
  const QRectF portrait = previewBox(kA4);
  EXPECT_DOUBLE_EQ(portrait.height(), 3255);
  EXPECT_NEAR(portrait.width(), 3255 * 11906 / 16838.0, 1e-9);
  EXPECT_NEAR(portrait.center().x(), kPreviewFrameTwips.center().x(), 1e-9);
  EXPECT_NEAR(portrait.center().y(), kPreviewFrameTwips.center().y(), 1e-9);

  const QRectF landscape = previewBox(kA4Landscape);
  EXPECT_DOUBLE_EQ(landscape.width(), 2500);
  EXPECT_NEAR(landscape.height(), 2500 * 11906 / 16838.0, 1e-9);
  EXPECT_TRUE(previewBox(QSizeF(0, 0)).isEmpty());
}

// The preview scales the page by box over paper: a half page in a 2300 by 3255 box is 1150 by
// 1627.5, and centring puts it at ((2300-1150)/2, (3255-1627.5)/2) = (575, 813.75). Fitting
// overrides centring. Only the printed rectangle is clipped to the paper; the preview keeps the
// page's full size.
TEST(PrintLayout, PlacementsOfThePageInThePreviewAndOnThePaper) {
  const QSizeF box(2300, 3255);
  const QSizeF halfPage(kA4.width() / 2, kA4.height() / 2);
  struct Case {
    const char* name;
    QSizeF page;
    PrintPlacement placement;
    QRectF preview;
    QRectF printed;
  };
  const Case cases[] = {
      {"page as paper", kA4, {}, {0, 0, 2300, 3255}, {0, 0, 11906, 16838}},
      {"half page at the corner", halfPage, {}, {0, 0, 1150, 1627.5}, {0, 0, 5953, 8419}},
      {"half page centred", halfPage, {false, true}, {575, 813.75, 1150, 1627.5}, {2976.5, 4209.5, 5953, 8419}},
      {"fitted and centred sits at the corner", halfPage, {true, true}, {0, 0, 2300, 3255}, {0, 0, 11906, 16838}},
      {"a larger page is cut to the paper", QSizeF(20000, 16838), {}, {0, 0, 2300 * 20000 / 11906.0, 3255},
       {0, 0, 11906, 16838}},
      {"a wider page centred keeps the paper's width", QSizeF(20000, 8000), {false, true},
       {2300 * (1 - 20000 / 11906.0) / 2, 3255 * (1 - 8000 / 16838.0) / 2, 2300 * 20000 / 11906.0,
        3255 * 8000 / 16838.0},
       {0, 4419, 11906, 8000}},
  };
  for (const Case& k : cases) {
    const QRectF preview = previewPicture(box, kA4, k.page, k.placement);
    EXPECT_NEAR(preview.left(), k.preview.left(), 1e-6) << k.name;
    EXPECT_NEAR(preview.top(), k.preview.top(), 1e-6) << k.name;
    EXPECT_NEAR(preview.width(), k.preview.width(), 1e-6) << k.name;
    EXPECT_NEAR(preview.height(), k.preview.height(), 1e-6) << k.name;
    EXPECT_EQ(printedPicture(kA4, k.page, k.placement), k.printed) << k.name;
  }
}

// Each setter moves the others so that min <= FromPage <= ToPage <= Max holds. Raising one pushes
// the later ones up, lowering one pulls the earlier ones down, and a negative FromPage is clamped
// to 0.
TEST(PrintRange, EachSetterKeepsTheFourInOrder) {
  PrintRange fresh;
  fresh.setToPage(5);
  EXPECT_EQ(fresh.Max(), 5);
  EXPECT_EQ(fresh.FromPage(), 0);
  EXPECT_EQ(fresh.min(), 0);

  PrintRange r;
  r.setMin(3);
  EXPECT_EQ(r.FromPage(), 3);
  EXPECT_EQ(r.ToPage(), 3);
  EXPECT_EQ(r.Max(), 3);
  r.setMax(2);
  EXPECT_EQ(r.ToPage(), 2);
  EXPECT_EQ(r.FromPage(), 2);
  EXPECT_EQ(r.min(), 2);
  r.setFromPage(7);
  EXPECT_EQ(r.ToPage(), 7);
  EXPECT_EQ(r.Max(), 7);
  EXPECT_EQ(r.min(), 2);
  r.setFromPage(-4);
  EXPECT_EQ(r.FromPage(), 0);
  EXPECT_EQ(r.min(), 0);
  EXPECT_EQ(r.ToPage(), 7);
}

}  // namespace
}  // namespace cantivo::render::print
