/*
 * Implements the engraver's per-record extras for one score record. The constructor reads the
 * title list, bracket kind and volta labels from the record's exp once, and the callbacks delegate
 * to the grace-group, volta, title and bracket code through one canvas. font_ is the per-line
 * state: lineTitle resets it for each voice line, and grace groups and voltas measure with it.
 */
#include "render/ornaments/score_line_extras.h"

#include <QString>

#include "document/options/option_codec.h"
#include "document/options/record_exp.h"
#include "core/code/rounding.h"

namespace cantivo::ornaments {

namespace {

constexpr int kExpItemCount = 8;  // items read past the seven stored ones are empty
constexpr int kBracketKindItem = 2;
constexpr int kVoltaLabelItem = 3;
constexpr int kLineSizeItem = 4;
constexpr int kLineTitleItem = 6;

std::vector<std::string> expItems(const std::optional<std::string>& exp) {
    // A null or empty exp is read as "0,". The fixed item indices used below then address padded,
    // empty items instead of missing ones.
    const std::string text = exp.value_or("0,");
    return document::splitPadded(text.empty() ? std::string("0,") : text, ',', kExpItemCount);
}

std::optional<double> numberOf(const std::string& text) {
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    // Surrounding blanks are ignored. Text that is not a number gives nothing, so the caller keeps
    // its default.
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

std::vector<layout::FontSpec> voiceLineFonts(const OrnamentRecord& record, std::size_t lineCount) {
    const auto items = expItems(record.exp);
    const auto sizes = document::splitPadded(items[kLineSizeItem], '|', 0);
    std::vector<layout::FontSpec> fonts;
    for (std::size_t k = 0; k < lineCount; ++k) {
        layout::FontSpec font{record.fontName, textcode::wholePart(record.fontSize), record.bold, record.italic};
        if (k < sizes.size())
            if (auto size = numberOf(sizes[k])) font.sizePoints = *size;
        fonts.push_back(font);
    }
    return fonts;
}

ScoreLineExtras::ScoreLineExtras(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target,
                                 const layout::TextMeasurer& measurer, qint32 colour, OrnamentRecord record,
                                 OrnamentOptions options)
    : canvas_(ctx, target, measurer, colour), record_(std::move(record)), options_(std::move(options)) {
    const auto items = expItems(record_.exp);
    titles_ = document::splitPadded(items[kLineTitleItem], '|', 0);
    bracketKind_ = bracketKindOf(items[kBracketKindItem]);
    voltas_ = VoltaState(parseVoltaLabels(items[kVoltaLabelItem]));
    // Starts with the first line's font, so a grace group or volta drawn before any lineTitle call
    // still has a size.
    font_ = voiceLineFonts(record_, 1).front();
}

void ScoreLineExtras::beginLine(int /*voice*/, const layout::FontSpec& font) { font_ = font; }

double ScoreLineExtras::graceGroup(double x, double y, const std::u32string& text, int side, double& topTwips) {
    const GraceGroupDrawn drawn = HZYY(canvas_, font_, x, y, text, side);
    topTwips = drawn.topTwips;
    return drawn.widthTwips;
}

void ScoreLineExtras::voltaMark(char32_t mark, double x, double t, double H, double w1, double lineLeft) {
    voltas_.mark(canvas_, voltaFonts(), mark, x, t, H, w1, lineLeft);
}

void ScoreLineExtras::voltaBarLine(double xPast) { voltas_.barLine(xPast); }

void ScoreLineExtras::voltaLineEnd(double t, double H) { voltaLineEnd(t, H, record_.rightTwips); }

void ScoreLineExtras::voltaLineEnd(double t, double H, double rightX) {
    voltas_.lineEnd(canvas_, voltaFonts(), t, H, rightX);
}

bool ScoreLineExtras::voltaHidesGlyphs() const { return voltas_.hidesGlyphs(); }

void ScoreLineExtras::lineTitle(double x, double y, double height, int voice) {
    if (voice < 0) return;
    beginLine(voice, voiceLineFonts(record_, std::size_t(voice) + 1).back());
    // A voice with no title entry still gets its font set. The title itself is numbered from 1.
    if (std::size_t(voice) < titles_.size())
        ShowLineTitle(canvas_, options_.systemFont, x, y, height, titles_[std::size_t(voice)], voice + 1);
}

void ScoreLineExtras::systemBracket(const std::vector<double>& lineTops, const std::vector<double>& lineHeights,
                                    double bottomTwips) {
    // If either list is empty, lastVoiceLine becomes -1. drawSystemBracket draws nothing when
    // there are fewer than two lines.
    VoiceLines lines{lineTops, lineHeights, int(std::min(lineTops.size(), lineHeights.size())) - 1};
    drawSystemBracket(canvas_, record_.xTwips, record_.yTwips, bracketPlanFor(record_.bak, options_.autoBraces),
                      bracketKind_, lines, bottomTwips);
}

}  // namespace cantivo::ornaments
