#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/draw/drawing_context.h"

class QPainter;

namespace cantivo::render::compositor {

// What a replay of a display list depends on besides the list itself.
struct ReplayState {
    draw::ZoomFactor zoom;
    bool DrawVisible = true;
    float StrokeWidth = 1;
    bool ThinCurves = false;
    bool OutlineCurves = false;
    qint16 RecordFirstBar = -1;
    bool showBarNumbers = true;
    draw::BarNumberOptions barNumbers;

    static ReplayState of(const draw::DrawingContext& ctx);
    bool operator==(const ReplayState&) const = default;
};

// A record's replayed display list as pixels of the zoomed page, placed at `origin`.
struct RecordImage {
    QString draw;
    ReplayState state;
    QPoint origin;
    QImage pixels;             // premultiplied; null when the list has no ink
    qint32 TextStyleAfter = 0; // the text style the replay leaves in the context
};

// Page images of records whose display lists were replayed, so a redraw of an unchanged page
// composes them instead of drawing every figure again. One per document window; the images
// belong to the page last drawn and stay under a byte budget.
class RecordImageCache {
public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(96) << 20;

    explicit RecordImageCache(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // The image of row `bh`, when it was made from this list in this state; null otherwise.
    const RecordImage* find(std::int64_t bh, const QString& draw, const ReplayState& state) const;
    // Keeps the image of row `bh`; false (and nothing kept) when the budget has no room for it.
    bool store(std::int64_t bh, RecordImage image);
    // Forgets the rows of earlier pages: only the rows drawn in the last pass are kept.
    void keepOnly(const std::vector<std::int64_t>& drawnRows);
    void clear();

    std::size_t size() const { return images_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    static std::size_t bytesOf(const RecordImage& image);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::unordered_map<std::int64_t, RecordImage> images_;
};

// Draws a kept image onto the page at its origin, whatever transform the painter has.
void composeRecordImage(QPainter& page, const RecordImage& image);

}  // namespace cantivo::render::compositor
