#include "render/draw/text_font.h"

#include "render/draw/draw_error.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <tuple>

namespace cantivo::render::draw {

namespace {

// The raw font is made at this size and then resized; any size works for outline fonts.
constexpr int kBasePixelSize = 64;

struct FontKey {
    QString family;
    qreal pixelSize;
    bool bold;
    bool italic;
    bool operator==(const FontKey& o) const
    {
        return std::tie(family, pixelSize, bold, italic) == std::tie(o.family, o.pixelSize, o.bold, o.italic);
    }
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.pixelSize, key.bold, key.italic);
}

QString installedFamily(const QString& family)
{
    if (family.isEmpty())
        return {};
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return f;
    }
    return {};
}

QRawFont makeRawFont(const QString& family, qreal pixelSize, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(kBasePixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(false);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    return raw;
}

}  // namespace

TextFont TextFont::find(const QString& family, qreal pixelSize, bool bold, bool italic)
{
    // Font look-ups dominate text drawing; pages use few fonts. Drawing runs on one thread,
    // the cache is per thread all the same.
    thread_local QHash<FontKey, QRawFont> cache;
    const FontKey key{family.toLower(), pixelSize, bold, italic};
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return TextFont(*it);

    const QString installed = installedFamily(family);
    if (installed.isEmpty())
        throw DrawError(int(DrawStatus::FontFamilyNotFound));
    QRawFont raw = makeRawFont(installed, pixelSize, bold, italic);
    if (!raw.isValid())
        throw DrawError(int(DrawStatus::FontFamilyNotFound));
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, raw);
    return TextFont(raw);
}

QGlyphRun TextFont::glyphRun(const QString& text) const
{
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.append(pen);
        pen += advance;
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

qreal TextFont::advanceWidth(const QString& text) const
{
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    qreal width = 0;
    for (const QPointF& advance : raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances))
        width += advance.x();
    return width;
}

QPainterPath TextFont::outline(const QString& text, QPointF baseline) const
{
    const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF pen = baseline;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(raw_.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

}  // namespace cantivo::render::draw
