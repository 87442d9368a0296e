/*
 * Turns Windows Metafile bytes into a QImage by replaying a subset of records onto a QPainter.
 * looksLikeWmf checks the header. Player::play reads the optional placeable header, sizes the
 * image and then runs the records through playRecord. That method updates a device-context state
 * with a save stack and an object table that reuses the lowest free slot, and it draws shapes and
 * DIBs. Reads go through bounds-checked Readers. Budgets on records, points, pixels covered and
 * saved states give up oversized or malformed files, yielding an empty image.
 */
#include "platform/wmf/wmf_player.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace cantivo::platform::wmf {
namespace {

// Leading 32-bit key of a placeable header; its 22 bytes come before the standard 18-byte header.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr int kPlaceableBytes = 22;
constexpr int kHeaderBytes = 18;
constexpr int kHeaderWords = 9;
constexpr int kRecordHeaderBytes = 6;
// Placeable headers give units per inch; this turns them into image pixels.
constexpr double kScreenDpi = 96;
// Records played at most; a longer file is damaged or hostile.
constexpr int kMaxRecords = 2'000'000;
// Object table entries a file may ask for.
constexpr int kMaxObjects = 65535;
// Drawing records and points drawn at most per file, and device contexts saved at once: a
// gallery picture needs a few hundred; more is a damaged or hostile file.
constexpr int kMaxDrawingRecords = 100'000;
constexpr qint64 kMaxPointsDrawn = 2'000'000;
constexpr int kMaxSavedStates = 1024;
// Pixels covered by all drawing records together: a hundred times the largest image.
constexpr qint64 kMaxPixelsCovered = 100LL * kMaxRenderedSide * kMaxRenderedSide;

// Record functions the player reads; every other function is skipped.
enum Function : quint16 {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_CREATEPALETTE = 0x00F7,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_CREATEREGION = 0x06FF,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// Pen style low nibble, brush style and poly fill mode values compared against record fields.
constexpr quint16 kPenNull = 5;
constexpr quint16 kBrushNull = 1;
constexpr quint16 kAlternate = 1;

// Little-endian reads inside one span; a read past the end sets `bad` and yields 0.
class Reader {
public:
    Reader(const uchar* data, qsizetype size) : data_(data), size_(size) {}
    bool bad() const { return bad_; }
    qsizetype size() const { return size_; }
    const uchar* data() const { return data_; }

    // Little-endian: bytes 0x34 0x12 give 0x1234. bad_ stays set once set, so a caller may check
    // once after several reads.
    quint16 u16(qsizetype at)
    {
        if (at < 0 || at + 2 > size_) {
            bad_ = true;
            return 0;
        }
        return quint16(data_[at] | (data_[at + 1] << 8));
    }
    qint16 s16(qsizetype at) { return qint16(u16(at)); }
    // The low word comes first; either half out of range marks the reader bad.
    quint32 u32(qsizetype at) { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); }

private:
    const uchar* data_;
    qsizetype size_;
    bool bad_ = false;
};

// A COLORREF keeps red in the low byte, then green and blue; the top byte is dropped. For example,
// 0x0000FF is pure red.
QColor colorRef(quint32 ref) { return QColor(int(ref & 0xff), int((ref >> 8) & 0xff), int((ref >> 16) & 0xff)); }

struct Object {
    // None marks a free table slot; Other holds a slot for objects that are never drawn with.
    enum class Kind { None, Pen, Brush, Other } kind = Kind::None;
    QPen pen;
    QBrush brush;
};

struct DcState {
    QPointF windowOrg{0, 0};
    // An extent of 1 by 1 keeps windowTransform from dividing by zero before the file sets one.
    QSizeF windowExt{1, 1};
    QPen pen{Qt::black};
    QBrush brush{Qt::white};
    Qt::FillRule fill = Qt::OddEvenFill;
    QPointF position;
};

// Wraps a packed DIB (header, colours, bits) into a BMP file so Qt can read it.
QImage dibImage(const uchar* dib, qsizetype size)
{
    // A BMP file is a 14-byte file header in front of the packed DIB. Its last field is the offset
    // of the pixel bits, found here from the header size, colour table and masks.
    Reader r(dib, size);
    const quint32 headerSize = r.u32(0);
    if (r.bad() || headerSize < 12 || headerSize > quint32(size))
        return {};
    quint32 colours = 0;
    quint16 bitCount = 0;
    quint32 masks = 0;
    if (headerSize == 12) {
        bitCount = r.u16(10);
        // Core headers use 3-byte colour entries: 8 bits per pixel gives 256 * 3 = 768 bytes.
        colours = bitCount <= 8 ? (1u << bitCount) : 0;
        colours *= 3;  // RGBTRIPLE entries in core headers
    } else {
        if (headerSize < 40)
            return {};
        bitCount = r.u16(14);
        const quint32 compression = r.u32(16);
        quint32 used = r.u32(32);
        // A used count of 0 means the full table for the bit count. For example, 8 bits gives 256
        // * 4 = 1024 bytes, and with a 40-byte header the bits start at 14 + 40 + 1024 = 1078.
        if (used == 0 && bitCount <= 8)
            used = 1u << bitCount;
        if (used > 256)
            return {};
        colours = used * 4;
        // Bit-field compression in a 40-byte header adds three 4-byte masks after the header.
        if (headerSize == 40 && compression == 3)
            masks = 12;
    }
    if (r.bad())
        return {};
    const quint64 offset = 14ull + headerSize + colours + masks;
    // The pixel bits must start inside the file being built.
    if (offset > 14ull + quint64(size))
        return {};
    QByteArray file;
    file.reserve(14 + size);
    file.append("BM", 2);
    const quint32 total = quint32(14 + size);
    auto append32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    };
    append32(total);
    append32(0);
    append32(quint32(offset));
    file.append(reinterpret_cast<const char*>(dib), size);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

// Plays one file's records onto an image. state_ is the current device context, saved_ its save
// stack, objects_ and free_ the object table. viewport_ and painter_ are set by play() before
// playRecords runs.
class Player {
public:
    Player(const QByteArray& bytes) : bytes_(bytes) {}

    QImage play()
    {
        Reader r(reinterpret_cast<const uchar*>(bytes_.constData()), bytes_.size());
        qsizetype at = 0;
        std::optional<QRectF> bounds;
        double unitsPerInch = 0;
        // Placeable box: left, top, right, bottom at offsets 6 to 12, then units per inch at 14.
        // Zero units per inch would divide by zero.
        if (r.u32(0) == kPlaceableKey) {
            const QRectF box(QPointF(r.s16(6), r.s16(8)), QPointF(r.s16(10), r.s16(12)));
            unitsPerInch = r.u16(14);
            if (r.bad() || unitsPerInch <= 0)
                return {};
            bounds = box.normalized();
            at = kPlaceableBytes;
        }
        const quint16 type = r.u16(at);
        const quint16 headerWords = r.u16(at + 2);
        const quint16 objects = r.u16(at + 10);
        // The header must give type 1 or 2 and a size of 9 words. The object count at offset 10
        // sizes the table, capped at kMaxObjects.
        if (r.bad() || (type != 1 && type != 2) || headerWords != kHeaderWords)
            return {};
        objects_.resize(std::min<int>(objects, kMaxObjects));
        std::vector<int> all(objects_.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        // Every slot starts free; the min-heap hands out 0 first.
        free_ = FreeSlots(std::greater<int>(), std::move(all));
        const qsizetype first = at + kHeaderBytes;

        QSizeF pixels;
        if (bounds) {
            if (bounds->width() <= 0 || bounds->height() <= 0)
                return {};
            // Logical units to pixels: a box 2880 wide at 1440 units per inch gives 2880 * 96 /
            // 1440 = 192 pixels.
            pixels = QSizeF(bounds->width() * kScreenDpi / unitsPerInch, bounds->height() * kScreenDpi / unitsPerInch);
            state_.windowOrg = bounds->topLeft();
            state_.windowExt = bounds->size();
        } else {
            const std::optional<QRectF> window = firstWindow(r, first);
            if (!window)
                return {};
            state_.windowOrg = window->topLeft();
            state_.windowExt = window->size();
            // Without a placeable header, one logical unit becomes one pixel before scaling.
            pixels = window->size();
        }
        const double longest = std::max(pixels.width(), pixels.height());
        // Scaled down evenly so the longer side is kMaxRenderedSide and the shape is kept.
        if (longest > kMaxRenderedSide)
            pixels *= kMaxRenderedSide / longest;
        const QSize size(std::max(1, int(std::lround(pixels.width()))), std::max(1, int(std::lround(pixels.height()))));
        viewport_ = QSizeF(size);

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Points at the local painter, so painter_ is valid only while playRecords runs.
        painter_ = &painter;
        const bool ok = playRecords(r, first);
        painter.end();
        // A file that stops with an error yields no image at all, not a partly drawn one.
        return ok ? image : QImage();
    }

private:
    // The window of a file without a placeable header: its first SetWindowOrg/SetWindowExt.
    std::optional<QRectF> firstWindow(Reader& r, qsizetype at)
    {
        QPointF org(0, 0);
        std::optional<QSizeF> ext;
        // Checks records exactly as playRecords does, but only reads them. An origin set before
        // the first extent is kept, and the scan stops at that extent or at the end record.
        for (int n = 0; n < kMaxRecords && at + kRecordHeaderBytes <= r.size(); ++n) {
            const quint32 words = r.u32(at);
            const quint16 function = r.u16(at + 4);
            if (r.bad() || words < 3 || qint64(words) * 2 > r.size() - at)
                return std::nullopt;
            if (function == META_SETWINDOWORG && words >= 5)
                org = QPointF(r.s16(at + 8), r.s16(at + 6));
            if (function == META_SETWINDOWEXT && words >= 5) {
                ext = QSizeF(r.s16(at + 8), r.s16(at + 6));
                break;
            }
            if (function == META_EOF)
                break;
            at += qsizetype(words) * 2;
        }
        // Without a usable extent the file cannot be sized, so play() gives up.
        if (!ext || ext->width() == 0 || ext->height() == 0)
            return std::nullopt;
        return QRectF(org, *ext);
    }

    QTransform windowTransform() const
    {
        // Maps the logical window onto the image. With origin (100, 100), extent (200, 100) and a
        // 400 by 200 viewport, sx = sy = 2 and (300, 200) lands on (400, 200). A negative extent
        // flips that axis.
        const double sx = viewport_.width() / state_.windowExt.width();
        const double sy = viewport_.height() / state_.windowExt.height();
        return QTransform(sx, 0, 0, sy, -state_.windowOrg.x() * sx, -state_.windowOrg.y() * sy);
    }

    void applyState()
    {
        // Run before each draw, since records between draws may change the window, pen or brush.
        painter_->setTransform(windowTransform());
        painter_->setPen(state_.pen);
        painter_->setBrush(state_.brush);
    }

    // A new object takes the lowest free slot, as the format asks. The free slots are kept in
    // a heap, so a file of many create and delete records costs no search per record.
    void addObject(Object object)
    {
        // With the table full, the new object is dropped.
        if (free_.empty())
            return;
        objects_[std::size_t(free_.top())] = std::move(object);
        free_.pop();
    }

    void freeObject(quint16 index)
    {
        // Out-of-range or already free slots are ignored, so no index is pushed onto the heap
        // twice.
        if (index >= objects_.size() || objects_[index].kind == Object::Kind::None)
            return;
        objects_[index] = Object{};
        free_.push(int(index));
    }

    // Counts one drawing record of so many points; false (and the file is given up) once the
    // file has drawn more than a picture of the gallery ever needs.
    bool drawing(qint64 points, const QRectF& logicalBox)
    {
        // Each call counts one record. overBudget_ stays set once set, and playRecords stops on it
        // after the record.
        ++drawingRecords_;
        pointsDrawn_ += points;
        // Filling costs by the pixels covered: the box on the image, whatever its size, widened
        // by the pen that strokes it (a line of a wide pen covers as much as a filled box).
        const qreal halfPen = state_.pen.style() == Qt::NoPen ? 0 : state_.pen.widthF() / 2;
        const QRectF stroked = logicalBox.normalized().adjusted(-halfPen, -halfPen, halfPen, halfPen);
        const QRectF box = windowTransform().mapRect(stroked).intersected(QRectF(QPointF(0, 0), viewport_));
        // For example, a 10 by 10 logical box at scale 2 adds 20 * 20 = 400 pixels. Only the part
        // inside the image counts.
        if (!box.isEmpty())
            pixelsCovered_ += qint64(box.width() * box.height());
        overBudget_ = overBudget_ || drawingRecords_ > kMaxDrawingRecords || pointsDrawn_ > kMaxPointsDrawn ||
                      pixelsCovered_ > kMaxPixelsCovered;
        return !overBudget_;
    }

    QPolygonF points(Reader& p, qsizetype at, int count)
    {
        QPolygonF polygon;
        polygon.reserve(count);
        // Each point is 4 bytes, x then y; reads past the record mark p bad.
        for (int i = 0; i < count; ++i)
            polygon.append(QPointF(p.s16(at + 4 * i), p.s16(at + 4 * i + 2)));
        return polygon;
    }

    // Box records store bottom, right, top, left after any leading parameters.
    QRectF boxAt(Reader& p, qsizetype at)
    {
        // Offsets at, +2, +4 and +6 hold bottom, right, top and left.
        return QRectF(QPointF(p.s16(at + 6), p.s16(at + 4)), QPointF(p.s16(at + 2), p.s16(at))).normalized();
    }

    bool playRecords(Reader& r, qsizetype at)
    {
        for (int n = 0; n < kMaxRecords; ++n) {
            if (at + kRecordHeaderBytes > r.size())
                return true;  // files without an end record still show what they hold
            const quint32 words = r.u32(at);
            const quint16 function = r.u16(at + 4);
            // The size is in 16-bit words and includes the 6-byte record header. Fewer than 3
            // words, or more than the remaining bytes, is damage.
            if (r.bad() || words < 3 || qint64(words) * 2 > r.size() - at)
                return false;
            if (function == META_EOF)
                return true;
            // A reader over the parameters alone, so a read past this record marks it bad instead
            // of reading the next one.
            Reader p(r.data() + at + kRecordHeaderBytes, qsizetype(words) * 2 - kRecordHeaderBytes);
            playRecord(function, p);
            if (p.bad() || overBudget_)
                return false;
            at += qsizetype(words) * 2;
        }
        // More than kMaxRecords records is treated as damage.
        return false;
    }

    void playRecord(quint16 function, Reader& p)
    {
        switch (function) {
        case META_SETWINDOWORG:
            // Parameters store y before x.
            state_.windowOrg = QPointF(p.s16(2), p.s16(0));
            break;
        case META_SETWINDOWEXT: {
            const QSizeF ext(p.s16(2), p.s16(0));
            // A zero extent is ignored so windowTransform never divides by zero.
            if (ext.width() != 0 && ext.height() != 0)
                state_.windowExt = ext;
            break;
        }
        case META_SETPOLYFILLMODE:
            state_.fill = p.u16(0) == kAlternate ? Qt::OddEvenFill : Qt::WindingFill;
            break;
        case META_SAVEDC:
            // Saves beyond kMaxSavedStates are dropped silently, and a restore then returns an
            // older state.
            if (saved_.size() < std::size_t(kMaxSavedStates))
                saved_.push_back(state_);
            break;
        case META_RESTOREDC:
            // Pops the most recently saved state; with nothing saved, the record does nothing.
            if (!saved_.empty()) {
                state_ = saved_.back();
                saved_.pop_back();
            }
            break;
        case META_CREATEPENINDIRECT: {
            Object object;
            object.kind = Object::Kind::Pen;
            const quint16 style = p.u16(0);
            const qint16 width = p.s16(2);
            const QColor colour = colorRef(p.u32(6));
            // Width x at offset 2, colour at offset 6. A width of 0 or less becomes a cosmetic
            // 1-pixel pen that does not scale with the window.
            if ((style & 0x0f) == kPenNull) {
                object.pen = QPen(Qt::NoPen);
            } else {
                object.pen = QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                object.pen.setCosmetic(width <= 0);
                if (width <= 0)
                    object.pen.setWidthF(1);
            }
            addObject(object);
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            Object object;
            object.kind = Object::Kind::Brush;
            // Brush style at 0, colour at 2.
            object.brush = p.u16(0) == kBrushNull ? QBrush(Qt::NoBrush) : QBrush(colorRef(p.u32(2)));
            addObject(object);
            break;
        }
        case META_CREATEFONTINDIRECT:
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEREGION: {
            Object object;
            object.kind = Object::Kind::Other;
            // Takes a slot so that later objects get the indices the file expects.
            addObject(object);
            break;
        }
        case META_SELECTOBJECT: {
            const quint16 index = p.u16(0);
            if (index < objects_.size()) {
                const Object& object = objects_[index];
                // Only pens and brushes change the state; selecting any other kind, or a free
                // slot, does nothing.
                if (object.kind == Object::Kind::Pen)
                    state_.pen = object.pen;
                else if (object.kind == Object::Kind::Brush)
                    state_.brush = object.brush;
            }
            break;
        }
        case META_DELETEOBJECT:
            freeObject(p.u16(0));
            break;
        case META_MOVETO:
            state_.position = QPointF(p.s16(2), p.s16(0));
            break;
        case META_LINETO: {
            const QPointF to(p.s16(2), p.s16(0));
            // Over budget, nothing is drawn and the position stays where it was; playRecords then
            // stops.
            if (!drawing(2, QRectF(state_.position, to)))
                break;
            applyState();
            painter_->drawLine(state_.position, to);
            state_.position = to;
            break;
        }
        case META_POLYLINE:
        case META_POLYGON: {
            // A point count, then the points.
            const int count = p.s16(0);
            if (count < 0 || 2 + qsizetype(count) * 4 > p.size()) {
                // A read at size() is out of range, so p turns bad and playRecords gives up the
                // file.
                p.u16(p.size());  // marks the record damaged
                break;
            }
            const QPolygonF polygon = points(p, 2, count);
            if (!drawing(count, polygon.boundingRect()))
                break;
            applyState();
            if (function == META_POLYLINE)
                painter_->drawPolyline(polygon);
            else
                painter_->drawPolygon(polygon, state_.fill);
            break;
        }
        case META_POLYPOLYGON: {
            // A polygon count, a point count for each polygon, then all the points.
            const int polygons = p.u16(0);
            qsizetype at = 2 + qsizetype(polygons) * 2;
            if (at > p.size()) {
                p.u16(p.size());
                break;
            }
            // Budgets the most points the record could hold before the path is built. The covered
            // pixels are added by the second call once the outline is known.
            if (!drawing(p.size() / 4, QRectF()))
                break;
            QPainterPath path;
            path.setFillRule(state_.fill);
            for (int i = 0; i < polygons; ++i) {
                const int count = p.u16(2 + i * 2);
                if (at + qsizetype(count) * 4 > p.size()) {
                    p.u16(p.size());
                    return;
                }
                QPolygonF polygon = points(p, at, count);
                // Each ring is closed by repeating its first point.
                if (!polygon.isEmpty())
                    polygon.append(polygon.first());
                path.addPolygon(polygon);
                at += qsizetype(count) * 4;
            }
            if (!drawing(0, path.boundingRect()))
                break;
            applyState();
            painter_->drawPath(path);
            break;
        }
        case META_RECTANGLE:
            if (!drawing(4, boxAt(p, 0)))
                break;
            applyState();
            painter_->drawRect(boxAt(p, 0));
            break;
        case META_ELLIPSE:
            if (!drawing(4, boxAt(p, 0)))
                break;
            applyState();
            painter_->drawEllipse(boxAt(p, 0));
            break;
        case META_ROUNDRECT: {
            // Height, then width, of the corner ellipse come before the box; the radii are half of
            // each.
            const double h = p.s16(0);
            const double w = p.s16(2);
            if (!drawing(4, boxAt(p, 4)))
                break;
            applyState();
            painter_->drawRoundedRect(boxAt(p, 4), w / 2, h / 2);
            break;
        }
        case META_STRETCHDIB: {
            // rop (4 bytes), colour use, source h, w, y, x, destination h, w, y, x, then the DIB.
            const QRectF target(QPointF(p.s16(20), p.s16(18)), QSizeF(p.s16(16), p.s16(14)));
            const QRectF source(p.s16(12), p.s16(10), p.s16(8), p.s16(6));
            // The DIB starts after 22 bytes of parameters.
            drawDib(p, 22, source, target);
            break;
        }
        case META_DIBSTRETCHBLT: {
            // rop (4 bytes), source h, w, y, x, destination h, w, y, x, then the DIB.
            const QRectF target(QPointF(p.s16(18), p.s16(16)), QSizeF(p.s16(14), p.s16(12)));
            const QRectF source(p.s16(10), p.s16(8), p.s16(6), p.s16(4));
            // Without the colour-use word, the DIB starts 2 bytes earlier than in StretchDIB.
            drawDib(p, 20, source, target);
            break;
        }
        default:
            break;
        }
    }

    void drawDib(Reader& p, qsizetype at, QRectF source, const QRectF& target)
    {
        // at is where the packed DIB starts within the parameters.
        if (p.bad() || at >= p.size() || !drawing(4, target))
            return;
        const QImage image = dibImage(p.data() + at, p.size() - at);
        if (image.isNull())
            return;
        // DIB rows are stored bottom-up; Qt has already turned them, so the source y counts
        // from the image's bottom.
        source.moveTop(image.height() - source.bottom());
        applyState();
        painter_->drawImage(target.normalized(), image, source.normalized());
    }

    // A reference, so the bytes must outlive the player; renderWmf keeps both within one call.
    const QByteArray& bytes_;
    std::vector<Object> objects_;
    using FreeSlots = std::priority_queue<int, std::vector<int>, std::greater<int>>;
    FreeSlots free_;  // free object slots, lowest on top
    std::vector<DcState> saved_;
    int drawingRecords_ = 0;
    qint64 pointsDrawn_ = 0;
    qint64 pixelsCovered_ = 0;
    bool overBudget_ = false;
    DcState state_;
    QSizeF viewport_;
    QPainter* painter_ = nullptr;
};

}  // namespace

bool looksLikeWmf(const QByteArray& bytes)
{
    Reader r(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    // With a placeable header, only its key is checked here; play() checks the standard header
    // after it.
    if (r.u32(0) == kPlaceableKey)
        return !r.bad();
    const quint16 type = r.u16(0);
    const quint16 headerWords = r.u16(2);
    const quint16 version = r.u16(4);
    // Type, header size in words and version must all match, so arbitrary bytes seldom pass.
    return !r.bad() && (type == 1 || type == 2) && headerWords == kHeaderWords && (version == 0x0100 || version == 0x0300);
}

QImage renderWmf(const QByteArray& bytes)
{
    // Anything not recognised, or not played through, gives a null QImage.
    if (!looksLikeWmf(bytes))
        return {};
    return Player(bytes).play();
}

}  // namespace cantivo::platform::wmf
