/*
 * Builds the engraving settings from a document's settings by plain field copies. No value is
 * converted, clamped or checked, so whatever the document holds, zero or negative included, is
 * passed on as it stands.
 */
#include "render/engrave/engrave_settings.h"

namespace cantivo::engrave {

EngraveSettings EngraveSettings::fromDocument(const document::DocumentSettings& doc) {
    // Every field is overwritten below, so none of the struct's defaults survive into the result.
    EngraveSettings s;
    s.ctlNoteSpacePx = doc.ctlNoteSpacePx;
    s.ctlCtlSpacePx = doc.ctlCtlSpacePx;
    s.ctlPointSpacePx = doc.ctlPointSpacePx;
    s.ppRadiusPercent = doc.ppRadiusPercent;
    s.ppSpacePx = doc.ppSpacePx;
    s.ppNoteSpacePx = doc.ppNoteSpacePx;
    s.legLine2Note1Px = doc.legLine2Note1Px;
    s.legLine2Note2Px = doc.legLine2Note2Px;
    s.lpNoteSpacePx = doc.lpNoteSpacePx;
    s.graceX2NotePx = doc.graceX2NotePx;
    s.graceY2NotePx = doc.graceY2NotePx;
    s.ppType = doc.ppType;
    s.fllType = doc.fllType;
    s.ctlLeftCut = doc.ctlLeftCt;
    s.ctlRightCut = doc.ctlRightCt;
    s.arc2Flat = doc.arc2Flat;
    s.arc2FlatTwips = doc.arc2FlatLengthTwips;
    s.chordNote = doc.chordNoteScale;
    return s;
}

}  // namespace cantivo::engrave
