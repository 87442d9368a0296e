#pragma once

#include <QStringList>

#include <map>
#include <ostream>
#include <string_view>

#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "core/code/text_measurer.h"
#include "render/ornaments/ornament_canvas.h"

// Readable failure messages for list lines.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace cantivo::ornaments::testing {

// Widths at 16 points, scaled with the size: digits 100, blank 50, "<" 60, the arc glyphs 40,
// "K" 90, "{" 50, "|" 40; the code letter "z" is empty; anything else 50. Every text is
// 200 high at 16 points.
class FixedMeasurer final : public layout::TextMeasurer {
public:
    FixedMeasurer() {
        for (char32_t c : std::u32string_view(U"12345670")) widths[c] = 100;
        widths[U' '] = 50;
        widths[U'<'] = 60;
        widths[U'z'] = 0;
        for (char32_t c : std::u32string_view(U"\u03B9\u03B2\u03C9\u03B6")) widths[c] = 40;
        widths[U'K'] = 90;
        widths[U'{'] = 50;
        widths[U'|'] = 40;
    }
    double widthTwips(std::u32string_view text, const layout::FontSpec& font) const override {
        double total = 0;
        for (char32_t c : text) {
            const auto it = widths.find(c);
            total += it == widths.end() ? 50 : it->second;
        }
        return total * font.sizePoints / 16;
    }
    double heightTwips(std::u32string_view, const layout::FontSpec& font) const override {
        return 200 * font.sizePoints / 16;
    }
    std::map<char32_t, double> widths;
};

// A target that must stay untouched: recording goes to the list only.
class NoTarget final : public render::draw::DrawTarget {
public:
    void setWorldTransform(const QTransform&) override {}
    void fillPath(const QPainterPath&, QRgb) override { ++calls; }
    void strokePath(const QPainterPath&, qreal, QRgb) override { ++calls; }
    void drawText(const render::draw::TextRun&) override { ++calls; }
    void drawImage(const QImage&, const QRectF&) override { ++calls; }
    int calls = 0;
};

// Records what is drawn into the display list without drawing it anywhere (metafile output
// with no metafile open).
struct Recorder {
    Recorder() {
        ctx.MetaOutputMode = 1;
        ctx.metafileTarget = nullptr;
        ctx.beginRecording();
    }
    // The recorded lines, without their CR LF.
    QStringList lines() const {
        QStringList out = ctx.DisplayListBuffer.split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.back().isEmpty()) out.pop_back();
        return out;
    }

    render::draw::DrawingContext ctx;
    NoTarget target;
    FixedMeasurer measurer;
    OrnamentCanvas canvas{ctx, target, measurer, 0};
};

}  // namespace cantivo::ornaments::testing
