#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/compositor/page_row.h"
#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"

namespace cantivo::render::compositor {

// What laying out one record hands back to the page pass.
struct RecordLayoutOutcome {
    // False when an error ended the layout part-way: nothing of it is cached.
    bool completed = true;
    // New box fields for the row; unset ones keep their value.
    std::optional<double> x;
    std::optional<double> w;
    std::optional<double> h;
    // Rows further down the page whose cached lists no longer fit (lyrics widened by a score line).
    std::vector<std::int64_t> staleRows;
};

// Lays out and draws the records whose cache is empty, recording through ctx while it records.
// The page pass calls beginPage() once, then the records in ascending `y`, so a score line's
// note positions are there for the lyric records below it.
class RecordLayouter {
public:
    virtual ~RecordLayouter() = default;
    virtual void beginPage() = 0;
    // A score record (`note` true); `following` holds the page's rows after it up to the next
    // score line, in `y` order.
    virtual RecordLayoutOutcome layoutScoreLine(const PageRow& row, std::span<const PageRow> following,
                                                draw::DrawingContext& ctx, draw::DrawTarget& target) = 0;
    // A text, lyric, symbol or picture record.
    virtual RecordLayoutOutcome layoutRecord(const PageRow& row, draw::DrawingContext& ctx,
                                             draw::DrawTarget& target) = 0;
    // True when a record may be drawn otherwise into a metafile than onto the page (wide arcs
    // flattened on the page only): a metafile pass then draws every record afresh.
    virtual bool drawsByOutputMode() const = 0;
};

}  // namespace cantivo::render::compositor
