/*
 * Lays out pages in twips, both for the setup dialog's preview and for the real sheet. previewBox
 * shapes a box like the paper and centres it in the preview frame. previewPicture places the page
 * inside that box, and printedPicture places it on the real paper for printEMF.
 */
#include "render/print/print_layout.h"

#include <algorithm>

namespace cantivo::render::print {

QRectF previewBox(const QSizeF& paper, const QRectF& frame) {
  QSizeF size;
  if (paper.width() <= 0 || paper.height() <= 0) return {};
  // A landscape sheet fixes the width at 2500; a sheet of 16838 x 11906 twips gets a box of 2500 x
  // about 1768. Portrait and square sheets fix the height at 3255 instead.
  if (paper.height() < paper.width())
    size = {kPreviewLandscapeWidthTwips, kPreviewLandscapeWidthTwips * paper.height() / paper.width()};
  else
    size = {kPreviewPortraitHeightTwips * paper.width() / paper.height(), kPreviewPortraitHeightTwips};
  return {frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2,
          size.width(), size.height()};
}

QRectF previewPicture(const QSizeF& box, const QSizeF& paper, const QSizeF& page, PrintPlacement placement) {
  if (paper.width() <= 0 || paper.height() <= 0) return {};
  // Without SuitPaper the page keeps its share of the paper on each axis, so a page wider than the
  // paper comes out wider than the box.
  const QSizeF picture = placement.suitPaper
                             ? box
                             : QSizeF(box.width() * page.width() / paper.width(),
                                      box.height() * page.height() / paper.height());
  QPointF offset(0, 0);
  if (placement.midAlign)
    offset = {(box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2};
  return {offset, picture};
}

QRectF printedPicture(const QSizeF& paper, const QSizeF& page, PrintPlacement placement) {
  if (placement.suitPaper) return {QPointF(0, 0), paper};
  // Each side is cut down to the paper on its own; a 20000-twip-high page on 16838-twip paper
  // keeps 16838.
  const QSizeF size(std::min(page.width(), paper.width()), std::min(page.height(), paper.height()));
  QPointF at(0, 0);
  if (placement.midAlign) at = {(paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2};
  return {at, size};
}

}  // namespace cantivo::render::print
