/*
 * Decides whether and how a score record's system bracket is drawn, and draws it. bracketPlanFor
 * turns the record tag into a plan, and bracketKindOf reads the glyph kind from exp item 2.
 * drawSystemBracket computes the bracket's top and length from the voice lines, then printline
 * draws the glyphs, the joining line and any per-line signs. All positions are in twips, with each
 * glyph placed at a fixed offset from the bracket's x.
 */
#include "render/ornaments/system_brackets.h"

#include <QString>

#include "document/options/record_tag.h"
#include "core/code/rounding.h"

namespace cantivo::ornaments {

namespace {

constexpr double kBracketX = 30;           // twips right of the record's left edge
constexpr double kFirstLineTopShare = 0.335;
constexpr double kSecondLineTopShare = 0.36;
constexpr double kLastLineBottomShare = 0.2;

constexpr double kSquareSize = 16;
constexpr double kHookX = -43;
constexpr double kTopHookY = -320;
constexpr double kBottomHookY = -240;
constexpr double kStemX = -40;
constexpr double kStemStretch = 0.99;
constexpr double kSquareLineX = 58;
constexpr double kSquareLineJoin = 5;
constexpr double kSquareLineInset = 20;

constexpr double kBraceSize = 60;
constexpr double kBraceX = 60;
constexpr double kBraceWidth = 100;
constexpr double kBraceLineX = 70;

constexpr double kSignSize = 16;
constexpr double kSignX = 90;
constexpr double kFirstStemStretch = 0.47;
constexpr double kFirstSignRise = 0.35;
constexpr double kSignReach = 740;

}  // namespace

BracketPlan bracketPlanFor(std::string_view bak, bool autoBraces) {
    const auto tag = document::RecordTag::parse(bak);
    BracketPlan plan;
    // A braces tag fixes the plan. K draws from the first line and M from the second; N and O do
    // the same with line signs, and L never draws.
    if (tag.kind == document::RecordTag::Kind::kScoreBraces) {
        switch (tag.braceKind) {
        case 'K': plan.drawn = true; return plan;
        case 'M': plan.drawn = true; plan.fromSecondLine = true; return plan;
        case 'N': plan.drawn = true; plan.mode = kBracketWithSigns; return plan;
        case 'O':
            plan.drawn = true;
            plan.fromSecondLine = true;
            plan.mode = kBracketWithSigns;
            return plan;
        case 'L': return plan;
        default: break;
        }
    }
    // Any other tag, or a braces tag with another letter, leaves the choice to the AutoBraces
    // option.
    plan.drawn = autoBraces;
    return plan;
}

int bracketKindOf(std::string_view expItem2) {
    bool ok = false;
    const int kind = QString::fromUtf8(expItem2.data(), qsizetype(expItem2.size())).trimmed().toInt(&ok);
    // An unreadable item falls back to the square bracket.
    return ok ? kind : kSquareBracket;
}

void printline(OrnamentCanvas& canvas, double x, double y, double top, double length, int mode, int kind,
               const VoiceLines& lines) {
    const layout::FontSpec stemFont{kBracketFamily, kSquareSize};
    if (kind == kSquareBracket) {
        canvas.text(U"[", x + kHookX, top + kTopHookY, stemFont);
        canvas.text(U"]", x + kHookX, top + length + kBottomHookY, stemFont);
        // The stem glyph is stretched vertically so that its height becomes 0.99 of the bracket
        // length.
        canvas.text(U"|", x + kStemX, top, stemFont, 1, kStemStretch * length / canvas.height(U"|", stemFont));
        if (mode > kBracketAlone) {
            // When the bracket's top differs from y, as when it starts at the second line, the
            // joining line runs down from the first line. Otherwise it is inset at both ends.
            if (y != top) canvas.line(x + kSquareLineX, y, x + kSquareLineX, top + length - kSquareLineJoin);
            else canvas.line(x + kSquareLineX, top + kSquareLineInset, x + kSquareLineX, top + length - kSquareLineInset);
        }
    } else if (kind == kBrace) {
        const layout::FontSpec braceFont{kBracketFamily, kBraceSize};
        // The brace glyph is scaled to a fixed width of 100 twips and stretched over the full
        // length.
        canvas.text(U"{", x + kBraceX, top, braceFont, kBraceWidth / canvas.width(U"{", braceFont),
                    length / canvas.height(U"{", braceFont));
        if (mode > kBracketAlone) canvas.line(x + kBraceLineX, y, x + kBraceLineX, top + length);
    }
    if (mode == kBracketWithSigns && !lines.heights.empty()) {
        const double r = lines.heights.front();
        const layout::FontSpec signFont{kLineSignFamily, kSignSize};
        const double k = canvas.height(U"K", signFont);
        const double centring = (r / 4 - k / 4) / 2;
        // Only a bracket starting at the second line leaves the first line uncovered, so that line
        // gets its own short stem and a raised sign.
        if (y < top) {
            canvas.text(U"|", x + kStemX, y, stemFont, 1, kFirstStemStretch * r / canvas.height(U"|", stemFont));
            canvas.text(U"K", x + kSignX, y + (r - k) / 2 + centring - kFirstSignRise * r, signFont);
        }
        const std::size_t count = std::min(lines.tops.size(), lines.heights.size());
        for (std::size_t i = 0; i < count && int(i) <= lines.lastVoiceLine; ++i) {
            const double signY = lines.tops[i] + (lines.heights[i] - k) / 2 + centring;
            // Signs lying more than 740 twips above the bracket's top are skipped.
            if (signY > top - kSignReach) canvas.text(U"K", x + kSignX, signY, signFont);
        }
    }
}

void drawSystemBracket(OrnamentCanvas& canvas, double recordX, double recordY, const BracketPlan& plan, int kind,
                       const VoiceLines& lines, double bottom) {
    if (!plan.drawn || lines.tops.size() < 2 || lines.heights.size() < 2) return;
    // The bracket is drawn visible whatever the context's visibility was before.
    canvas.ctx().DrawVisible = true;
    const double x = recordX + kBracketX;
    const double h0 = lines.heights.front();
    // The last line's index is clamped to the range 1 to heights.size() - 1, so a lastVoiceLine of
    // 0, or one past the list, still reads a real height.
    const std::size_t last = std::min<std::size_t>(std::size_t(std::max(lines.lastVoiceLine, 1)), lines.heights.size() - 1);
    const double hn = lines.heights[last];
    const double y = recordY + kFirstLineTopShare * h0;
    if (!plan.fromSecondLine) {
        // For example, recordY 0, bottom 5000 and both heights 600 give 5000 - 120 - 201 = 4679.
        const double length = textcode::roundHalfEven(bottom - recordY - kLastLineBottomShare * hn - kFirstLineTopShare * h0);
        printline(canvas, x, y, y, length, plan.mode, kind, lines);
    } else {
        const double y1 = lines.tops[1];
        const double h1 = lines.heights[1];
        const double top = y1 + kSecondLineTopShare * h1;
        const double length = textcode::roundHalfEven(bottom - y1 - kLastLineBottomShare * hn - kSecondLineTopShare * h1);
        printline(canvas, x, y, top, length, plan.mode, kind, lines);
    }
}

}  // namespace cantivo::ornaments
