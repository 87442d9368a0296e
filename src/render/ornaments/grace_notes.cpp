#include "render/ornaments/grace_notes.h"

#include <optional>
#include <string>
#include <vector>

#include "core/code/char_classes.h"
#include "core/code/notation_metrics.h"
#include "core/code/rounding.h"
#include "render/draw/draw_error.h"

namespace cantivo::ornaments {

namespace {

constexpr double kStartShare = 0.2;        // of the width of "1": the group's offset from x
constexpr double kEvenGroupFactor = 0.13;  // vertical factor of a group with an even note count
constexpr double kRiseShare = 0.3;
constexpr double kTextDropShare = 0.4;
constexpr double kTopShare = 0.25;
constexpr double kArcDropShare = 0.62;
constexpr double kArcAccidentalBefore = 0.7;
constexpr double kArcAccidentalAfter = 0.6;

// How far a prefix letter lowers the group (the higher a note's underlines or dots reach
// below it, the higher the group sits).
std::optional<double> verticalFactor(char32_t c) {
    switch (c) {
    case U'*': case U'z': return 0.1;
    case U'(': return 0.18;
    case U'v': case U'x': return 0.15;
    case U'b': case U'c': case U'm': return 0.2;
    case U'n': return 0.23;
    case U',': return 0.25;
    case U'.': return 0.3;
    default: return std::nullopt;
    }
}

// Arc and volta letters are not drawn inside a grace group.
bool dropped(char32_t c) {
    return std::u32string_view(U"ZQrXWECtVRyTYU").find(c) != std::u32string_view::npos;
}

double octaveDotOffsetTwips(double fontSize) {
    const auto index = textcode::NotationMetrics::fontSizeIndex(fontSize);
    const auto value = index ? textcode::notationMetrics().OctaveDotOffsets(*index) : std::nullopt;
    if (!value)
        throw render::draw::DrawError(int(render::draw::DrawStatus::InvalidParameter),
                                      QStringLiteral("Font size outside the metric tables"));
    return textcode::roundHalfEven(*value * kTwipsPerPixel);
}

}  // namespace

GraceGroupDrawn HZYY(OrnamentCanvas& canvas, const layout::FontSpec& font, double x, double y,
                     std::u32string_view text, int side) {
    const double c = octaveDotOffsetTwips(font.sizePoints);
    const double w1 = canvas.width(U"1", font);
    const double start = side == kGraceBefore ? x - kStartShare * w1 : x + kStartShare * w1;

    double e = 0;
    bool slashed = false;
    double accidental = 0;
    bool noteSeen = false;
    std::vector<double> noteFactors;
    std::u32string kept;
    for (char32_t ch : text) {
        if (auto f = verticalFactor(ch)) e = *f;
        if (ch == U'A' || ch == U'S') {
            slashed = true;
            continue;
        }
        if (!noteSeen && textcode::isAccidental(ch)) {
            // An accidental in front of the first note: the group starts with it.
            accidental = canvas.width(U"<", font);
            kept.clear();
        }
        if (textcode::isTimeToken(ch)) {
            noteFactors.push_back(e);
            noteSeen = true;
        }
        if (!dropped(ch)) kept += ch;
    }
    const double g = noteFactors.size() % 2 == 1 ? noteFactors[noteFactors.size() / 2] : kEvenGroupFactor;

    layout::FontSpec small = font;
    small.sizePoints = font.sizePoints * kGraceSizeShare;
    const double yRaised = y - kRiseShare * c;
    std::u32string shown;
    for (char32_t ch : kept)
        if (ch != U'l' && ch != textcode::ch::kSigma) shown += ch;
    const double textY = yRaised + kTextDropShare * c - g * c;
    canvas.text(shown, start, textY, small);

    const double keptWidth = canvas.width(kept, small);
    const double arcY = yRaised + kArcDropShare * c + kTwipsPerPixel;
    if (side == kGraceBefore) {
        const std::u32string_view arc = slashed ? U"\u03B2" : U"\u03B9";  // β ι
        canvas.text(arc, start + (keptWidth + kArcAccidentalBefore * accidental) / 2, arcY, small);
    } else {
        const std::u32string_view arc = slashed ? U"\u03B6" : U"\u03C9";  // ζ ω
        canvas.text(arc, start + (keptWidth + kArcAccidentalAfter * accidental) / 2 - canvas.width(arc, small) / 2,
                    arcY, small);
    }
    return {keptWidth + kStartShare * canvas.width(U"1", small), textY - kTopShare * c};
}

}  // namespace cantivo::ornaments
