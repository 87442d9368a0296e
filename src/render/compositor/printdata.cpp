#include "render/compositor/printdata.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "document/schema/document_schema.h"
#include "render/selection/selection_drawing.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/pictures/large_image.h"
#include "core/code/bar_count.h"
#include "core/code/utf.h"
#include "render/draw/draw_error.h"
#include "render/draw/figure_list.h"
#include "render/draw/painter_target.h"
#include "render/draw/primitives.h"

namespace cantivo::render::compositor {

namespace {

constexpr double kTwipsPerPixel = draw::DrawingContext::kTwipsPerPixel;

bool layerShown(const PageView& view, int layer)
{
    return layer >= 0 && layer < kLayerCount && view.layerShown[size_t(layer)];
}

void sizeCanvas(PageCanvas& canvas, const PageView& view)
{
    const QSize size = pageImageSize(view);
    if (canvas.Piczoom.size() != size)
        canvas.Piczoom = platform::pictures::largeImage(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.pic.size() != size)
        canvas.pic = platform::pictures::largeImage(size, QImage::Format_ARGB32_Premultiplied);
}

// Fills the whole image; one whose pixels are still shared elsewhere gets pixels of its own
// instead of a copy of the old ones.
void clearImage(QImage& image, const QColor& background)
{
    if (!image.isDetached())
        image = platform::pictures::largeImage(image.size(), image.format());
    image.fill(background);
}

// A step of the zoomed grid in twips, rounded half to even; 0 draws no lines.
double zoomedStep(int stepTwips, float zoom)
{
    return std::nearbyint(double(stepTwips) * zoom);
}

// Grid and frame are one-pixel strokes straight onto the image, never recorded.
void drawGrid(QImage& image, const PageView& view)
{
    if (!view.showGrid)
        return;
    QPainter painter(&image);
    painter.setPen(QPen(kGridColor, 0));
    const double width = view.PageWidth * view.ZoomFactor;
    const double height = view.PageHeight * view.ZoomFactor;
    const double rowStep = zoomedStep(view.GridStep.vertical, view.ZoomFactor);
    if (rowStep > 0)
        for (double y = 0; y <= height; y += rowStep)
            painter.drawLine(QLineF(0, y / kTwipsPerPixel, width / kTwipsPerPixel, y / kTwipsPerPixel));
    const double columnStep = zoomedStep(view.GridStep.horizontal, view.ZoomFactor);
    if (columnStep > 0)
        for (double x = 0; x <= width; x += columnStep)
            painter.drawLine(QLineF(x / kTwipsPerPixel, 0, x / kTwipsPerPixel, height / kTwipsPerPixel));
}

void drawFrame(QImage& image, const PageView& view)
{
    if (!view.showFrame)
        return;
    QPainter painter(&image);
    painter.setPen(QPen(kFrameColor, 0));
    painter.setBrush(Qt::NoBrush);
    const float z = view.ZoomFactor;
    const QPointF topLeft((view.PageFrame.left * z - 1) / kTwipsPerPixel, (view.PageFrame.top * z - 1) / kTwipsPerPixel);
    const QPointF bottomRight((view.PageFrame.right * z + 1) / kTwipsPerPixel,
                              (view.PageFrame.bottom * z + 1) / kTwipsPerPixel);
    painter.drawRect(QRectF(topLeft, bottomRight));
}

// Step 5: a page without rows shows grid and frame only.
void drawEmptyPage(PageScene& scene, const PageView& view, bool meta)
{
    sizeCanvas(scene.canvas, view);
    scene.NewRecordWidth = view.PageWidth * kNewRecordWidthShare;
    if (meta)
        return;
    clearImage(scene.canvas.Piczoom, view.background);
    clearImage(scene.canvas.pic, view.background);
    drawGrid(scene.canvas.Piczoom, view);
    drawFrame(scene.canvas.Piczoom, view);
    drawFrame(scene.canvas.pic, view);
}

std::vector<PageRow> readPage(db::Recordset& cursor, int page)
{
    cursor.open(document::memTable(), db::Query().where("p", db::Op::kEq, page).orderBy("y"));
    std::vector<PageRow> rows;
    for (; !cursor.eof(); cursor.moveNext())
        rows.push_back(readPageRow(cursor));
    return rows;
}

// Writes the new list and box of a row; nothing when neither changed.
bool storeRow(db::Recordset& cursor, PageRow& row, const QString& list, const RecordLayoutOutcome& outcome,
              bool storeList)
{
    const bool drawChanged = storeList && list != row.draw;
    const bool xChanged = outcome.x && float(*outcome.x) != float(row.x);
    const bool wChanged = outcome.w && float(*outcome.w) != float(row.w);
    const bool hChanged = outcome.h && float(*outcome.h) != float(row.h);
    if (!drawChanged && !xChanged && !wChanged && !hChanged)
        return false;
    if (!cursor.moveToKey(row.bh))
        throw db::DbError(db::ErrorCode::kNoCurrentRecord, "the row left the page while it was drawn");
    cursor.edit();
    if (drawChanged)
        cursor.set("draw", list.isEmpty() ? db::Value() : db::Value(list.toStdString()));
    if (xChanged)
        cursor.set("x", *outcome.x);
    if (wChanged)
        cursor.set("w", *outcome.w);
    if (hChanged)
        cursor.set("h", *outcome.h);
    cursor.update();
    row.draw = list;
    // Read back as stored, so the boxes handed on match the file.
    row.x = cursor.value("x").toDouble();
    row.w = cursor.value("w").toDouble();
    row.h = cursor.value("h").toDouble();
    return true;
}

// Drops the cached list of a row that an earlier record made stale.
void dropCache(db::Recordset& cursor, PageRow& row)
{
    if (row.draw.isEmpty() || !cursor.moveToKey(row.bh))
        return;
    cursor.edit();
    cursor.set("draw", db::Value());
    cursor.update();
    row.draw.clear();
}

// Where the rows each row of a page would read end: a score line reads the rows below it up to
// the next score line, where its lyric bands end. Reading on to the page's end made every line
// read every record below it.
std::vector<size_t> readEnds(std::span<const PageRow> rows)
{
    std::vector<size_t> ends(rows.size());
    size_t nextScoreLine = rows.size();
    for (size_t i = rows.size(); i-- > 0;) {
        ends[i] = nextScoreLine;
        if (rows[i].t == kScoreLayer)
            nextScoreLine = i;
    }
    return ends;
}

// Tells the drawing which text record it draws, for one row; other records are none.
class TextRecordScope {
public:
    TextRecordScope(draw::DrawingContext& ctx, const PageRow& row, size_t index) : ctx_(ctx)
    {
        ctx_.TextRecordOnPage = row.note ? -1 : qint32(index);
    }
    ~TextRecordScope() { ctx_.TextRecordOnPage = -1; }
    TextRecordScope(const TextRecordScope&) = delete;
    TextRecordScope& operator=(const TextRecordScope&) = delete;

private:
    draw::DrawingContext& ctx_;
};

// The rows after row `index` that it reads.
std::span<const PageRow> rowsReadBy(std::span<const PageRow> rows, const std::vector<size_t>& ends, size_t index)
{
    return rows.subspan(index + 1, ends[index] - index - 1);
}

RecordLayoutOutcome layOut(PageScene& scene, std::span<const PageRow> rows, std::span<const PageRow> following,
                           size_t index, draw::DrawTarget& target)
{
    const PageRow& row = rows[index];
    scene.ctx.beginRecording();
    RecordLayoutOutcome outcome;
    try {
        outcome = row.note ? scene.layouter.layoutScoreLine(row, following, scene.ctx, target)
                           : scene.layouter.layoutRecord(row, scene.ctx, target);
    } catch (const std::exception&) {
        // A record that cannot be laid out must not end the page.
        outcome = RecordLayoutOutcome{};
        outcome.completed = false;
    }
    return outcome;
}

// Replays a row's cached list onto the page: from the row's kept page image when list and state
// are those it was made from, else through its figures, keeping their image for the next pass.
// Returns true when the kept image was used.
bool replayRow(PageScene& scene, QPainter* page, draw::DrawTarget& target, const PageRow& row)
{
    draw::DrawingContext& ctx = scene.ctx;
    ctx.DisplayListRecording = false;
    if (!page || !scene.recordImages) {
        draw::DrawStrItems(ctx, target, row.draw);
        return false;
    }
    const ReplayState state = ReplayState::of(ctx);
    if (const RecordImage* kept = scene.recordImages->find(row.bh, row.draw, state)) {
        composeRecordImage(*page, *kept);
        ctx.TextStyle = kept->TextStyleAfter;
        return true;
    }
    draw::FigureList figures;
    try {
        draw::DrawStrItems(ctx, figures, row.draw);
    } catch (const draw::DrawError&) {
        figures.replay(target);  // what came before the failure, as a direct replay draws it
        throw;
    }
    RecordImage image{row.draw, state, {}, {}, ctx.TextStyle};
    const QRect box = figures.deviceBounds().toAlignedRect() & scene.canvas.Piczoom.rect();
    if (!box.isEmpty()) {
        image.origin = box.topLeft();
        image.pixels = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.pixels.fill(Qt::transparent);
        QPainter tile(&image.pixels);
        tile.setRenderHint(QPainter::Antialiasing);
        {
            // Whole-pixel offset: every figure is sampled exactly where the page would sample it.
            draw::PainterTarget tileTarget(tile, QTransform::fromTranslate(-box.left(), -box.top()));
            figures.replay(tileTarget);
        }
        tile.end();
    }
    composeRecordImage(*page, image);
    scene.recordImages->store(row.bh, std::move(image));
    return false;
}

// The list a record drew before its layout failed with the inputs it has now; null when it must
// be laid out. Records below a score line laid out afresh in this pass are laid out again.
const QString* keptFailure(const PageScene& scene, const PageRow& row, std::span<const PageRow> following,
                           bool scoreLineLaidOut)
{
    if (!scene.failedLayouts || scoreLineLaidOut || scene.failedLayouts->size() == 0)
        return nullptr;
    return scene.failedLayouts->find(row.bh, layoutInputs(row, following, scene.ctx.RecordFirstBar));
}

// The page's bar-count record is a cache of the page's count: a file whose record numbers are
// used up cannot take a new one, and the page is drawn without it.
void storeBarCount(db::Recordset& cursor, int page, int bars, document::BarNumberSettings& settings,
                   const std::string& sysFont)
{
    try {
        document::UpdatePageBar(cursor, page, bars, settings, sysFont);
    } catch (const db::DbError& error) {
        if (error.code() != db::ErrorCode::kNumericOverflow)
            throw;
    }
}

}  // namespace

int zoomedPixels(double twips, float zoom)
{
    const double pixels = twips * zoom / kTwipsPerPixel;
    if (!(pixels > -kMaxZoomedPixels))  // NaN too
        return pixels > 0 ? int(kMaxZoomedPixels) : -int(kMaxZoomedPixels);
    return int(std::lround(std::min(pixels, kMaxZoomedPixels)));
}

QSize pageImageSize(const PageView& view)
{
    QSize size(std::clamp(zoomedPixels(view.PageWidth, view.ZoomFactor), 1, kMaxPageImageSide),
               std::clamp(zoomedPixels(view.PageHeight, view.ZoomFactor), 1, kMaxPageImageSide));
    // Two images of this size are kept; beyond the cap the page is cut at its right and bottom.
    if (qint64(size.width()) * size.height() > kMaxPageImagePixels)
        size.setHeight(int(std::max<qint64>(1, kMaxPageImagePixels / size.width())));
    return size;
}

PrintResult printdata(PageScene& scene, const PageView& view)
{
    draw::DrawingContext& ctx = scene.ctx;
    const bool meta = ctx.MetaOutputMode == 1;
    PrintResult result;
    result.page = meta ? view.ExportPage : view.currentPage;
    const int page = result.page;
    db::Recordset& cursor = scene.cursor;
    ctx.zoom = {view.ZoomFactor, view.ZoomFactor};

    std::unique_ptr<QPainter> painter;
    std::unique_ptr<draw::DrawTarget> target;
    // The rows written back during one pass go to the file in one commit.
    std::optional<db::Transaction> writes;
    try {
        writes.emplace(cursor);
        const int firstBar = document::GetCurBars(cursor, page, scene.barNumbers) + 1;
        int bar = firstBar;
        std::vector<PageRow> rows = readPage(cursor, page);
        const std::vector<size_t> ends = readEnds(rows);
        if (rows.empty()) {
            writes->commit();
            drawEmptyPage(scene, view, meta);
            result.empty = true;
            return result;
        }
        if (!meta) {
            sizeCanvas(scene.canvas, view);
            clearImage(scene.canvas.Piczoom, view.background);
            drawGrid(scene.canvas.Piczoom, view);
            drawFrame(scene.canvas.Piczoom, view);
            painter = std::make_unique<QPainter>(&scene.canvas.Piczoom);
            painter->setRenderHint(QPainter::Antialiasing);
            target = std::make_unique<draw::PainterTarget>(*painter);
        } else {
            // The primitives send every figure to the metafile in this mode.
            target = std::make_unique<draw::NullDrawTarget>();
        }
        scene.NewRecordWidth = view.PageWidth * kNewRecordWidthShare;
        if (scene.HideTxtTemp)
            scene.HideTxtTemp();
        scene.layouter.beginPage();
        double widest = -1;
        // A score line laid out afresh gives the records below it new note positions.
        bool scoreLineLaidOut = false;
        // The lists hold the page's drawing: a metafile that is drawn otherwise neither replays
        // nor keeps them, and caches only what the page would draw the same.
        const bool drawAfresh = meta && scene.layouter.drawsByOutputMode();

        for (size_t i = 0; i < rows.size(); ++i) {
            PageRow& row = rows[i];
            if (row.bak == QLatin1String(document::kBarCountTag)) {
                scene.selection.UpdateSelRecBox(row.bh, float(row.x), float(row.y), float(row.w), float(row.h), row.p);
                continue;
            }
            if (row.note) {
                ctx.RecordFirstBar = qint16(bar);
                const int bars = textcode::GetStrBar(textcode::utf8ToU32(row.datap.toStdString()),
                                                     textcode::utf8ToU32(row.exp.value_or(QString()).toStdString()));
                bar += bars;
                if (bars == 0)
                    ctx.RecordFirstBar = -1;
            }
            if (layerShown(view, row.t)) {
                const TextRecordScope textRecord(ctx, row, i);
                const std::span<const PageRow> following = rowsReadBy(rows, ends, i);
                if (!row.draw.isEmpty() && !drawAfresh) {
                    try {
                        if (replayRow(scene, painter.get(), *target, row))
                            ++result.composed;
                    } catch (const draw::DrawError&) {
                        // A list naming a font this machine lacks keeps what it drew; the page goes on.
                    }
                    ++result.replayed;
                } else if (const QString* kept =
                               drawAfresh ? nullptr : keptFailure(scene, row, following, scoreLineLaidOut)) {
                    // Failed before with the same inputs: what it drew then, without a new layout.
                    ctx.DisplayListRecording = false;
                    try {
                        draw::DrawStrItems(ctx, *target, *kept);
                    } catch (const draw::DrawError&) {
                    }
                    ++result.failedKept;
                } else {
                    // A row with a list is laid out again only for the metafile: the lists of the
                    // rows below it still fit.
                    const bool hadList = !row.draw.isEmpty();
                    const RecordLayoutOutcome outcome = layOut(scene, rows, following, i, *target);
                    QString list = ctx.endRecording();
                    const bool pagesDrawing = !(meta && ctx.DrewForOutputMode);
                    QString partial;
                    if (!outcome.completed)
                        partial = std::exchange(list, QString());  // not cached half-drawn in the file
                    ++result.laidOut;
                    if (storeRow(cursor, row, list, outcome, scene.storeDisplayLists && pagesDrawing))
                        ++result.rowsUpdated;
                    if (scene.failedLayouts && pagesDrawing) {
                        if (outcome.completed)
                            scene.failedLayouts->forget(row.bh);
                        else
                            scene.failedLayouts->store(
                                row.bh, layoutInputs(row, following, ctx.RecordFirstBar),
                                std::move(partial));
                    }
                    if (row.note && outcome.completed)
                        scoreLineLaidOut = true;
                    for (const std::int64_t stale : outcome.staleRows)
                        for (size_t k = i + 1; k < ends[i] && !hadList; ++k)
                            if (rows[k].bh == stale && !rows[k].draw.isEmpty()) {
                                dropCache(cursor, rows[k]);
                                ++result.rowsUpdated;
                            }
                }
            }
            if (row.t == kScoreLayer || row.t == kLyricLayer)
                widest = std::max(widest, row.w - row.x);
            scene.selection.UpdateSelRecBox(row.bh, float(row.x), float(row.y), float(row.w), float(row.h), row.p);
        }
        if (widest != -1)
            scene.NewRecordWidth = widest;
        target.reset();
        painter.reset();
        if (scene.recordImages && !meta) {
            std::vector<std::int64_t> drawn;
            drawn.reserve(rows.size());
            for (const PageRow& row : rows)
                drawn.push_back(row.bh);
            scene.recordImages->keepOnly(drawn);
        }
        result.barsOnPage = bar - firstBar;
        storeBarCount(cursor, page, result.barsOnPage, scene.barNumbers, view.sysFont);
        result.selectionMarks = editor::PlaceSelectionMarks(scene.selection, view.currentPage,
                                                            {view.ZoomFactor, view.ZoomFactor});
        editor::PaintSelectionMarks(scene.canvas.pic, scene.canvas.Piczoom, result.selectionMarks);
        writes->commit();
        result.completed = true;
    } catch (const db::DbError& error) {
        ctx.DisplayListRecording = false;
        // What was stored before the error stays stored.
        try {
            if (writes)
                writes->commit();
        } catch (const db::DbError&) {
        }
        target.reset();
        painter.reset();
        if (error.code() == db::ErrorCode::kNoCurrentRecord) {
            drawEmptyPage(scene, view, meta);
            result.empty = true;
        } else {
            sizeCanvas(scene.canvas, view);
            scene.NewRecordWidth = view.PageWidth * kNewRecordWidthShare;
            result.error = error.what();
        }
    }
    return result;
}

}  // namespace cantivo::render::compositor
