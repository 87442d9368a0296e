#pragma once

#include <array>
#include <string>

namespace cantivo::document {

// Twips per screen pixel of the fixed 96 dpi reference the layout uses.
inline constexpr int kTwipsPerPixel = 15;

struct PageFrameTwips {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PageFrameTwips&) const = default;
};

// The running settings of the current document, read from and written to its `header` row.
// Menu check states live here as plain flags; the renderer and the editor read them.
struct DocumentSettings {
  // `sign` options, by field number.
  bool autoAlign = false;            // 0  "W-SAutoAlign"
  int bracesSpacing = 0;             // 1  full-score spacing, -5..4
  bool drawnSlurs = false;           // 2  slurs drawn ("绘图方式") rather than characters ("字符方式")
  bool autoBraces = true;            // 3  "AutoBraces"
  bool wordAutoWidth = false;        // 4  "WordAutoWidth"
  bool DocEditable = true;           // 5  false when the document is edit-locked
  bool allBarEquallySplit = false;   // 6  "AllBarEquallySpilt"
  int ctlNoteSpacePx = 3;            // 8  "CTLNoteSpa"
  int ctlCtlSpacePx = 3;             // 9  "CTLCTLSpa"
  int ctlPointSpacePx = 1;           // 10 "CTLPointSpa"
  int ppRadiusPercent = 30;          // 11 "PPRadius"
  int ppSpacePx = 1;                 // 12 "PPSpa"
  int ppNoteSpacePx = 3;             // 13 "PPNoteSpa"
  int legLine2Note1Px = 4;           // 14 "LegLine2Note1"
  int legLine2Note2Px = 10;          // 15 "LegLine2Note2"
  int lpNoteSpacePx = 2;             // 16 "LPNoteSpa"
  int graceX2NotePx = 0;             // 17 "GraceX2Note"
  int graceY2NotePx = 0;             // 18 "GraceY2Note"
  int ppType = 1;                    // 19 "PPType", 1 on
  std::array<float, 4> noteWidth{};  // 20-23 "Note4Width" .. "Note32Width"
  int fllType = 1;                   // 24 "FLLType", 1 on
  float ctlLeftCt = 0.1f;            // 25 "CTLLeftCt", a fraction (percentage / 100)
  float ctlRightCt = 0.1f;           // 26 "CTLRightCt"
  int bnShowInLineStart = 1;         // 27 "BNShowInLineStart"
  std::string barNumText = "%BN%";   // 28 "BarNumText"
  int bnShowInBars = 0;              // 29 "BNShowInbars"
  int bnCountFrom = 1;               // 30 "BNCountFrom"
  int bnStartFrom = 1;               // 31 "BNStartFrom"
  std::string bnHideText;            // 32 "BNHideTXT"
  bool showsBarCount = false;        // 33 "ShowsBarCount"
  std::string barNumFontName;        // 34 empty until loaded: the language's "SysFont"
  int barNumFontSize = 8;            // 35

  // `ver` settings.
  bool showFrame = true;             // "ShowFrame"
  PageFrameTwips PageFrame;
  bool arc2Flat = true;              // "Arc2Flat"
  int arc2FlatLengthTwips = 60 * kTwipsPerPixel;
  float chordNoteScale = 0.5f;

  // Page size from `picw` and `pich`.
  float PageWidth = 11907;
  float PageHeight = 16840;
  // The stored size was outside the sizes a page may have and A4 stands in for it.
  bool pageSizeReplaced = false;

  bool operator==(const DocumentSettings&) const = default;
};

}  // namespace cantivo::document
