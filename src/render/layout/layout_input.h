#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/code/notation_metrics.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout {

// Twips per pixel of the fixed 96 dpi reference.
inline constexpr double kTwipsPerPixel = 15;
// Layer of score lines and of lyric records.
inline constexpr int kScoreLayer = 1;
inline constexpr int kLyricLayer = 2;

// The fields of the score record that the layout reads.
struct ScoreRecordFields {
    double xTwips = 0;       // `x`, left edge
    double yTwips = 0;       // `y`, top edge
    double rightTwips = 0;   // `w`
    double bottomTwips = 0;  // `h`
    std::string fontName = "rododudarodo";  // `fn`
    double fontSize = 16;    // `fs`
    bool bold = false;       // `fb`
    bool italic = false;     // `fi`
    std::string bak;
    std::optional<std::string> exp;  // a null field reads as "0,"
    int layer = kScoreLayer;  // `t`
};

// Document settings the layout reads.
struct LayoutSettings {
    bool allBarEquallySplit = false;  // "AllBarEquallySpilt"
    bool wordAutoWidth = false;       // "WordAutoWidth"
    textcode::NoteWidthFactors noteWidth;
};

// A record that follows the score record on its page, in `y` order; lyric records among them
// widen the notes above them.
struct PageRecordView {
    int layer = 0;
    double yTwips = 0;
    std::u32string text;
    FontSpec font;
};

struct ScoreLineInput {
    std::u32string_view text;  // `datap`, voice lines separated by CR LF
    ScoreRecordFields record;
    LayoutSettings settings;
    std::span<const PageRecordView> following;
};

}  // namespace cantivo::layout
