#pragma once

#include <string>
#include <vector>

#include "render/engrave/canvas.h"
#include "render/engrave/engrave_settings.h"
#include "render/engrave/line_extras.h"
#include "render/layout/first_pass.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"

namespace cantivo::engrave {

// The bar numbers of the record: the page's bar-number font and frame, and "ShowsBarCount".
struct BarNumberStyle {
    std::string fontName;  // empty: no bar numbers at all
    double fontSize = 8;
    int boxed = 0;         // "BarShowBorder"
    bool shown = false;    // "ShowsBarCount"
};

// What the drawing pass reads of the record besides the first pass.
struct DrawingRecord {
    double xTwips = 0;   // `x`
    double yTwips = 0;   // `y`
    int layer = layout::kScoreLayer;
    qint32 textStyle = 0;  // bold + 2 x italic
    bool barNumbersOff = false;  // `exp` item 1 is "0"
    BarNumberStyle barNumbers;
};

struct DrawingResult {
    bool completed = false;  // false: stopped on an error; what was drawn stays
    std::vector<double> voiceLineTops;
    std::vector<std::vector<double>> noteXPositions;   // per voice line, layer 1 only
    std::vector<std::vector<double>> noteDigitWidths;
    std::vector<int> noteCounts;
    double bottomTwips = 0;  // the y below the last voice line
};

// The second pass of a score line: walks the spread first pass and draws every slot through
// the drawing primitives. The first pass must have been spread (layout::spreadLine).
DrawingResult drawScoreLines(Canvas& canvas, const layout::FirstPass& pass, const DrawingRecord& record,
                             const EngraveSettings& settings, LineExtras& extras);

// Duration underlines: `count` lines from x1 to x2 under the cell whose top is `top`.
void JianShiXian(Canvas& canvas, const EngraveSettings& settings, double fontSize, double x1, double x2,
                 double top, int count);
// Octave dots (all in pixels); returns the offset of the last dot's top from y, rounded.
double YinGaoYuanDian(Canvas& canvas, const EngraveSettings& settings, const layout::FontSpec& font, double x,
                      double y, double noteWidth, double noteOffset, double diameter, int shift);
// The multi-bar rest sign: a bar from x1 to x2 at y + h with end strokes.
void duoxiaojiexiuzhifu(Canvas& canvas, double x1, double y, double x2, double h);

}  // namespace cantivo::engrave
