#pragma once

#include "document/options/document_settings.h"

namespace cantivo::engrave {

// The engraving distances of a document. Distances are pixels at 16-point size; the drawing
// pass scales them by the voice line's font size / 16.
struct EngraveSettings {
    double ctlNoteSpacePx = 3;      // "CTLNoteSpa": note to first underline
    double ctlCtlSpacePx = 3;       // "CTLCTLSpa": between underlines
    double ctlPointSpacePx = 1;     // "CTLPointSpa": last underline to octave dots below
    double ppRadiusPercent = 30;    // "PPRadius": octave dot diameter, percent of the note unit
    double ppSpacePx = 1;           // "PPSpa": between octave dots
    double ppNoteSpacePx = 3;       // "PPNoteSpa": note to octave dots above
    double legLine2Note1Px = 4;     // "LegLine2Note1": channel-1 arc above the notes
    double legLine2Note2Px = 10;    // "LegLine2Note2": channel-2 arc above the notes
    double lpNoteSpacePx = 2;       // "LPNoteSpa": note to octave dots below without underline
    double graceX2NotePx = 0;       // "GraceX2Note"
    double graceY2NotePx = 0;       // "GraceY2Note"
    int ppType = 1;                 // "PPType": 1 round dots, else the "%" glyph
    int fllType = 1;                // "FLLType": 1 flat arcs as one link line, else glyphs
    double ctlLeftCut = 0.1;        // "CTLLeftCt": underline starts this fraction into the note unit
    double ctlRightCut = 0.1;       // "CTLRightCt": and stops this fraction before its end
    bool arc2Flat = false;          // "Arc2Flat": wide arcs drawn flat
    double arc2FlatTwips = 60 * 15; // "Arc2FlatTxt": what counts as wide
    double chordNote = 0.5;         // "ChordNote": below 10 a vertical scale, else a font size

    static EngraveSettings fromDocument(const document::DocumentSettings& doc);
};

}  // namespace cantivo::engrave
