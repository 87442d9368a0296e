/*
 * Computes the new boxes for the alignment commands as a pure function. The input is copied, and
 * each case rewrites the copy from one of three things: an extreme edge of the group, the page
 * width, or the first box. withLeft and withTop shift a box without changing its size, so the edge
 * and centre commands only move boxes. The Same width, height and distance commands keep the first
 * box as it is and fit the others to it. An empty input gives an empty result.
 */
#include "editor/align/align_table.h"

#include <algorithm>

namespace cantivo::editor {
namespace {

// Moves a box so that its left edge is x, keeping its width.
SelBox withLeft(SelBox b, double x) {
  // The width is taken in double before the float edges are rewritten, so the size is kept even
  // though the new left edge arrives as a double.
  const double width = double(b.x2) - b.x1;
  b.x1 = float(x);
  b.x2 = float(x + width);
  return b;
}

// Moves a box so that its top edge is y, keeping its height.
SelBox withTop(SelBox b, double y) {
  const double height = double(b.y2) - b.y1;
  b.y1 = float(y);
  b.y2 = float(y + height);
  return b;
}

}  // namespace

std::vector<SelBox> alignedBoxes(AlignCommand command, const std::vector<SelBox>& boxes,
                                 const AlignParams& params) {
  std::vector<SelBox> out = boxes;
  if (boxes.empty()) return out;
  const SelBox& first = boxes.front();
  switch (command) {
    case AlignCommand::kLeft: {
      const float m = std::min_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) {
                        return a.x1 < b.x1;
                      })->x1;
      for (SelBox& b : out) b = withLeft(b, m);
      break;
    }
    case AlignCommand::kRight: {
      const float m = std::max_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) {
                        return a.x2 < b.x2;
                      })->x2;
      // Each box shifts by the gap between its right edge and the group's rightmost edge. Example:
      // m = 500 and a box 100..300 gives withLeft(300), so the box becomes 300..500.
      for (SelBox& b : out) b = withLeft(b, double(b.x1) + (double(m) - b.x2));
      break;
    }
    case AlignCommand::kTop: {
      const float m = std::min_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) {
                        return a.y1 < b.y1;
                      })->y1;
      for (SelBox& b : out) b = withTop(b, m);
      break;
    }
    case AlignCommand::kBottom: {
      const float m = std::max_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) {
                        return a.y2 < b.y2;
                      })->y2;
      for (SelBox& b : out) b = withTop(b, double(b.y1) + (double(m) - b.y2));
      break;
    }
    case AlignCommand::kCentre:
      // Each record by itself, not the group.
      for (SelBox& b : out) b = withLeft(b, (params.pageWidthTwips - (double(b.x2) - b.x1)) / 2);
      break;
    case AlignCommand::kSameWidth:
      // Index 0 is the reference and stays untouched. Only the right edge moves, so each other box
      // keeps its left edge and takes the first box's width.
      for (size_t i = 1; i < out.size(); ++i) out[i].x2 = float(double(out[i].x1) + (double(first.x2) - first.x1));
      break;
    case AlignCommand::kSameHeight:
      for (size_t i = 1; i < out.size(); ++i) out[i].y2 = float(double(out[i].y1) + (double(first.y2) - first.y1));
      break;
    case AlignCommand::kSameDistance:
      for (size_t i = 1; i < out.size(); ++i) {
        // The slot numbers are used only when there is one per box; otherwise the steps are the
        // list positions. Example: slots {0,1,3}, a step of 1000 and a first top of 200 put the
        // third box's top at 3200.
        const int steps = params.slotNumbers.size() == out.size() ? params.slotNumbers[i] - params.slotNumbers[0] : int(i);
        out[i] = withTop(out[i], double(first.y1) + double(params.distanceTwips) * double(steps));
      }
      break;
  }
  return out;
}

}  // namespace cantivo::editor
