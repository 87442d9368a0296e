#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "render/layout/layout_input.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout {

// Raises minWidths[j] to the width of syllable j of a lyric text (j restarts after every
// CR LF), then fills the entries from the last syllable on that are still 0 with 1.5 times the
// width of "/". minWidths keeps its size; syllables beyond it are not recorded.
void measureSyllables(std::u32string_view lyric, const FontSpec& font, const TextMeasurer& measurer,
                      std::vector<double>& minWidths);

// What the lyric band of one voice line asks of the records below the score record.
struct LyricBandScan {
    std::vector<std::size_t>* redraw = nullptr;  // indices of lyric records whose drawing must go
    std::vector<double>* minWidths = nullptr;    // measured into when wordAutoWidth is on
    bool wordAutoWidth = false;
};

// Appends the band bottom to bandTops, then walks the following records until one of layer 1
// or one below the band bottom: every lyric record not above the band top is listed for redraw
// and, with wordAutoWidth, measured into the minimum widths. Returns the band bottom.
double JiSuanGeCiKuanDu(double bandTop, double bandBottom, std::span<const PageRecordView> following,
                        const TextMeasurer& measurer, std::vector<double>& bandTops, const LyricBandScan& scan);

}  // namespace cantivo::layout
