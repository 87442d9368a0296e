#include "render/draw/text_font.h"

#include "core/code/char_classes.h"
#include "platform/fontmatch/family_resolution.h"
#include "platform/fontmatch/font_fallback.h"
#include "render/draw/draw_error.h"
#include "render/fonts/notation_fonts.h"

#include <QChar>
#include <QFont>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <tuple>

namespace cantivo::render::draw {

// One family in one style: the design-size raw font, its glyph outlines in design units, the
// raw fonts of the pixel sizes drawn so far and the stand-ins found for what it lacks.
struct TextFont::Face {
    QRawFont design;
    qreal unitsPerEm = 1;
    qreal ascentUnits = 0;
    qreal descentUnits = 0;
    QString family;  // installed name
    bool bold = false;
    bool italic = false;
    // A notation font: the characters of the score code keep its own glyphs.
    bool notation = false;
    QHash<quint32, QPainterPath> outlines;
    // Design advances by glyph: the raw font reloads each glyph to measure it.
    QHash<quint32, QPointF> advances;
    // Ink boxes by glyph in design units, for the same reason.
    QHash<quint32, QRectF> inkBoxes;
    QHash<qreal, QRawFont> sized;
    // Families standing in for characters this face lacks: one per script, and one per character
    // that the script's family lacks too. Empty: no installed face holds it.
    QHash<int, QString> fallbackByScript;
    QHash<char32_t, QString> fallbackByChar;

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

    const QRawFont& sizedAt(qreal pixelSize)
    {
        auto it = sized.find(pixelSize);
        if (it == sized.end()) {
            // Sizes come from document lists and zooms; only the recent ones are kept.
            if (sized.size() >= kMaxSizedFonts)
                sized.clear();
            QRawFont raw = design;
            raw.setPixelSize(pixelSize);
            it = sized.insert(pixelSize, raw);
        }
        return *it;
    }

    bool holds(char32_t c) const
    {
        const QList<quint32> glyphs = design.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return glyphs.size() == 1 && glyphs[0] != 0;
    }
};

namespace {

// The size the font is first opened at; it is resized to its em in design units at once.
constexpr int kOpenPixelSize = 64;
// Faces kept per thread before the cache starts afresh, and sized raw fonts kept per face.
constexpr qsizetype kMaxCachedFaces = 64;
// Characters given a stand-in of their own per face before those are looked up afresh.
constexpr qsizetype kMaxFallbackChars = 1024;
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

bool isNotationFamily(const QString& family)
{
    for (const auto& face : kNotationFontFaces) {
        if (family.compare(QLatin1String(face.family), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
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
    face->ascentUnits = raw.ascent();
    face->descentUnits = raw.descent();
    face->family = raw.familyName();
    face->bold = bold;
    face->italic = italic;
    face->notation = isNotationFamily(face->family) || isNotationFamily(family);
    return face;
}

// Opening a font dominates text drawing and pages use few fonts. Drawing runs on one thread;
// the cache is per thread all the same.
QHash<FaceKey, std::shared_ptr<TextFont::Face>>& faceCache()
{
    thread_local QHash<FaceKey, std::shared_ptr<TextFont::Face>> cache;
    return cache;
}

std::shared_ptr<TextFont::Face> cachedFace(const QString& family, bool bold, bool italic)
{
    auto& cache = faceCache();
    const FaceKey key{family.toLower(), bold, italic};
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QString installed = platform::fontmatch::resolvedFamily(family, bold, italic);
    std::shared_ptr<TextFont::Face> face = installed.isEmpty() ? nullptr : openFace(installed, bold, italic);
    if (!face && installed.compare(QLatin1String(platform::fontmatch::kDefaultTextFamily), Qt::CaseInsensitive) != 0)
        face = openFace(QString::fromLatin1(platform::fontmatch::kDefaultTextFamily), bold, italic);
    if (!face)
        return nullptr;
    if (cache.size() >= kMaxCachedFaces)
        cache.clear();
    cache.insert(key, face);
    return face;
}

// Ideographic punctuation and full-width forms belong to no script of their own; they are
// written with the CJK script next to them, else with Han.
bool isCjkPunctuation(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xFE30 && c <= 0xFE4F);
}

bool isCjkScript(QChar::Script script)
{
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana ||
           script == QChar::Script_Hangul || script == QChar::Script_Bopomofo;
}

bool isStrongScript(QChar::Script script)
{
    return script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown;
}

// The script a character is written in: a mark or punctuation takes the script of the nearest
// letter before it, else after it.
QChar::Script scriptAt(const QList<uint>& chars, qsizetype i)
{
    const QChar::Script own = QChar::script(chars[i]);
    if (isStrongScript(own))
        return own;
    QChar::Script near = own;
    for (qsizetype k = i - 1; k >= 0 && !isStrongScript(near); --k)
        near = QChar::script(chars[k]);
    for (qsizetype k = i + 1; k < chars.size() && !isStrongScript(near); ++k)
        near = QChar::script(chars[k]);
    if (isCjkPunctuation(chars[i]))
        return isCjkScript(near) ? near : QChar::Script_Han;
    return isStrongScript(near) ? near : own;
}

// The language fontconfig is asked for and the installed CJK face taken first for a script;
// the other scripts take the system's own order.
platform::fontmatch::FallbackRequest requestFor(const TextFont::Face& face, QChar::Script script)
{
    platform::fontmatch::FallbackRequest request;
    request.family = face.family;
    request.bold = face.bold;
    request.italic = face.italic;
    switch (script) {
    case QChar::Script_Han:
        request.lang = QStringLiteral("zh-cn");
        request.preferred = {QStringLiteral("Noto Sans CJK SC")};
        break;
    case QChar::Script_Bopomofo:
        request.lang = QStringLiteral("zh-tw");
        request.preferred = {QStringLiteral("Noto Sans CJK TC")};
        break;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        request.lang = QStringLiteral("ja");
        request.preferred = {QStringLiteral("Noto Sans CJK JP")};
        break;
    case QChar::Script_Hangul:
        request.lang = QStringLiteral("ko");
        request.preferred = {QStringLiteral("Noto Sans CJK KR")};
        break;
    default:
        break;
    }
    return request;
}

// The first family of fontconfig's order for the character that Qt can open and is neither the
// face itself nor a notation font; empty when there is none.
QString standInFamily(const TextFont::Face& face, QChar::Script script, char32_t c)
{
    for (const QString& family : platform::fontmatch::familiesCovering(requestFor(face, script), c)) {
        if (family.compare(face.family, Qt::CaseInsensitive) == 0 || isNotationFamily(family))
            continue;
        const std::shared_ptr<TextFont::Face> standIn = cachedFace(family, face.bold, face.italic);
        if (standIn && standIn->holds(c))
            return standIn->family;
    }
    return {};
}

// The face that draws a character `face` lacks, or null.
std::shared_ptr<TextFont::Face> fallbackFor(TextFont::Face& face, const QList<uint>& chars, qsizetype i)
{
    const char32_t c = chars[i];
    const QChar::Script script = scriptAt(chars, i);
    auto byScript = face.fallbackByScript.find(int(script));
    if (byScript == face.fallbackByScript.end())
        byScript = face.fallbackByScript.insert(int(script), standInFamily(face, script, c));
    if (!byScript->isEmpty()) {
        std::shared_ptr<TextFont::Face> standIn = cachedFace(*byScript, face.bold, face.italic);
        if (standIn && standIn->holds(c))
            return standIn;
    }
    auto byChar = face.fallbackByChar.find(c);
    if (byChar == face.fallbackByChar.end()) {
        if (face.fallbackByChar.size() >= kMaxFallbackChars)
            face.fallbackByChar.clear();
        byChar = face.fallbackByChar.insert(c, standInFamily(face, script, c));
    }
    return byChar->isEmpty() ? nullptr : cachedFace(*byChar, face.bold, face.italic);
}

// A stretch of a text in one face, with its glyphs. `keep` holds a stand-in face alive; the
// text's own face is held by its TextFont.
struct Segment {
    TextFont::Face* face = nullptr;
    std::shared_ptr<TextFont::Face> keep;
    qsizetype from = 0;  // UTF-16 units
    qsizetype length = 0;
    QList<quint32> glyphs;
};

// Most texts are drawn in their own face alone.
using Segments = QVarLengthArray<Segment, 1>;

// The text cut where the face drawing it changes. The face's glyph map gives one glyph per
// character; a character it lacks (glyph 0) goes to a stand-in, unless it belongs to the score
// code and the face is a notation font.
Segments segmentsOf(TextFont::Face& face, const QString& text)
{
    Segments segments;
    QList<quint32> glyphs = face.design.glyphIndexesForString(text);
    const QList<uint> chars = glyphs.contains(0u) ? text.toUcs4() : QList<uint>();
    if (chars.isEmpty() || chars.size() != glyphs.size()) {
        segments.append(Segment{&face, nullptr, 0, text.size(), std::move(glyphs)});
        return segments;
    }
    qsizetype unit = 0;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
        std::shared_ptr<TextFont::Face> standIn;
        if (glyphs[i] == 0 && !(face.notation && textcode::classesOf(c) != 0))
            standIn = fallbackFor(face, chars, i);
        TextFont::Face* drawing = standIn ? standIn.get() : &face;
        if (segments.isEmpty() || segments.last().face != drawing)
            segments.append(Segment{drawing, std::move(standIn), unit, 0, {}});
        Segment& segment = segments.last();
        segment.length += units;
        if (drawing == &face)
            segment.glyphs.append(glyphs[i]);
        unit += units;
    }
    for (Segment& segment : segments) {
        if (segment.face != &face)
            segment.glyphs = segment.face->design.glyphIndexesForString(text.mid(segment.from, segment.length));
    }
    return segments;
}

// The glyph run of a segment with its pens from `pen` on; `pen` moves past it.
QGlyphRun runOf(Segment& segment, qreal pixelSize, QPointF& pen)
{
    TextFont::Face& face = *segment.face;
    const qreal s = pixelSize / face.unitsPerEm;
    const QList<QPointF> advances = face.advancesOf(segment.glyphs);
    QList<QPointF> positions;
    positions.reserve(segment.glyphs.size());
    for (const QPointF& advance : advances) {
        positions.append(pen);
        pen += advance * s;
    }
    QGlyphRun run;
    run.setRawFont(face.sizedAt(pixelSize));
    run.setGlyphIndexes(segment.glyphs);
    run.setPositions(positions);
    return run;
}

}  // namespace

void TextFont::releaseCachedFonts() { faceCache().clear(); }

TextFont TextFont::find(const QString& family, qreal pixelSize, bool bold, bool italic)
{
    std::shared_ptr<Face> face = cachedFace(family, bold, italic);
    if (!face)
        throw DrawError(int(DrawStatus::FontFamilyNotFound));
    return TextFont(std::move(face), heldPixelSize(pixelSize));
}

qreal TextFont::scale() const { return pixelSize_ / face_->unitsPerEm; }

qsizetype TextFont::sizedFontsKept() const { return face_->sized.size(); }

QString TextFont::familyName() const { return face_->design.familyName(); }

qreal TextFont::ascent() const { return face_->ascentUnits * scale(); }

qreal TextFont::descent() const { return face_->descentUnits * scale(); }

bool TextFont::holds(char32_t c) const { return face_->holds(c); }

QList<TextPiece> TextFont::pieces(const QString& text) const
{
    QList<TextPiece> pieces;
    if (text.isEmpty())
        return pieces;
    QPointF pen;
    for (Segment& segment : segmentsOf(*face_, text)) {
        const Face& face = *segment.face;
        const qreal s = pixelSize_ / face.unitsPerEm;
        const qreal start = pen.x();
        TextPiece piece;
        piece.run = runOf(segment, pixelSize_, pen);
        piece.family = face.family;
        piece.from = segment.from;
        piece.length = segment.length;
        piece.width = pen.x() - start;
        piece.ascent = face.ascentUnits * s;
        piece.descent = face.descentUnits * s;
        pieces.append(std::move(piece));
    }
    return pieces;
}

QList<QGlyphRun> TextFont::glyphRuns(const QString& text) const
{
    QList<QGlyphRun> runs;
    QPointF pen;
    for (Segment& segment : segmentsOf(*face_, text))
        runs.append(runOf(segment, pixelSize_, pen));
    return runs;
}

qreal TextFont::advanceWidth(const QString& text) const
{
    qreal width = 0;
    for (const Segment& segment : segmentsOf(*face_, text)) {
        qreal units = 0;
        for (const QPointF& advance : segment.face->advancesOf(segment.glyphs))
            units += advance.x();
        width += units * (pixelSize_ / segment.face->unitsPerEm);
    }
    return width;
}

QRectF TextFont::inkBounds(const QString& text, QPointF baseline) const
{
    QRectF ink;
    QPointF pen = baseline;
    for (const Segment& segment : segmentsOf(*face_, text)) {
        Face& face = *segment.face;
        const qreal s = pixelSize_ / face.unitsPerEm;
        const QList<QPointF> advances = face.advancesOf(segment.glyphs);
        for (qsizetype i = 0; i < segment.glyphs.size(); ++i) {
            const QRectF box = face.inkBox(segment.glyphs[i]);
            if (!box.isEmpty()) {
                const QRectF placed(pen.x() + box.x() * s, pen.y() + box.y() * s, box.width() * s, box.height() * s);
                ink = ink.isNull() ? placed : ink.united(placed);
            }
            pen += advances[i] * s;
        }
    }
    return ink;
}

QPainterPath TextFont::outline(const QString& text, QPointF baseline) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF pen = baseline;
    for (const Segment& segment : segmentsOf(*face_, text)) {
        Face& face = *segment.face;
        const qreal s = pixelSize_ / face.unitsPerEm;
        const QList<QPointF> advances = face.advancesOf(segment.glyphs);
        for (qsizetype i = 0; i < segment.glyphs.size(); ++i) {
            const QPainterPath& glyph = face.outline(segment.glyphs[i]);
            if (!glyph.isEmpty())
                path.addPath(QTransform(s, 0, 0, s, pen.x(), pen.y()).map(glyph));
            pen += advances[i] * s;
        }
    }
    return path;
}

}  // namespace cantivo::render::draw
