#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code/text_measurer.h"
#include "render/ornaments/ornament_canvas.h"

namespace cantivo::ornaments {

// One volta label of `exp` item 3: text "<|>" italic flag "<|>" style.
struct VoltaLabel {
    enum class Style { UnderLeftEnd, InTopLineGap, SignInTopLine };
    std::u32string text;  // decoded: "<&dh>" is ",", "<&fh>" is ";"
    bool italic = false;
    Style style = Style::UnderLeftEnd;

    static VoltaLabel parse(std::string_view item);
};

// The labels of a record, in the order of its "r" marks (the item padded with twelve labels).
std::vector<VoltaLabel> parseVoltaLabels(std::string_view expItem3);

// Kinds of bracket `fangfuxian` draws.
enum class VoltaKind {
    Complete = 1,  // both hooks, with label
    OpenRight = 2, // no right hook, with label: it goes on in the next line
    Closing = 3,   // top line and right hook, no label
    SignOnly = 4,  // both hooks with the sign "K" in the middle (section brackets of symbols)
};

// Fonts of the labels: the language's "SysFont" and the display's current font size.
struct VoltaFonts {
    std::string systemFont;
    double currentFontSize = 16;
};

inline constexpr char kVoltaSignFamily[] = "ZUVO2";

// Draws one bracket from x to r in the band of height h below y.
void fangfuxian(OrnamentCanvas& canvas, const VoltaFonts& fonts, double x, double y, double r, double h,
                VoltaKind kind, const VoltaLabel& label);

// The volta marks "r", "t", "y" of one record, kept across its voice lines.
class VoltaState {
public:
    VoltaState() = default;
    explicit VoltaState(std::vector<VoltaLabel> labels) : labels_(std::move(labels)) {}

    // "r", "t" or "y" at x, on the line whose top is t; H and w1 the height and width of "1".
    void mark(OrnamentCanvas& canvas, const VoltaFonts& fonts, char32_t mark, double x, double t, double H,
              double w1, double lineLeft);
    // A bar line was drawn; xPast is just past it.
    void barLine(double xPast);
    // End of a voice line whose right edge is lineRight: an open labelled volta is drawn open
    // at its right end, up to its end mark or else to lineRight.
    void lineEnd(OrnamentCanvas& canvas, const VoltaFonts& fonts, double t, double H, double lineRight);
    // "`" and "~" are not drawn while the current label has a text.
    bool hidesGlyphs() const { return !current().text.empty(); }

    std::optional<double> start() const { return start_; }
    std::optional<double> endMark() const { return endMark_; }
    bool labelledOpen() const { return labelledOpen_; }

private:
    const VoltaLabel& current() const;

    std::vector<VoltaLabel> labels_;
    std::optional<double> start_;
    std::optional<double> endMark_;
    bool labelledOpen_ = false;
    int labelIndex_ = -1;  // before the first label
};

}  // namespace cantivo::ornaments
