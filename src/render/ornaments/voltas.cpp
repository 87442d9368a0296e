/*
 * Parses the volta labels of a record's `exp` item 3 and draws volta brackets as the record's
 * marks arrive. parseVoltaLabels splits the item into VoltaLabel values. fangfuxian draws one
 * bracket of a given kind in a band below a line top. VoltaState turns the marks "r", "t" and "y",
 * bar lines and line ends into fangfuxian calls. Across the voice lines of one record it keeps the
 * open bracket's start, its end mark, whether a labelled volta is open and the index of the
 * current label.
 */
#include "render/ornaments/voltas.h"

#include <cmath>

#include "document/options/record_exp.h"
#include "core/code/rounding.h"

namespace cantivo::ornaments {

namespace {

// Twelve extra separators, so "r" marks past the written labels still find an empty label in the
// list.
constexpr int kLabelPadding = 12;
constexpr double kTopLineShare = 1.0 / 10;   // of the band: where the top line runs
constexpr double kHookShare = 1.0 / 7;       // of the band: how far the hooks reach down
constexpr double kCompleteLabelSize = 8;     // points
constexpr double kOpenLabelShare = 0.4;      // of the current font size
constexpr double kSignSize = 20;
constexpr double kSignGapShare = 2.0 / 3;    // of the sign's width, each side of the centre
constexpr double kSignRiseShare = 5.0 / 12;  // of the sign's height
constexpr double kGapBefore = 100;           // twips of top line before a label in the gap
constexpr double kGapAfter = 180;
constexpr double kGapTextX = 140;
constexpr double kUnderTextXComplete = 40;
constexpr double kUnderTextXOpen = 15;
constexpr double kUnderTextDrop = 15;
constexpr double kStartShare = 0.5;          // of the width of "1"
constexpr double kEndShare = 0.3;

const std::u32string kSign = U"K";

// With a non-empty separator, n separators give n+1 pieces and empty pieces are kept: "a;;b" gives
// "a", "" and "b". Text without the separator gives itself, so the result is never empty.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t k = text.find(sep);
        if (k == std::string_view::npos) {
            out.push_back(text);
            return out;
        }
        out.push_back(text.substr(0, k));
        text = text.substr(k + sep.size());
    }
}

}  // namespace

// fields[0] always exists because splitAt returns at least one piece. The label is italic only for
// exactly "1". A style other than "1" or "2", or no style at all, keeps UnderLeftEnd.
VoltaLabel VoltaLabel::parse(std::string_view item) {
    const auto fields = splitAt(item, "<|>");
    VoltaLabel label;
    label.text = toU32(document::unescapeLabelText(fields[0]));
    label.italic = fields.size() > 1 && fields[1] == "1";
    const std::string_view style = fields.size() > 2 ? fields[2] : std::string_view{};
    if (style == "1") label.style = Style::InTopLineGap;
    else if (style == "2") label.style = Style::SignInTopLine;
    return label;
}

std::vector<VoltaLabel> parseVoltaLabels(std::string_view expItem3) {
    // Example: "a;b" with twelve ";" appended splits into "a", "b" and twelve empty items,
    // fourteen labels in all. An empty item parses to an empty, upright UnderLeftEnd label.
    const std::string padded = std::string(expItem3) + std::string(kLabelPadding, ';');
    std::vector<VoltaLabel> labels;
    for (std::string_view item : splitAt(padded, ";")) labels.push_back(VoltaLabel::parse(item));
    return labels;
}

void fangfuxian(OrnamentCanvas& canvas, const VoltaFonts& fonts, double x, double y, double r, double h,
                VoltaKind kind, const VoltaLabel& label) {
    auto& ctx = canvas.ctx();
    const TextStyleScope style(ctx, ctx.TextStyle);
    const float stroke = ctx.StrokeWidth;
    // Every line here is drawn one unit wide, and the caller's stroke width is put back at the
    // end.
    ctx.StrokeWidth = 1;
    // Example: y = 0 and h = 700 put the top line at b = 70 and the hook ends at 170. With x = 0
    // and r = 1000 the middle e is 500.
    const double b = y + h * kTopLineShare;
    const double hookEnd = b + h * kHookShare;
    const double e = x + (r - x) / 2;
    auto leftHook = [&] { canvas.line(x, b, x, hookEnd); };
    auto rightHook = [&] { canvas.line(r, b, r, hookEnd); };
    const layout::FontSpec signFont{kVoltaSignFamily, kSignSize};
    auto signWidth = [&] { return textcode::roundHalfEven(canvas.width(kSign, signFont)); };
    // Leaves a gap of 2f/3 on each side of the middle. With f = 300 the lines run 0..300 and
    // 700..1000, and the sign, drawn from 350 to 650, sits inside the gap.
    auto splitTopLine = [&](double f) {
        canvas.line(x, b, e - kSignGapShare * f, b);
        canvas.line(e + kSignGapShare * f, b, r, b);
    };

    // Only these two kinds use the label. OpenRight never gets a right hook, so the bracket is
    // left open at its right end.
    if (kind == VoltaKind::Complete || kind == VoltaKind::OpenRight) {
        ctx.TextStyle = label.italic ? kItalicStyle : 0;
        // Complete labels are 8 points; OpenRight labels take 0.4 of the current size, which is
        // 6.4 at the default 16.
        layout::FontSpec font{fonts.systemFont,
                              kind == VoltaKind::Complete ? kCompleteLabelSize : kOpenLabelShare * fonts.currentFontSize};
        font = withStyle(font, ctx.TextStyle);
        switch (label.style) {
        case VoltaLabel::Style::SignInTopLine: {
            const double f = signWidth();
            leftHook();
            splitTopLine(f);
            if (kind == VoltaKind::Complete) rightHook();
            canvas.text(kSign, x + (r - x - f) / 2, b - kSignRiseShare * canvas.height(kSign, signFont), signFont);
            break;
        }
        case VoltaLabel::Style::InTopLineGap: {
            const double f = textcode::roundHalfEven(canvas.width(label.text, font));
            leftHook();
            // The top line breaks for the label. With f = 200 it runs from x to x+100, the text
            // runs from x+140 to x+340, and the line resumes at x+380.
            canvas.line(x, b, x + kGapBefore, b);
            canvas.line(x + f + kGapAfter, b, r, b);
            if (kind == VoltaKind::Complete) rightHook();
            canvas.text(label.text, x + kGapTextX, b - kSignRiseShare * canvas.height(kSign, font), font);
            break;
        }
        case VoltaLabel::Style::UnderLeftEnd:
            leftHook();
            canvas.line(x, b, r, b);
            if (kind == VoltaKind::Complete) rightHook();
            canvas.text(label.text, x + (kind == VoltaKind::Complete ? kUnderTextXComplete : kUnderTextXOpen),
                        b + kUnderTextDrop, font);
            break;
        }
    } else if (kind == VoltaKind::Closing) {
        canvas.line(x, b, r, b);
        rightHook();
    } else {
        const double f = signWidth();
        canvas.text(kSign, x + (r - x - f) / 2, b - kSignRiseShare * canvas.height(kSign, signFont), signFont);
        leftHook();
        splitTopLine(f);
        rightHook();
    }
    ctx.StrokeWidth = stroke;
}

const VoltaLabel& VoltaState::current() const {
    static const VoltaLabel kNone;
    // An "r" beyond the given labels takes an empty one.
    if (labelIndex_ < 0 || labelIndex_ >= int(labels_.size())) return kNone;
    return labels_[std::size_t(labelIndex_)];
}

void VoltaState::mark(OrnamentCanvas& canvas, const VoltaFonts& fonts, char32_t mark, double x, double t, double H,
                      double w1, double lineLeft) {
    // The bracket starts half the width of "1" right of the mark, taken through wholePart.
    const double startX = x + textcode::wholePart(kStartShare * w1);
    switch (mark) {
    case U'r':
        // A labelled volta still open with an end mark is drawn open at the right first. It uses
        // the label it was opened with, because the index moves on only afterwards.
        if (labelledOpen_ && start_ && endMark_)
            fangfuxian(canvas, fonts, *start_, t, *endMark_, H, VoltaKind::OpenRight, current());
        start_ = startX;
        endMark_.reset();
        labelledOpen_ = true;
        ++labelIndex_;
        return;
    case U't':
        // With a start, "t" only sets the end mark at 0.3 of the width of "1". Without a start it
        // opens an unlabelled bracket and leaves labelledOpen_ as it is.
        if (start_) {
            endMark_ = x + textcode::wholePart(kEndShare * w1);
        } else {
            start_ = startX;
            endMark_.reset();
        }
        return;
    case U'y':
        if (start_) {
            // The right end is this mark's startX; an end mark set by "t" is not used here. A
            // labelled bracket closes as Complete, an unlabelled one as Closing, without a left
            // hook.
            if (labelledOpen_) fangfuxian(canvas, fonts, *start_, t, startX, H, VoltaKind::Complete, current());
            else fangfuxian(canvas, fonts, *start_, t, startX, H, VoltaKind::Closing, VoltaLabel{});
        } else {
            // The closing part of a volta begun on the line before.
            fangfuxian(canvas, fonts, lineLeft, t, startX, H, VoltaKind::Closing, VoltaLabel{});
        }
        // After "y" nothing is open, so a later bar line or line end draws nothing until the next
        // "r" or "t".
        start_.reset();
        endMark_.reset();
        labelledOpen_ = false;
        return;
    default:
        return;
    }
}

void VoltaState::barLine(double xPast) {
    // Only a start with no end mark yet moves, so the bracket begins past the bar line.
    if (start_ && !endMark_) start_ = xPast;
}

void VoltaState::lineEnd(OrnamentCanvas& canvas, const VoltaFonts& fonts, double t, double H, double lineRight) {
    // Unlabelled brackets are not drawn at a line end. Only labelledOpen_ is cleared here; start_,
    // endMark_ and the label index stay as they are.
    if (!labelledOpen_) return;
    if (start_) fangfuxian(canvas, fonts, *start_, t, endMark_.value_or(lineRight), H, VoltaKind::OpenRight, current());
    labelledOpen_ = false;
}

}  // namespace cantivo::ornaments
