#pragma once

#include <string>
#include <string_view>

#include "document/options/document_settings.h"
#include "document/pages/bar_counts.h"
#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"

namespace cantivo::ornaments {

// The bar-number font and frame a record is drawn with, and "ShowsBarCount".
struct BarNumberFont {
    std::string fontName;  // empty: no bar numbers
    double fontSize = document::kDefaultBarNumberFontSize;
    int boxed = 0;         // "BarShowBorder"
    bool shown = false;    // "ShowsBarCount"
};

// The page's bar-count record once it has been read (pageRecord), else the document's font
// (`sign` items 34 and 35) unboxed.
BarNumberFont barNumberFontFor(const document::DocumentSettings& doc, const document::BarNumberSettings* pageRecord);

// Hands a bar number to DrawBarNumber when the font name is not empty, visible only when
// "ShowsBarCount" is on (it is recorded either way); the visibility is restored afterwards.
void PrintText(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target, double x, double y, int barIndex,
               const BarNumberFont& font, qint32 colour);

// What decides whether a bar line of the drawing pass gets a bar number.
struct BarLineFacts {
    int barsDrawnOnLine = 0;      // bars counted on this voice line so far
    int mostBarsEarlierLines = 0; // the most any earlier voice line of the record drew
    bool beforeLastSlot = true;   // the position lies before the record's last slot
    bool barNumbersOff = false;   // `exp` item 1 is "0"
    bool hasRunningNumber = false;// the compositor gave the record a running bar number
    bool noteSinceBar = false;    // a note was drawn since the last bar line
};
bool barNumberAtBarLine(const BarLineFacts& facts);
// The number at the record's start (bar index 0), drawn after the record.
bool barNumberAtRecordEnd(bool barNumbersOff, bool hasRunningNumber);

// `exp` item 1 "0" switches bar numbers off; a null `exp` reads as "0,".
bool barNumbersOffIn(std::string_view exp);

}  // namespace cantivo::ornaments
