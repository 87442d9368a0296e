#pragma once
#include <QColor>
#include <QImage>
#include <array>
#include <functional>
#include <string>

#include "document/pages/bar_counts.h"
#include "document/selection/selection_set.h"
#include "platform/db/recordset.h"
#include "render/compositor/failed_layouts.h"
#include "render/compositor/record_image_cache.h"
#include "render/compositor/record_layouter.h"
#include "render/draw/drawing_context.h"
#include "render/selection/selection_drawing.h"

namespace cantivo::render::compositor {

inline const QColor kGridColor{213, 211, 210};
inline const QColor kFrameColor{128, 128, 255};
// The page image's background (the system window colour).
inline const QColor kPageBackground{255, 255, 255};
// A new record's editor box on a page without score lines or lyrics: this share of the width.
inline constexpr double kNewRecordWidthShare = 0.8;
inline constexpr int kLayerCount = 4;
// The page images' size: at most this many pixels a side and in all.
inline constexpr int kMaxPageImageSide = 32768;
inline constexpr qint64 kMaxPageImagePixels = 48LL * 1000 * 1000;
// Zoomed lengths are held to this many pixels, so no rounding overflows.
inline constexpr double kMaxZoomedPixels = 1e9;
inline constexpr int kScoreLayer = 1;
inline constexpr int kLyricLayer = 2;

// Left, top, right, bottom in twips at zoom 1.
struct PageFrameTwips {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// "Abscissa": spacing of the vertical lines; "Ordinate": of the horizontal ones.
struct GridStepTwips {
    int horizontal = 200;
    int vertical = 200;
};

// What the pass reads of the window, the document and the options.
struct PageView {
    int currentPage = 0;   // the selected entry of the page list
    int ExportPage = 0;    // the page drawn in metafile output mode
    double PageWidth = 11907;
    double PageHeight = 16840;
    float ZoomFactor = 1;
    PageFrameTwips PageFrame;
    GridStepTwips GridStep;
    bool showGrid = false;
    bool showFrame = false;
    std::array<bool, kLayerCount> layerShown{true, true, true, true};
    std::string sysFont;   // for a new bar-count record
    QColor background = kPageBackground;  // the page's back colour for this run
};

// The hidden page image and the visible canvas, both in pixels of the zoomed page.
struct PageCanvas {
    QImage Piczoom;
    QImage pic;
};

// What the last pass did, for the window and for tests.
struct PrintResult {
    int page = 0;
    bool empty = false;       // no rows: only grid and frame
    bool completed = false;   // the whole pass ran (bar count stored, selection drawn)
    editor::SelectionMarks selectionMarks;  // drawn over the page image in `pic` when completed
    int barsOnPage = 0;
    int laidOut = 0;          // records laid out afresh
    int replayed = 0;         // records drawn from their cache
    int composed = 0;         // of those, records composed from their kept page image
    int failedKept = 0;       // records whose earlier failed layout was drawn again as it was
    int rowsUpdated = 0;      // rows written back
    std::string error;        // why the pass stopped short (a read or a write of the document failed)
};

// Everything the pass works with; one per open document window.
struct PageScene {
    db::Recordset& cursor;    // the shared cursor of the working copy
    RecordLayouter& layouter;
    editor::SelectionSet& selection;
    document::BarNumberSettings& barNumbers;
    draw::DrawingContext& ctx;
    PageCanvas& canvas;
    // `NewRecordWidth`: width in twips for a new record's editor box.
    double NewRecordWidth = 0;
    // `HideTxtTemp`: hides the inline editor; may be empty.
    std::function<void()> HideTxtTemp{};
    // Page images of replayed records, composed again while their lists stay the same; may be null.
    RecordImageCache* recordImages = nullptr;
    // False on a copy that is thrown away after output: laid-out rows keep no display list.
    bool storeDisplayLists = true;
    // Records whose layout failed, not laid out again while they stay the same; may be null.
    FailedLayouts* failedLayouts = nullptr;
};

// Draws the page through the scene: the current page, or ExportPage in metafile output mode.
PrintResult printdata(PageScene& scene, const PageView& view);

// Pixels of the zoomed page for a length in twips at zoom 1.
int zoomedPixels(double twips, float zoom);
// The size of the page images for the view: the zoomed page, held within the caps above.
QSize pageImageSize(const PageView& view);

}  // namespace cantivo::render::compositor
