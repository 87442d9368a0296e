#pragma once

#include <vector>

#include "document/selection/selection_set.h"

namespace cantivo::editor {

// The eight alignment commands of the Edit menu.
enum class AlignCommand {
  kLeft,          // `mnueditL`
  kCentre,        // `mnueditCenterJ`
  kRight,         // `mnueditrj`
  kTop,           // `mnueditsdq`
  kBottom,        // `mnueditxdx`
  kSameWidth,     // `mnueditdk`
  kSameHeight,    // `mnueditdg`
  kSameDistance,  // `mnueditdj`
};

struct AlignParams {
  double pageWidthTwips = 11906;  // `PageWidth`, for centring
  int distanceTwips = 0;          // the step of Same distance
  // The selection slot of each box, for Same distance; empty: the boxes fill slots 0, 1, 2 ...
  std::vector<int> slotNumbers;
};

// The new boxes of the selected records, given their boxes (twips at zoom 1) in the order of
// the occupied selection slots; the first is the reference of Same width, height and distance.
// Same distance places the record of slot i at y0 + step x i, counted from the reference's
// slot, so a freed slot between them leaves a gap of one step.
std::vector<SelBox> alignedBoxes(AlignCommand command, const std::vector<SelBox>& boxes,
                                 const AlignParams& params);

}  // namespace cantivo::editor
