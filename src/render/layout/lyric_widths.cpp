/*
 * Measures lyric syllables so the notes above them can be widened, and lists the lyric records
 * under a voice line's band whose drawing must go. JiSuanGeCiKuanDu walks the page records within
 * one band and passes each lyric text to measureSyllables, which splits it into syllables and
 * raises the caller's minimum-width table entry by entry.
 */
#include "render/layout/lyric_widths.h"

#include <algorithm>

namespace cantivo::layout {
namespace {

constexpr double kSlashSyllableFactor = 1.5;
constexpr double kOpeningMarkShare = 0.3;

bool isOpeningMark(char32_t c) { return c == U'(' || c == U'\uFF08' || c == U'\u201C' || c == U'"'; }

bool isClosingMark(char32_t c) {
    constexpr std::u32string_view kClosing = U"\uFF0C\u3002\uFF01\uFF1F\uFF1B\u201D\uFF09\u3001\uFF1A,.!?;): \"";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// Single-byte in the code page the lyrics were typed in.
bool isSingleByte(char32_t c) { return c < 0x80; }

}  // namespace

void measureSyllables(std::u32string_view lyric, const FontSpec& font, const TextMeasurer& measurer,
                      std::vector<double>& minWidths) {
    const double slashWidth = measurer.widthTwips(U"/", font);
    std::size_t j = 0;
    // j advances even past the table's end, so extra syllables are dropped rather than written
    // into the last entry.
    auto raise = [&](double width) {
        if (j < minWidths.size()) minWidths[j] = std::max(minWidths[j], width);
        ++j;
    };

    std::size_t i = 0;
    while (i < lyric.size()) {
        const char32_t c = lyric[i];
        if (isLineBreak(c)) {
            j = 0;
            ++i;
            continue;
        }
        if (isOpeningMark(c)) {
            // An opening mark adds 0.3 of its width to the syllable before it instead of taking an
            // index; at a line start it adds nothing.
            if (j > 0 && j - 1 < minWidths.size()) {
                minWidths[j - 1] += kOpeningMarkShare * measurer.widthTwips(lyric.substr(i, 1), font);
            }
            ++i;
            continue;
        }
        if (c == U' ') {
            ++i;
            continue;
        }
        if (c == U'|') {
            // Text between two bars is one syllable; with no closing bar it runs to the end of the
            // text.
            std::size_t close = lyric.find(U'|', i + 1);
            if (close == std::u32string_view::npos) close = lyric.size();
            raise(measurer.widthTwips(lyric.substr(i + 1, close - i - 1), font));
            i = std::min(close + 1, lyric.size());
            continue;
        }
        if (c == U'/') {
            raise(kSlashSyllableFactor * slashWidth);
            ++i;
            continue;
        }
        // For "ab/c", the run "ab" stops at the slash and fills entry 0, the slash fills entry 1,
        // and "c" fills entry 2.
        if (isSingleByte(c)) {
            std::size_t end = i;
            while (end < lyric.size() && isSingleByte(lyric[end]) && lyric[end] != U' ' && lyric[end] != U'/' &&
                   lyric[end] != U'|' && !isLineBreak(lyric[end])) {
                ++end;
            }
            const std::u32string_view word = lyric.substr(i, end - i);
            // These two tokens take no syllable index.
            if (word != U"<H>" && word != U"<S>") raise(measurer.widthTwips(word, font));
            i = end;
            continue;
        }
        // A double-byte character; the closing marks after it join it without width.
        raise(measurer.widthTwips(lyric.substr(i, 1), font));
        ++i;
        while (i < lyric.size() && isClosingMark(lyric[i])) ++i;
    }
    // Only entries from the last line's final index that are still 0 are filled, so widths set by
    // other records stay.
    for (std::size_t k = j; k < minWidths.size(); ++k) {
        if (minWidths[k] == 0) minWidths[k] = kSlashSyllableFactor * slashWidth;
    }
}

double JiSuanGeCiKuanDu(double bandTop, double bandBottom, std::span<const PageRecordView> following,
                        const TextMeasurer& measurer, std::vector<double>& bandTops, const LyricBandScan& scan) {
    bandTops.push_back(bandBottom);
    for (std::size_t k = 0; k < following.size(); ++k) {
        const PageRecordView& record = following[k];
        // Records come in y order, so a score line or a record below the band ends the walk.
        if (record.layer == kScoreLayer || record.yTwips > bandBottom) break;
        if (record.layer != kLyricLayer || record.yTwips < bandTop) continue;
        if (scan.redraw && std::find(scan.redraw->begin(), scan.redraw->end(), k) == scan.redraw->end()) {
            scan.redraw->push_back(k);
        }
        if (scan.wordAutoWidth && scan.minWidths) measureSyllables(record.text, record.font, measurer, *scan.minWidths);
    }
    return bandBottom;
}

}  // namespace cantivo::layout
