#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/options/document_settings.h"

namespace cantivo::document {

inline constexpr int kSignFieldCount = 36;

// Splits text + `pad` separators at sep, as the readers of the packed strings do, so that
// missing trailing fields read as empty.
std::vector<std::string> splitPadded(std::string_view text, char sep, int pad);

// Reads the `sign` string into s; empty and missing fields take their defaults, and an
// empty bar-number font becomes sysFont.
void applySign(std::string_view sign, const std::string& sysFont, DocumentSettings& s);
// The 36 "|"-terminated fields; field 5 (edit lock) is written empty, field 7 as "1".
// A "|" inside a text option is dropped so that it cannot shift the fields after it.
std::string encodeSign(const DocumentSettings& s);

// Reads what a load takes from `ver`: only Arc2Flat (on unless field 6 is "False"). ShowFrame,
// the frame, the Arc2Flat length and the chord-note scale are written but every load resets
// them (applyPageDefaults).
void applyVer(std::string_view ver, DocumentSettings& s);
// "5;" + ShowFrame; frame left;top;right;bottom; Arc2Flat; its length; chord-note scale, each ";"-terminated.
std::string encodeVer(const DocumentSettings& s);
// Field 0 of `ver` as a number; nothing when it is empty or not a number.
std::optional<double> formatVersion(std::string_view ver);

// Sets the page size and the settings every load resets: "ShowFrame" on, the frame at
// 10 %, 5 %, 90 % and 95 % of the page, Arc2Flat length 60 pixels, chord-note scale 0.5.
void applyPageDefaults(float pageWidthTwips, float pageHeightTwips, DocumentSettings& s);

// A4 portrait, the page of a new document and the stand-in for a size no page may have.
inline constexpr float kA4WidthTwips = 11907;
inline constexpr float kA4HeightTwips = 16840;
// Page sides a document may have: from 1 cm to twice the long side of A3, the largest paper
// of the properties dialog, in twips.
inline constexpr double kMinPageSideTwips = 567;
inline constexpr double kMaxPageSideTwips = 2 * 420 * 56.7;
bool pageSizeAllowed(double widthTwips, double heightTwips);

}  // namespace cantivo::document
