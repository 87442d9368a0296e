#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/ornaments/ornament_canvas.h"

namespace cantivo::ornaments {

// One voice line's title from `exp` item 6: text "\" font "\" size "\" "TTShow" "\" bold "\" italic.
struct LineTitleSpec {
    std::u32string text;
    std::string fontName;     // empty: the system font
    double fontSize = 10;
    bool shown = false;       // the fourth field is "TTShow"
    bool bold = false;
    bool italic = false;

    static LineTitleSpec parse(std::string_view spec);
};

// A part of a title line ("+"-separated) with its "?" codes applied.
struct TitlePart {
    std::u32string text;
    qint32 style = 0;         // bold + 2 x italic
    double shiftX = 0;        // halves of a digit, + to the right
    double shiftY = 0;        // halves of a line, + down
};
TitlePart parseTitlePart(std::u32string_view part, qint32 titleStyle);

// Draws the title of voice line `voiceNumber` (from 1) ending at x, centred on the band that
// starts at y and has the given height, in the display colour. Nothing unless it is shown.
void ShowLineTitle(OrnamentCanvas& canvas, const std::string& systemFont, double x, double y, double height,
                   std::string_view spec, int voiceNumber);

}  // namespace cantivo::ornaments
