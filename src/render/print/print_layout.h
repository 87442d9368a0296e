#pragma once

#include <QRectF>
#include <QSizeF>

namespace cantivo::render::print {

// How a page sits on the paper: "SuitPaper" stretches it over the whole paper,
// "MidAlignPager" centres it.
struct PrintPlacement {
  bool suitPaper = false;
  bool midAlign = false;
};

// Twips of the preview frame `Image1` and of the longest side of the preview box.
inline constexpr QRectF kPreviewFrameTwips{2880, 480, 2895, 3495};
inline constexpr double kPreviewLandscapeWidthTwips = 2500;
inline constexpr double kPreviewPortraitHeightTwips = 3255;

// The preview box `picPrinter`: paper-shaped, centred in the frame.
QRectF previewBox(const QSizeF& paperTwips, const QRectF& frame = kPreviewFrameTwips);

// The page picture inside the preview box, in the box's own coordinates.
QRectF previewPicture(const QSizeF& boxTwips, const QSizeF& paperTwips, const QSizeF& pageTwips,
                      PrintPlacement placement);

// Where `printEMF` puts the page on the paper, in twips from the paper's corner: the whole
// paper with "SuitPaper", else the page at its true size cut down to the paper.
QRectF printedPicture(const QSizeF& paperTwips, const QSizeF& pageTwips, PrintPlacement placement);

}  // namespace cantivo::render::print
