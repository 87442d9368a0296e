/*
 * Engraves a code text through txttopic with a fixed measurer into a recording DrawingContext,
 * then parses the recorded display list back into DisplayItem values for the tests to query.
 * FixedMeasurer makes every width and height predictable. Engraved keeps the result, the raw list,
 * the parsed items and a count of lines that failed to parse, and engraveText builds all of this
 * from EngraveOptions.
 */
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "core/code/char_classes.h"
#include "render/draw/display_list.h"
#include "render/draw/draw_target.h"
#include "render/engrave/txttopic.h"

namespace cantivo::engrave::testing {

// Twip sizes returned by FixedMeasurer, which tests use to trace expected positions.
inline constexpr double kDigitWidth = 100;
inline constexpr double kBlankWidth = 60;
inline constexpr double kTextHeight = 300;

// Every glyph 100 twips wide and every text 300 high; code letters that are no mark of their
// own are empty, as in the notation fonts.
class FixedMeasurer final : public layout::TextMeasurer {
public:
    // The width of a text is the sum of glyphWidth over its characters; the font is ignored, and
    // an empty text is 0.
    double widthTwips(std::u32string_view text, const layout::FontSpec&) const override {
        double w = 0;
        for (char32_t c : text) w += glyphWidth(c);
        return w;
    }
    // Every text has the same height, whatever its content or font.
    double heightTwips(std::u32string_view, const layout::FontSpec&) const override { return kTextHeight; }

    // Checks run in order: a blank is 60 twips, the listed letters and slot markers are 0,
    // characters of any listed class are 0, and anything else is 100.
    static double glyphWidth(char32_t c) {
        using namespace textcode;
        if (c == U' ') return kBlankWidth;
        if (layout::isSlotMarker(c) || c == U'Y' || c == U'i' || c == U'q' || c == U'w' || c == U'!' ||
            c == U'@' || c == U'#' || c == U'$' || c == U'r' || c == U'y' || c == U't')
            return 0;
        if (hasClass(c, kPrefix | kArcOpen | kArcClose | kTupletOpen | kVisibility | kSignAbove | kIgnored |
                            kDigitCode))
            return 0;
        return kDigitWidth;
    }
};

struct Engraved {
    TxtTopicResult result;
    QString list;
    std::vector<render::draw::DisplayItem> items;
    // Counts list lines that parseDisplayLine rejected; tests expect 0 wherever the list must stay
    // readable.
    int unreadableLines = 0;

    // Items with the given code, in recorded order.
    std::vector<render::draw::DisplayItem> of(render::draw::DisplayCode code) const {
        std::vector<render::draw::DisplayItem> out;
        for (const auto& item : items)
            if (item.code == code) out.push_back(item);
        return out;
    }
    // DT items whose text equals the given text exactly, in recorded order.
    std::vector<render::draw::DisplayItem> texts(const QString& text) const {
        std::vector<render::draw::DisplayItem> out;
        for (const auto& item : of(render::draw::DisplayCode::DT))
            if (item.text == text) out.push_back(item);
        return out;
    }
    // Note head x of voice line 0, note k.
    double noteX(std::size_t k, std::size_t line = 0) const { return result.noteXPositions.at(line).at(k); }
};

// Defaults give a 9000-twip record, recordFirstBar −1 and no exp string, which leaves the record's
// exp unset.
struct EngraveOptions {
    EngraveSettings settings;
    double rightTwips = 9000;
    int metaOutputMode = 0;
    qint16 recordFirstBar = -1;
    BarNumberStyle barNumbers;
    std::optional<std::string> exp;
};

// Engraves a text in "rododudarodo" 16 at (0, 0) and reads its display list back.
inline Engraved engraveText(const std::u32string& text, const EngraveOptions& options = {}) {
    // One measurer serves all calls; it holds no state, so sharing it does not couple tests.
    static FixedMeasurer measurer;
    render::draw::NullDrawTarget target;
    render::draw::DrawingContext ctx;
    ctx.MetaOutputMode = options.metaOutputMode;
    ctx.RecordFirstBar = options.recordFirstBar;
    TxtTopicInput input;
    input.line.text = text;
    input.line.record.rightTwips = options.rightTwips;
    input.line.record.exp = options.exp;
    input.settings = options.settings;
    input.barNumbers = options.barNumbers;
    // Recording starts before txttopic, so everything it draws ends up in the list that
    // endRecording returns.
    ctx.beginRecording();
    Engraved out;
    out.result = txttopic(ctx, target, input, measurer);
    out.list = ctx.endRecording();
    // The list is separated by CR LF. Empty pieces are skipped, and every other line either
    // becomes an item or counts as unreadable.
    for (QStringView line : QStringView(out.list).split(u"\r\n", Qt::SkipEmptyParts)) {
        auto item = render::draw::parseDisplayLine(line);
        if (item) out.items.push_back(*item);
        else ++out.unreadableLines;
    }
    return out;
}

}  // namespace cantivo::engrave::testing
