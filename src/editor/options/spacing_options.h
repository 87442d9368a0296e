#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/options/document_settings.h"

namespace cantivo::editor::options {

// The boxes of the notation spacing dialog, in the order OK reads them.
enum SpacingBox {
  kText1,   // "CTLNoteSpa"
  kText2,   // "CTLCTLSpa"
  kText3,   // "CTLPointSpa"
  kText4,   // "PPRadius"
  kText5,   // "PPSpa"
  kText6,   // "PPNoteSpa"
  kText7,   // "LegLine2Note1"
  kText8,   // "LegLine2Note2"
  kText9,   // "LPNoteSpa"
  kText10,  // "GraceX2Note"
  kText11,  // "GraceY2Note"
  kText12,  // "Arc2FlatTxt", pixels
  kText13,  // "CTLLeftCt", percent
  kText14,  // "CTLRightCt", percent
  kSpacingBoxCount
};

struct SpacingForm {
  std::array<std::string, kSpacingBoxCount> boxes;
  bool check1 = true;  // "PPType"
  bool check2 = true;  // "Arc2Flat"
  bool check3 = true;  // "FLLType"
};

// A box's text as a 16-bit integer (the shared number box rule), nothing when it is not one.
using Int16Parser = std::function<std::optional<std::int16_t>(std::string_view)>;

// What the dialog shows: percentages x 100, the arc-to-flat length in pixels.
SpacingForm showSpacing(const document::DocumentSettings& s, int twipsPerPixel);

// The boxes are read in order and each value is taken as it is read: the first bad box (the
// values before it taken, it and the rest not), or every new value.
struct SpacingRead {
  int badBox = -1;
  document::DocumentSettings settings;
  bool ok() const { return badBox < 0; }
};
SpacingRead readSpacing(const SpacingForm& form, const document::DocumentSettings& s,
                        const Int16Parser& parse, int twipsPerPixel);

// The four note widths of the note width dialog.
std::array<std::string, 4> showNoteWidths(const document::DocumentSettings& s);
SpacingRead readNoteWidths(const std::array<std::string, 4>& boxes,
                           const document::DocumentSettings& s);

// A finite single-precision number, nothing otherwise.
std::optional<float> parseSingle(std::string_view text);
// The arc-to-flat length: pixels to twips and back, rounded (halves to even).
int pixelsToTwips(double pixels, int twipsPerPixel);
int twipsToPixels(double twips, int twipsPerPixel);

}  // namespace cantivo::editor::options
