/*
 * Moves the notation spacing settings into the spacing dialog's boxes and back, and does the same
 * for the four note widths. Eleven int fields map one-to-one onto the first eleven boxes through a
 * member-pointer table. The arc-to-flat length is shown in pixels, and the two left and right
 * fractions are shown as percentages. Reading writes each value into the copy as soon as it
 * parses, so a bad box leaves the earlier values changed and the later ones as they were.
 */
#include "editor/options/spacing_options.h"

#include <cmath>
#include <limits>

#include "platform/db/value.h"

namespace cantivo::editor::options {

using document::DocumentSettings;

namespace {

constexpr float kPercent = 100.0f;

// The int settings of the 16-bit boxes, in box order.
std::array<int DocumentSettings::*, 11> intBoxes() {
  // The order must match `kText1`..`kText11`, because index i both picks the box and picks the
  // field.
  return {&DocumentSettings::ctlNoteSpacePx,  &DocumentSettings::ctlCtlSpacePx,
          &DocumentSettings::ctlPointSpacePx, &DocumentSettings::ppRadiusPercent,
          &DocumentSettings::ppSpacePx,       &DocumentSettings::ppNoteSpacePx,
          &DocumentSettings::legLine2Note1Px, &DocumentSettings::legLine2Note2Px,
          &DocumentSettings::lpNoteSpacePx,   &DocumentSettings::graceX2NotePx,
          &DocumentSettings::graceY2NotePx};
}

}  // namespace

std::optional<float> parseSingle(std::string_view text) {
  double d = 0;
  // Values larger in magnitude than the largest float are rejected, so the cast below stays
  // finite.
  if (!db::parseNumber(text, d) || !std::isfinite(d) ||
      std::fabs(d) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(d);
}

int pixelsToTwips(double pixels, int twipsPerPixel) {
  // 10 pixels at 15 twips per pixel is 150 twips; going back, 155 twips is 10.33 pixels, which
  // rounds to 10.
  return static_cast<int>(std::nearbyint(pixels * twipsPerPixel));
}

int twipsToPixels(double twips, int twipsPerPixel) {
  return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

SpacingForm showSpacing(const DocumentSettings& s, int twipsPerPixel) {
  SpacingForm f;
  const auto ints = intBoxes();
  for (size_t i = 0; i < ints.size(); ++i) f.boxes[i] = std::to_string(s.*ints[i]);
  f.boxes[kText12] = std::to_string(twipsToPixels(s.arc2FlatLengthTwips, twipsPerPixel));
  // The fraction is shown times 100: 0.25 shows as 25.
  f.boxes[kText13] = db::formatSingle(s.ctlLeftCt * kPercent);
  f.boxes[kText14] = db::formatSingle(s.ctlRightCt * kPercent);
  // Each check box is ticked only when its type is exactly 1.
  f.check1 = s.ppType == 1;
  f.check2 = s.arc2Flat;
  f.check3 = s.fllType == 1;
  return f;
}

SpacingRead readSpacing(const SpacingForm& form, const DocumentSettings& s,
                        const Int16Parser& parse, int twipsPerPixel) {
  // Each box is stored as soon as it is read; a bad box stops the reading there.
  SpacingRead out;
  out.settings = s;
  DocumentSettings& n = out.settings;
  const auto ints = intBoxes();
  for (size_t i = 0; i < ints.size(); ++i) {
    const auto v = parse(form.boxes[i]);
    if (!v) {
      out.badBox = static_cast<int>(i);
      return out;
    }
    // The parser gives a 16-bit value, so these fields stay within −32768..32767.
    n.*ints[i] = *v;
  }
  const auto pixels = parse(form.boxes[kText12]);
  if (!pixels) {
    out.badBox = kText12;
    return out;
  }
  // A value that goes through the pixel box comes back as a whole number of pixels in twips.
  n.arc2FlatLengthTwips = pixelsToTwips(*pixels, twipsPerPixel);
  const auto left = parseSingle(form.boxes[kText13]);
  if (!left) {
    out.badBox = kText13;
    return out;
  }
  // The percentage goes back to a fraction: 25 becomes 0.25.
  n.ctlLeftCt = *left / kPercent;
  const auto right = parseSingle(form.boxes[kText14]);
  if (!right) {
    out.badBox = kText14;
    return out;
  }
  n.ctlRightCt = *right / kPercent;
  // The check boxes are taken only once all fourteen boxes have parsed.
  n.ppType = form.check1 ? 1 : 0;
  n.arc2Flat = form.check2;
  n.fllType = form.check3 ? 1 : 0;
  return out;
}

std::array<std::string, 4> showNoteWidths(const DocumentSettings& s) {
  std::array<std::string, 4> boxes;
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = db::formatSingle(s.noteWidth[i]);
  return boxes;
}

SpacingRead readNoteWidths(const std::array<std::string, 4>& boxes, const DocumentSettings& s) {
  SpacingRead out;
  out.settings = s;
  // Works the same way as `readSpacing`: widths before the first bad box are taken, and the result
  // holds that box's index.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto v = parseSingle(boxes[i]);
    if (!v) {
      out.badBox = static_cast<int>(i);
      return out;
    }
    out.settings.noteWidth[i] = *v;
  }
  return out;
}

}  // namespace cantivo::editor::options
