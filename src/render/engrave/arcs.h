#pragma once

#include <string>

#include "render/engrave/canvas.h"
#include "render/engrave/engrave_settings.h"

namespace cantivo::engrave {

// Arc shapes of `lianyinxian` and `lianyinxian2`.
enum class ArcShape { Closed = 1, OpenRight = 2, OpenLeft = 3 };

// What an arc is drawn with: the line's font (its size gives the tuplet number's size) and
// the width and height of "1" in it.
struct ArcStyle {
    const EngraveSettings& settings;
    layout::FontSpec font;
    double digitWidthTwips = 0;
    double digitHeightTwips = 0;
};

// The tuplet number's family and the family it is measured in.
inline constexpr char kTupletNumberFamily[] = "Times New Roman";
inline constexpr char kTupletMeasureFamily[] = "rododudarodo";
// Flat-arc glyphs.
inline constexpr char kFlatArcGlyphFamily[] = "Zazi_A";

// One arc of width w standing h above its ends at y (twips). Curved unless forced flat, or wide
// with "Arc2Flat" on outside metafile output.
void lianyinxian(Canvas& canvas, const ArcStyle& style, double x, double y, double w, double h,
                 const std::string& number, ArcShape shape, bool forceFlat);
// One flat arc: a link line ("FLLType" 1) or a row of glyphs.
void lianyinxian2(Canvas& canvas, const ArcStyle& style, double x, double y, double w, double h,
                  const std::string& number, ArcShape shape);

// The start of an arc channel.
struct ArcStart {
    enum class Kind { None, Ordinary, Continued };
    Kind kind = Kind::None;
    double x = 0;
};

// Shapes and draws the arc that ends at endX: closed from an ordinary start, open at the left
// and flat from a continued start or from no start at all (then from lineLeft).
void coreLYX(Canvas& canvas, const ArcStyle& style, double lineLeft, const ArcStart& start, double endX,
             double baseY, const std::string& number);

}  // namespace cantivo::engrave
