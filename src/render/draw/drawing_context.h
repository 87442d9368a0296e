#pragma once

#include "render/draw/draw_target.h"

#include <QString>

namespace cantivo::render::draw {

// Bar-number settings of the document and of the page ("BarNumText", "BNShowInbars",
// "BNCountFrom", "BNStartFrom", "BarShowBorder", "BNShowInLineStart", "BNHideTXT").
struct BarNumberOptions {
    QString templateText = QStringLiteral("%BN%");  // every "%BN%" becomes the number
    qint32 interval = 0;                            // a number every this many bars; 0 = none
    qint32 countFromBar = 1;
    qint32 startNumber = 1;
    bool atLineStart = false;                       // a number at the first bar of each line
    QString hiddenNumbers;                          // comma-separated numbers never shown

    bool operator==(const BarNumberOptions&) const = default;
};

// Page zoom, horizontal and vertical (always equal in practice).
struct ZoomFactor {
    float x = 1;
    float y = 1;

    bool operator==(const ZoomFactor&) const = default;
};

// The shared drawing state of the renderer: one object per page pass, passed by reference to
// the primitives (primitives.h) and to the drawing layer (gdip_layer.h).
struct DrawingContext {
    // The fixed reference screen: 96 dpi.
    static constexpr float kTwipsPerPixel = 15;
    // Room a first recording starts with; the buffer grows past it when a record needs more.
    static constexpr qsizetype kInitialListCapacity = 64 * 1024;

    // True while a record's display list is being recorded into DisplayListBuffer.
    bool DisplayListRecording = false;
    // The primitives draw and record only while this is set (bar numbers record regardless).
    bool DrawVisible = true;
    // 1: figures go to `metafileTarget`; any other value: to the target passed to the primitive.
    int MetaOutputMode = 0;
    // The text record being drawn, counted on its page; -1 while any other record is drawn. The
    // texts of one text record on one baseline are one line to the text layer of a PDF.
    qint32 TextRecordOnPage = -1;
    // Style of the text primitive: +1 bold, +2 italic.
    qint32 TextStyle = 0;
    // Width in pixels of lines, pen curves and tie outlines.
    float StrokeWidth = 1;
    // Slurs and ties as thin pen curves instead of filled crescents.
    bool ThinCurves = false;
    // In metafile output, texts as filled outlines.
    bool TextAsCurves = false;
    // Pen curves as thin filled outlines (batch conversion).
    bool OutlineCurves = false;
    // Set while a record is recorded when it drew a figure that the output mode chose (a wide
    // arc: flat on the page, curved in a metafile); cleared when a recording begins.
    bool DrewForOutputMode = false;

    // The recorded list; it grows as needed and keeps its capacity between records.
    QString DisplayListBuffer;
    ZoomFactor zoom;

    // The open metafile, set by its owner; null when none is open (then nothing is drawn in
    // metafile output mode).
    DrawTarget* metafileTarget = nullptr;

    // Running bar number of the first bar of the score record being drawn; -1 without bars.
    qint16 RecordFirstBar = -1;
    BarNumberOptions barNumbers;
    // The option "ShowsBarCount": replayed bar numbers are drawn only while it is set.
    bool showBarNumbers = true;

    // 1-based position of the next free character of the list; 1 means nothing recorded.
    qsizetype DisplayListPos() const { return DisplayListBuffer.size() + 1; }

    // Starts recording a record's list (position 1).
    void beginRecording()
    {
        if (DisplayListBuffer.capacity() < kInitialListCapacity)
            DisplayListBuffer.reserve(kInitialListCapacity);
        DisplayListBuffer.truncate(0);
        DisplayListRecording = true;
        DrewForOutputMode = false;
    }
    // Ends the recording and returns the recorded list (one copy of the used part).
    QString endRecording()
    {
        DisplayListRecording = false;
        QString list(DisplayListBuffer.constData(), DisplayListBuffer.size());
        DisplayListBuffer.truncate(0);
        return list;
    }
};

}  // namespace cantivo::render::draw
