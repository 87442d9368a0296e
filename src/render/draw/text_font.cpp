#include "render/draw/text_font.h"

#include "render/draw/draw_error.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace cantivo::render::draw {

// One family in one style: the design-size raw font, its glyph outlines in design units and
// the raw fonts of the pixel sizes drawn so far.
struct TextFont::Face {
    QRawFont design;
    qreal unitsPerEm = 1;
    QHash<quint32, QPainterPath> outlines;
    // Design advances by glyph: the raw font reloads each glyph to measure it.
    QHash<quint32, QPointF> advances;
    // Ink boxes by glyph in design units, for the same reason.
    QHash<quint32, QRectF> inkBoxes;
    QHash<qreal, QRawFont> sized;

    const QPainterPath& outline(quint32 glyph)
    {
        auto it = outlines.find(glyph);
        if (it == outlines.end())
            it = outlines.insert(glyph, design.pathForGlyph(glyph));
        return *it;
    }

    QRectF inkBox(quint32 glyph)
    {
        auto it = inkBoxes.find(glyph);
        if (it == inkBoxes.end())
            it = inkBoxes.insert(glyph, design.boundingRect(glyph));
        return *it;
    }

    QList<QPointF> advancesOf(const QList<quint32>& glyphs)
    {
        QList<quint32> unknown;
        for (quint32 glyph : glyphs)
            if (!advances.contains(glyph) && !unknown.contains(glyph))
                unknown.append(glyph);
        if (!unknown.isEmpty()) {
            const QList<QPointF> measured = design.advancesForGlyphIndexes(unknown, QRawFont::SeparateAdvances);
            for (qsizetype i = 0; i < unknown.size() && i < measured.size(); ++i)
                advances.insert(unknown[i], measured[i]);
        }
        QList<QPointF> result;
        result.reserve(glyphs.size());
        for (quint32 glyph : glyphs)
            result.append(advances.value(glyph));
        return result;
    }
};

namespace {

// The size the font is first opened at; it is resized to its em in design units at once.
constexpr int kOpenPixelSize = 64;
// Faces kept per thread before the cache starts afresh, and sized raw fonts kept per face.
constexpr qsizetype kMaxCachedFaces = 64;
// Pixel sizes a font is drawn at: the largest size of the notation metric tables (60 points)
// four times over leaves room for every record; a size from a damaged document is held to it.
constexpr qreal kMinPixelSize = 0.25;
constexpr qreal kMaxPixelSize = 60.0 * 96.0 / 72.0 * 4.0;

qreal heldPixelSize(qreal pixelSize)
{
    if (!(pixelSize == pixelSize))  // NaN
        return kMinPixelSize;
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

struct FaceKey {
    QString family;
    bool bold;
    bool italic;
    bool operator==(const FaceKey& o) const
    {
        return std::tie(family, bold, italic) == std::tie(o.family, o.bold, o.italic);
    }
};

size_t qHash(const FaceKey& key, size_t seed = 0) { return qHashMulti(seed, key.family, key.bold, key.italic); }

QString installedFamily(const QStringList& families, const QString& family)
{
    for (const QString& f : families) {
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return f;
    }
    return {};
}

// The installed family of a name, or of the first installed family that the program set as
// its substitute (e.g. a metric-compatible stand-in); empty when there is none.
QString installedFamily(const QString& family)
{
    if (family.isEmpty())
        return {};
    const QStringList families = QFontDatabase::families();
    if (QString found = installedFamily(families, family); !found.isEmpty())
        return found;
    for (const QString& substitute : QFont::substitutes(family)) {
        if (QString found = installedFamily(families, substitute); !found.isEmpty())
            return found;
    }
    return {};
}

std::shared_ptr<TextFont::Face> openFace(const QString& family, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(kOpenPixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(false);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.unitsPerEm() <= 0)
        return nullptr;
    auto face = std::make_shared<TextFont::Face>();
    face->unitsPerEm = raw.unitsPerEm();
    raw.setPixelSize(face->unitsPerEm);
    face->design = raw;
    return face;
}

// Opening a font dominates text drawing and pages use few fonts. Drawing runs on one thread;
// the cache is per thread all the same.
QHash<FaceKey, std::shared_ptr<TextFont::Face>>& faceCache()
{
    thread_local QHash<FaceKey, std::shared_ptr<TextFont::Face>> cache;
    return cache;
}

}  // namespace

void TextFont::releaseCachedFonts() { faceCache().clear(); }

TextFont TextFont::find(const QString& family, qreal pixelSize, bool bold, bool italic)
{
    auto& cache = faceCache();
    const FaceKey key{family.toLower(), bold, italic};
    pixelSize = heldPixelSize(pixelSize);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return TextFont(*it, pixelSize);

    const QString installed = installedFamily(family);
    std::shared_ptr<Face> face = installed.isEmpty() ? nullptr : openFace(installed, bold, italic);
    if (!face)
        throw DrawError(int(DrawStatus::FontFamilyNotFound));
    if (cache.size() >= kMaxCachedFaces)
        cache.clear();
    cache.insert(key, face);
    return TextFont(face, pixelSize);
}

qreal TextFont::scale() const { return pixelSize_ / face_->unitsPerEm; }

qsizetype TextFont::sizedFontsKept() const { return face_->sized.size(); }

QString TextFont::familyName() const { return face_->design.familyName(); }

qreal TextFont::ascent() const { return face_->design.ascent() * scale(); }

qreal TextFont::descent() const { return face_->design.descent() * scale(); }

QGlyphRun TextFont::glyphRun(const QString& text) const
{
    const QList<quint32> glyphs = face_->design.glyphIndexesForString(text);
    const QList<QPointF> advances = face_->advancesOf(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.append(pen);
        pen += advance * scale();
    }
    auto sized = face_->sized.find(pixelSize_);
    if (sized == face_->sized.end()) {
        // Sizes come from document lists and zooms; only the recent ones are kept.
        if (face_->sized.size() >= kMaxSizedFonts)
            face_->sized.clear();
        QRawFont raw = face_->design;
        raw.setPixelSize(pixelSize_);
        sized = face_->sized.insert(pixelSize_, raw);
    }
    QGlyphRun run;
    run.setRawFont(*sized);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

qreal TextFont::advanceWidth(const QString& text) const
{
    const QList<quint32> glyphs = face_->design.glyphIndexesForString(text);
    qreal width = 0;
    for (const QPointF& advance : face_->advancesOf(glyphs))
        width += advance.x();
    return width * scale();
}

QRectF TextFont::inkBounds(const QString& text, QPointF baseline) const
{
    const QList<quint32> glyphs = face_->design.glyphIndexesForString(text);
    const QList<QPointF> advances = face_->advancesOf(glyphs);
    const qreal s = scale();
    QRectF ink;
    QPointF pen = baseline;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF box = face_->inkBox(glyphs[i]);
        if (!box.isEmpty()) {
            const QRectF placed(pen.x() + box.x() * s, pen.y() + box.y() * s, box.width() * s, box.height() * s);
            ink = ink.isNull() ? placed : ink.united(placed);
        }
        pen += advances[i] * s;
    }
    return ink;
}

QPainterPath TextFont::outline(const QString& text, QPointF baseline) const
{
    const QList<quint32> glyphs = face_->design.glyphIndexesForString(text);
    const QList<QPointF> advances = face_->advancesOf(glyphs);
    const qreal s = scale();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF pen = baseline;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPainterPath& glyph = face_->outline(glyphs[i]);
        if (!glyph.isEmpty())
            path.addPath(QTransform(s, 0, 0, s, pen.x(), pen.y()).map(glyph));
        pen += advances[i] * s;
    }
    return path;
}

}  // namespace cantivo::render::draw
