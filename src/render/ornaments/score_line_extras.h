#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "render/engrave/line_extras.h"
#include "core/code/text_measurer.h"
#include "render/ornaments/grace_notes.h"
#include "render/ornaments/line_titles.h"
#include "render/ornaments/ornament_canvas.h"
#include "render/ornaments/system_brackets.h"
#include "render/ornaments/voltas.h"

namespace cantivo::ornaments {

// The fields of the score record the marks around its notes read.
struct OrnamentRecord {
    double xTwips = 0;       // `x`
    double yTwips = 0;       // `y`
    double rightTwips = 0;   // `w`: where a volta left open on a line ends
    std::string fontName = "rododudarodo";  // `fn`
    double fontSize = 16;    // `fs`
    bool bold = false;       // `fb`
    bool italic = false;     // `fi`
    std::string bak;
    std::optional<std::string> exp;  // a null field reads as "0,"
};

struct OrnamentOptions {
    bool autoBraces = true;  // "AutoBraces"
    std::string systemFont;  // the language's "SysFont"
};

// The voice lines' fonts as the score-line layout sets them: the record's font at `exp` item 4's
// size for the line, or at the whole part of `fs`.
std::vector<layout::FontSpec> voiceLineFonts(const OrnamentRecord& record, std::size_t lineCount);

// Grace groups, voltas, line titles and the system bracket of one score record, for the
// drawing pass. One object per record: the volta labels are counted over all its voice lines.
class ScoreLineExtras final : public engrave::LineExtras {
public:
    ScoreLineExtras(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target,
                    const layout::TextMeasurer& measurer, qint32 colour, OrnamentRecord record,
                    OrnamentOptions options);

    double graceGroup(double x, double y, const std::u32string& text, int side, double& topTwips) override;
    void voltaMark(char32_t mark, double x, double t, double H, double w1, double lineLeft) override;
    void voltaBarLine(double xPast) override;
    void voltaLineEnd(double t, double H) override;
    bool voltaHidesGlyphs() const override;
    void lineTitle(double x, double y, double height, int voice) override;
    void systemBracket(const std::vector<double>& lineTops, const std::vector<double>& lineHeights,
                       double bottomTwips) override;

    // The voice line being drawn and its font; lineTitle() sets them from the record, as it
    // comes first on every line.
    void beginLine(int voice, const layout::FontSpec& font);
    // An open volta at the end of a line ends at rightX.
    void voltaLineEnd(double t, double H, double rightX);

    const VoltaState& voltas() const { return voltas_; }

private:
    VoltaFonts voltaFonts() const { return {options_.systemFont, font_.sizePoints}; }

    OrnamentCanvas canvas_;
    OrnamentRecord record_;
    OrnamentOptions options_;
    std::vector<std::string> titles_;
    int bracketKind_ = kSquareBracket;
    VoltaState voltas_;
    layout::FontSpec font_;
};

}  // namespace cantivo::ornaments
