/*
 * Keeps one replayed page image per row number under a byte budget and paints kept images back
 * onto a page. find hands back an image only when both the stored display-list text and the
 * ReplayState equal the caller's, so a change of zoom, stroke width or bar-number options misses.
 * store, keepOnly and clear each keep bytes_ equal to the sum of bytesOf over the kept images.
 */
#include "render/compositor/record_image_cache.h"

#include <QPainter>
#include <algorithm>
#include <unordered_set>

namespace cantivo::render::compositor {

ReplayState ReplayState::of(const draw::DrawingContext& ctx)
{
    ReplayState state;
    state.zoom = ctx.zoom;
    state.DrawVisible = ctx.DrawVisible;
    state.StrokeWidth = ctx.StrokeWidth;
    state.ThinCurves = ctx.ThinCurves;
    state.OutlineCurves = ctx.OutlineCurves;
    state.RecordFirstBar = ctx.RecordFirstBar;
    state.showBarNumbers = ctx.showBarNumbers;
    state.barNumbers = ctx.barNumbers;
    return state;
}

const RecordImage* RecordImageCache::find(std::int64_t bh, const QString& draw, const ReplayState& state) const
{
    const auto it = images_.find(bh);
    if (it == images_.end() || !(it->second.state == state) || it->second.draw != draw)
        return nullptr;
    return &it->second;
}

bool RecordImageCache::store(std::int64_t bh, RecordImage image)
{
    // An older image of the same row is dropped before the budget check, so a store that fails
    // leaves the row with no image at all, and the freed bytes count toward the new one.
    const auto it = images_.find(bh);
    if (it != images_.end()) {
        bytes_ -= bytesOf(it->second);
        images_.erase(it);
    }
    const std::size_t needed = bytesOf(image);
    if (bytes_ + needed > budget_)
        return false;
    bytes_ += needed;
    images_.emplace(bh, std::move(image));
    return true;
}

void RecordImageCache::keepOnly(const std::vector<std::int64_t>& drawnRows)
{
    // A set makes each lookup constant time; duplicate row numbers in drawnRows simply collapse.
    const std::unordered_set<std::int64_t> keep(drawnRows.begin(), drawnRows.end());
    for (auto it = images_.begin(); it != images_.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        bytes_ -= bytesOf(it->second);
        it = images_.erase(it);
    }
}

void RecordImageCache::clear()
{
    images_.clear();
    bytes_ = 0;
}

std::size_t RecordImageCache::bytesOf(const RecordImage& image)
{
    // Pixel bytes plus the list text at two bytes per UTF-16 unit; a negative size from QImage
    // counts as zero.
    return std::size_t(std::max<qsizetype>(0, image.pixels.sizeInBytes())) +
           std::size_t(image.draw.size()) * sizeof(QChar);
}

void composeRecordImage(QPainter& page, const RecordImage& image)
{
    if (image.pixels.isNull())
        return;
    page.save();
    // The pixels are already at the zoomed page's scale, so origin is a device position and any
    // transform would misplace them; save and restore hand the caller back its transform and
    // composition mode.
    page.resetTransform();
    page.setCompositionMode(QPainter::CompositionMode_SourceOver);
    page.drawImage(image.origin, image.pixels);
    page.restore();
}

}  // namespace cantivo::render::compositor
