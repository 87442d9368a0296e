#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/options/document_settings.h"
#include "editor/options/spacing_options.h"
#include "render/compositor/printdata.h"
#include "render/rulers/rulers.h"

namespace cantivo::editor::options {

inline constexpr double kTwipsPerMm = 56.7;
inline constexpr int kMinGridTwips = 100;
inline constexpr int kMinBarNumberSize = 1;
inline constexpr int kMaxBarNumberSize = 60;
inline constexpr char kBarNumberPlaceholder[] = "%BN%";

// A whole number typed into a box: blanks around it allowed; nothing for any other text or
// a value outside 32 bits.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);
// Millimetres to twips and back, rounded (halves to even).
int mmToTwips(double mm);
int twipsToMm(double twips);

// The page frame and ruler dialog: margins Top, Bottom, Left, Right and the ruler spacings, all
// in whole millimetres. Bottom and Right are distances from the page's bottom and right edges.
struct FrameRulerForm {
  std::array<std::string, 4> margins;  // Text1(0..3)
  std::array<std::string, 2> ruler;    // Text2(0..1): horizontal, vertical
};
FrameRulerForm showFrameRuler(const document::PageFrameTwips& frame, double pageWidth,
                              double pageHeight, const render::RulerStep& ruler);
struct FrameRulerRead {
  int badMargin = -1;  // index into margins
  int badRuler = -1;   // index into ruler
  document::PageFrameTwips frame;
  render::RulerStep ruler;
  bool ok() const { return badMargin < 0 && badRuler < 0; }
};
FrameRulerRead readFrameRuler(const FrameRulerForm& form, double pageWidth, double pageHeight);

// The grid dialog's units; a pixel is the screen's twips per pixel.
enum class GridUnit { kTwips, kPixels, kMm };
double twipsPerGridUnit(GridUnit unit, int twipsPerPixel);
// A box's 16-bit number in its unit, in twips.
std::optional<int> gridTwipsFrom(std::string_view text, GridUnit unit, const Int16Parser& parse,
                                 int twipsPerPixel);
// What a box shows for a working value in a unit, rounded to a whole number.
int gridShownValue(int twips, GridUnit unit, int twipsPerPixel);
struct GridCheck {
  std::string errorKey;  // "Err_InputInvalid", "GridSettingTips", or empty
  int badBox = -1;
  render::compositor::GridStepTwips step;
  bool ok() const { return errorKey.empty(); }
};
GridCheck checkGrid(const std::array<std::string, 2>& boxes, const std::array<GridUnit, 2>& units,
                    const Int16Parser& parse, int twipsPerPixel);

// The bar number dialog.
enum BarNumberBox { kBarFontSize, kBarText2, kBarText3, kBarText4, kBarNumberBoxCount };
struct BarNumberForm {
  std::string fontName;               // cbowtype
  std::string fontSize;               // txtFontSize
  std::string text1;                  // "BarNumText"
  std::string text2, text3, text4;    // "BNShowInbars", "BNCountFrom", "BNStartFrom"
  std::string text5;                  // "BNHideTXT"
  bool owCheck1 = true;               // "BNShowInLineStart"
  bool check1 = false;                // "BarShowBorder"
};
BarNumberForm showBarNumbers(const document::DocumentSettings& s, bool border);
struct BarNumberRead {
  int badBox = -1;  // a BarNumberBox
  document::DocumentSettings settings;
  bool border = false;
  bool ok() const { return badBox < 0; }
};
BarNumberRead readBarNumbers(const BarNumberForm& form, const document::DocumentSettings& s);
// The linked controls: "BNShowInLineStart" is ticked exactly when "BNShowInbars" is "0";
// "BarShowBorder" exactly when the template is "%BN%".
bool showInLineStartFor(std::string_view showInBars);
bool borderFor(std::string_view template_);

}  // namespace cantivo::editor::options
