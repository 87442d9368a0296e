/*
 * Converts between document page values and the text boxes of the frame-and-ruler, grid and
 * bar-number dialogs. Each `show…` function fills the boxes from twips or settings, and each
 * `read…` or `check…` function parses the boxes in order, stops at the first bad box and reports
 * its index. Millimetres and twips convert at 56.7 twips per mm with rounding. Bottom and right
 * margins are handled as distances from the page's far edges.
 */
#include "editor/options/page_options.h"

#include <cmath>
#include <limits>

#include "platform/db/value.h"

namespace cantivo::editor::options {

using document::DocumentSettings;

namespace {

// `nearbyint` rounds to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
  double d = 0;
  // Rejects a fraction ("2.5"), non-finite values and anything outside `int32_t`, so the cast
  // below cannot overflow.
  if (!db::parseNumber(text, d) || !std::isfinite(d) || d != std::floor(d) ||
      d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(d);
}

// 10 mm is 567 twips; 1000 twips is 17.64 mm, which rounds to 18.
int mmToTwips(double mm) { return rounded(mm * kTwipsPerMm); }
int twipsToMm(double twips) { return rounded(twips / kTwipsPerMm); }

FrameRulerForm showFrameRuler(const document::PageFrameTwips& frame, double pageWidth,
                              double pageHeight, const render::RulerStep& ruler) {
  FrameRulerForm f;
  // The bottom and right boxes show the gap to the page edge: a page height of 16838 with `bottom`
  // 15704 leaves 1134 twips, which is 20 mm.
  f.margins = {std::to_string(twipsToMm(frame.top)),
               std::to_string(twipsToMm(pageHeight - frame.bottom)),
               std::to_string(twipsToMm(frame.left)),
               std::to_string(twipsToMm(pageWidth - frame.right))};
  f.ruler = {std::to_string(twipsToMm(ruler.horizontal)), std::to_string(twipsToMm(ruler.vertical))};
  return f;
}

FrameRulerRead readFrameRuler(const FrameRulerForm& form, double pageWidth, double pageHeight) {
  FrameRulerRead out;
  // All six boxes must parse before any twips are computed, so a bad box leaves `frame` and
  // `ruler` at their defaults.
  std::array<int, 4> mm{};
  for (size_t i = 0; i < mm.size(); ++i) {
    const auto v = parseWholeNumber(form.margins[i]);
    if (!v) {
      out.badMargin = static_cast<int>(i);
      return out;
    }
    mm[i] = *v;
  }
  std::array<int, 2> ruler{};
  for (size_t i = 0; i < ruler.size(); ++i) {
    const auto v = parseWholeNumber(form.ruler[i]);
    if (!v) {
      out.badRuler = static_cast<int>(i);
      return out;
    }
    ruler[i] = *v;
  }
  out.frame.top = mmToTwips(mm[0]);
  // Inverts the gap back to a coordinate: 20 mm on a 16838 page gives 16838 − 1134 = 15704.
  out.frame.bottom = rounded(pageHeight - mm[1] * kTwipsPerMm);
  out.frame.left = mmToTwips(mm[2]);
  out.frame.right = rounded(pageWidth - mm[3] * kTwipsPerMm);
  out.ruler = {mmToTwips(ruler[0]), mmToTwips(ruler[1])};
  return out;
}

// A pixel is the screen's twips per pixel, a millimetre is 56.7 twips, and twips (or any other
// value) count 1.
double twipsPerGridUnit(GridUnit unit, int twipsPerPixel) {
  switch (unit) {
    case GridUnit::kPixels:
      return twipsPerPixel;
    case GridUnit::kMm:
      return kTwipsPerMm;
    case GridUnit::kTwips:
      break;
  }
  return 1;
}

std::optional<int> gridTwipsFrom(std::string_view text, GridUnit unit, const Int16Parser& parse,
                                 int twipsPerPixel) {
  // The parser limits a box to 16 bits. 5 mm is 283.5 twips, which rounds to 284.
  const auto v = parse(text);
  if (!v) return std::nullopt;
  return rounded(*v * twipsPerGridUnit(unit, twipsPerPixel));
}

int gridShownValue(int twips, GridUnit unit, int twipsPerPixel) {
  // With 15 twips per pixel, 300 twips shows as 20.
  return rounded(twips / twipsPerGridUnit(unit, twipsPerPixel));
}

GridCheck checkGrid(const std::array<std::string, 2>& boxes, const std::array<GridUnit, 2>& units,
                    const Int16Parser& parse, int twipsPerPixel) {
  GridCheck out;
  std::array<int, 2> twips{};
  // Every box is parsed before the minimum is checked, so an unreadable box is reported ahead of a
  // value that is too small.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto v = gridTwipsFrom(boxes[i], units[i], parse, twipsPerPixel);
    if (!v) {
      out.errorKey = "Err_InputInvalid";
      out.badBox = static_cast<int>(i);
      return out;
    }
    twips[i] = *v;
  }
  for (size_t i = 0; i < twips.size(); ++i) {
    // Each step must be at least 100 twips: 1 mm (57) fails here, while 2 mm (113) passes.
    if (twips[i] < kMinGridTwips) {
      out.errorKey = "GridSettingTips";
      out.badBox = static_cast<int>(i);
      return out;
    }
  }
  out.step = {twips[0], twips[1]};
  return out;
}

BarNumberForm showBarNumbers(const DocumentSettings& s, bool border) {
  BarNumberForm f;
  f.fontName = s.barNumFontName;
  f.fontSize = std::to_string(s.barNumFontSize);
  f.text1 = s.barNumText;
  f.text2 = std::to_string(s.bnShowInBars);
  f.text3 = std::to_string(s.bnCountFrom);
  f.text4 = std::to_string(s.bnStartFrom);
  f.text5 = s.bnHideText;
  // The box is ticked only when the stored value is exactly 1.
  f.owCheck1 = s.bnShowInLineStart == 1;
  // The border state is passed in separately because it is not part of `DocumentSettings`.
  f.check1 = border;
  return f;
}

BarNumberRead readBarNumbers(const BarNumberForm& f, const DocumentSettings& s) {
  BarNumberRead out;
  out.settings = s;
  const auto size = parseWholeNumber(f.fontSize);
  // The text drawing takes sizes 1 to 60 only.
  if (!size || *size < kMinBarNumberSize || *size > kMaxBarNumberSize) {
    out.badBox = kBarFontSize;
    return out;
  }
  // Nothing is written until the size and all three numbers parse, so a failure returns `settings`
  // equal to `s`.
  const std::string* numbers[] = {&f.text2, &f.text3, &f.text4};
  std::array<int, 3> values{};
  for (size_t i = 0; i < values.size(); ++i) {
    const auto v = parseWholeNumber(*numbers[i]);
    if (!v) {
      // The boxes are consecutive, so a bad third number (i = 1) reports `kBarText3`.
      out.badBox = kBarText2 + static_cast<int>(i);
      return out;
    }
    values[i] = *v;
  }
  DocumentSettings& n = out.settings;
  n.barNumFontName = f.fontName;
  n.barNumFontSize = *size;
  n.barNumText = f.text1;
  n.bnShowInBars = values[0];
  n.bnCountFrom = values[1];
  n.bnStartFrom = values[2];
  n.bnHideText = f.text5;
  n.bnShowInLineStart = f.owCheck1 ? 1 : 0;
  out.border = f.check1;
  return out;
}

// These are exact text matches: " 0" does not tick the box, and neither does a template with other
// text around "%BN%".
bool showInLineStartFor(std::string_view showInBars) { return showInBars == "0"; }
bool borderFor(std::string_view template_) { return template_ == kBarNumberPlaceholder; }

}  // namespace cantivo::editor::options
