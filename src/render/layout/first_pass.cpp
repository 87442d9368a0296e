/*
 * Lays out one score record's text in a first pass. Each CR LF-ended voice line is walked
 * character by character, and its text is gathered into slots on a shared grid that advances ten
 * positions per 32nd of duration. Builder holds the current voice line's state, which
 * configureLine resets; completeSlot closes each note, chord or repeat, and endLine stores the
 * rest and adds a tail. Width columns keep, at each position, the largest value any voice line
 * asks for, so voices align. A LayoutStop thrown anywhere marks the result failed and keeps what
 * was built.
 */
#include "render/layout/first_pass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/code/char_classes.h"
#include "core/code/duration_tables.h"
#include "core/code/rounding.h"
#include "core/code/tuplet_number.h"
#include "render/layout/lyric_widths.h"

namespace cantivo::layout {

using textcode::roundHalfEven;
using textcode::wholePart;

// Grows all five columns together to at least positions entries, filled with zero. It never
// shrinks them, so positions already holding maxima keep them.
void GridColumns::ensure(std::size_t positions) {
    if (unitWidth.size() >= positions) return;
    unitWidth.resize(positions, 0);
    preBarWidth.resize(positions, 0);
    barWidth.resize(positions, 0);
    noteUnit.resize(positions, 0);
    leadIn.resize(positions, 0);
}

namespace {

namespace ch = textcode::ch;

constexpr double kQuarter32 = 8;
constexpr double kWhole32 = 32;
// The tail added after each voice line is as many grid units as kGridUnitsPerQuarter.
constexpr int kLineTailUnits = kGridUnitsPerQuarter;
// Columns are kept up to the last slot, a note of up to eight whole notes after it and the tail.
constexpr std::size_t kGridCapacity = kMaxGridPosition + 10 * 32 * 8 + kLineTailUnits + 2;
// Positions never run further, however long the notes.
constexpr long kMaxAdvance = static_cast<long>(kGridCapacity) - kLineTailUnits - 2;
// Grace notes are measured in a font two thirds of the line's size: a 12-point line measures them
// at 8 points.
constexpr double kGraceSizeFactor = 2.0 / 3.0;
// The first lyric band starts this share of the digit height below the record's top.
constexpr double kBandTopShare = 0.3;
// Each dot adds this share of the spacing its added duration would get on its own.
constexpr double kDotSpacingShare = 0.7;
// Until a bar has been measured, a bar repeat is eight widths of ch::kNu wide.
constexpr int kBarRepeatDefaultWidthInNu = 8;
// Absorbs rounding noise in ten times a scaled duration (16.000000000000004 is 16).
constexpr double kGridEpsilon = 1e-9;

// Splits at every separator and keeps empty items: "a,,b" gives "a", "", "b", and an empty text
// gives one empty item. A text with n separators therefore always gives n + 1 items.
std::vector<std::string> splitPadded(std::string_view text, char sep) {
    std::vector<std::string> items;
    std::string current;
    for (char c : text) {
        if (c == sep) {
            items.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    items.push_back(std::move(current));
    return items;
}

// Accepts only text that is wholly a number once blanks are trimmed: " 12 " gives 12, while "",
// "1x" or an infinite value give nothing, so callers fall back to their defaults.
std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Item k of a "|"-separated list, as a number.
std::optional<double> voiceEntry(const std::vector<std::string>& entries, std::size_t line) {
    // An index beyond the list, or an entry that is not a number, gives nothing.
    return line < entries.size() ? parseNumber(entries[line]) : std::nullopt;
}

// A prefix character counts only when its decoded entry carries an underline letter.
bool isUnderlinePrefix(char32_t c) {
    const auto info = textcode::decodePrefix(c);
    return info && info->underlineLetter != 0;
}


// Dropped anywhere in the first pass.
bool isDroppedLetter(char32_t c) {
    // The main walk skips these letters without putting them into any slot.
    return c == U'Y' || c == U'C' || c == U'E' || c == U'u' || c == U'B' || c == U'N' || c == U'M' ||
           c == ch::kAlpha || c == U'U';
}

bool isDroppedInSlot(char32_t c) { return textcode::hasClass(c, textcode::kDroppedInSlot); }
bool isDroppedInChord(char32_t c) { return textcode::hasClass(c, textcode::kDroppedInChord); }

// After a token, the slot extends up to the last of these characters; the characters before that
// one are taken in with it.
bool isSlotAbsorbing(char32_t c) {
    return c == U' ' || c == U';' || c == U'D' || c == U'F' || c == U'p' || c == U'#' || c == U'O';
}

// Marks left out of a grace group's width when the group holds a time token.
bool isGraceMarkBetween(char32_t c) { return c == U'A' || c == U'S' || c == ch::kTau || c == ch::kPi; }

// The normalised prefix: underline letter, then octave mark.
std::u32string normalisedPrefix(char32_t c) {
    // JSXGDYFenJie appends to out with kAppendUnderline; the beat it reports is not used here.
    std::u32string out;
    int beat = 0;
    textcode::JSXGDYFenJie(c, out, beat, textcode::kAppendUnderline);
    return out;
}

// A run-time error of the layout: the record is not laid out any further.
struct LayoutStop {};

// Fields from line_ to barHasTime_ belong to the current voice line and are reset by
// configureLine. S_, repeatDuration_ and repeatWidth_ run across lines, so a bar repeat on one
// line can repeat a bar finished on an earlier one.
class Builder {
public:
    Builder(const ScoreLineInput& input, const TextMeasurer& measurer) : in_(input), measurer_(measurer) {}

    FirstPass run();

private:
    void runLines();
    enum class Previous { LineStart, BarLine, Other };
    enum class TokenKind { Note, Chord, Repeat };

    // The open tuplet. endChar closes it, count is the number TupletNumbers reads for it, and
    // start is the grid position where it opened. closePending is set when its end character is
    // seen; the next slot to begin after that closes it.
    struct Tuplet {
        char32_t endChar = 0;  // 0: none open
        int count = 1;
        std::optional<long long> explicitNormal;
        long start = 0;
        bool closePending = false;
    };

    // Setup and per-line configuration.
    void configureLine(std::size_t line);
    double width(char32_t c) { return cachedWidth(c, widths_, font_); }
    double graceWidth(char32_t c) { return cachedWidth(c, graceWidths_, graceFont_); }
    double cachedWidth(char32_t c, std::unordered_map<char32_t, double>& cache, const FontSpec& font);
    void measureBand(double top, double bottom);

    // The walk.
    bool atLineBreak(std::size_t i) const { return i + 1 < text_.size() && text_[i] == U'\r' && text_[i + 1] == U'\n'; }
    std::size_t graceGroupEnd(std::size_t open, char32_t close) const;
    double graceGroupWidth(std::size_t open, std::size_t end, char32_t close);
    void appendGroup(std::size_t open, std::size_t end);
    std::size_t chordEnd(std::size_t open) const;
    std::size_t handleChord(std::size_t open);
    void openTuplet(std::size_t at, char32_t opener, long start);
    // Completes the slot of the token at tokenIndex; returns the index after what it took in.
    std::size_t completeSlot(std::size_t tokenIndex, TokenKind kind, std::size_t tokenOffsetInP);
    void store(long g, std::u32string_view text, int noteHeads, std::vector<ChordGaps> chords);
    void spreadOver(long from, double units, double widthTwips);
    void endLine(bool lastLine);
    void measureFinishedBar();

    const ScoreLineInput& in_;
    const TextMeasurer& measurer_;
    FirstPass out_;
    std::u32string text_;  // the record's text with a final CR LF
    std::u32string scan_;  // the same, safe for the text-code readers' line-end test
    std::optional<textcode::TupletNumbers> tuplets_;  // over scan_

    std::vector<std::string> sizes_, extras_;
    bool measureLyrics_ = false;
    double nextBandTop_ = 0;
    std::vector<double> lyricMinWidths_;

    // Current voice line.
    std::size_t line_ = 0;
    FontSpec font_, graceFont_;
    std::unordered_map<char32_t, double> widths_, graceWidths_;
    double noteUnit_ = 0;
    long g_ = 0;            // grid position
    std::u32string P_, N_;  // pending slot text, pending prefix
    double W_ = 0;          // pending width in front of and beside the note head, twips
    double d_ = kQuarter32;  // duration of the coming token in 32nds
    Previous previous_ = Previous::LineStart;
    bool timeSinceBar_ = false;
    int lineBars_ = 0;
    int tokenIndex_ = 0;
    Tuplet tuplet_;
    std::vector<ChordGaps> pendingChords_;
    double barDuration_ = 0, barSlotWidth_ = 0;  // of the bar being filled
    bool barHasTime_ = false;

    // Record-wide.
    double S_ = 0;  // spacing width of the latest time token
    double repeatDuration_ = kWhole32, repeatWidth_ = 0;  // of a following bar repeat
};

// Slot markers have no width and are not cached. Any other character is measured once per font and
// kept, which is why configureLine empties both caches whenever the line's font may change.
double Builder::cachedWidth(char32_t c, std::unordered_map<char32_t, double>& cache, const FontSpec& font) {
    if (isSlotMarker(c)) return 0;
    auto it = cache.find(c);
    if (it != cache.end()) return it->second;
    const char32_t one[1] = {c};
    const double w = measurer_.widthTwips(std::u32string_view(one, 1), font);
    cache.emplace(c, w);
    return w;
}

// The line's size comes from its "|" entry in item 4 of exp, else from the record's size without
// its fraction; its extra space comes from item 5, else 0. Every per-line field is then reset, so
// each line starts at grid position 0 with a quarter as the coming duration.
void Builder::configureLine(std::size_t line) {
    line_ = line;
    VoiceLineLayout layout;
    layout.font.family = in_.record.fontName;
    layout.font.bold = in_.record.bold;
    layout.font.italic = in_.record.italic;
    layout.font.sizePoints = voiceEntry(sizes_, line).value_or(wholePart(in_.record.fontSize));
    layout.extraSpacePx = voiceEntry(extras_, line).value_or(0);
    // A size the metric tables do not hold ends the layout.
    const auto index = textcode::NotationMetrics::fontSizeIndex(layout.font.sizePoints);
    if (!index) throw LayoutStop{};
    // A size index without a note width gives one pixel; either way the unit ends up in twips.
    layout.noteUnitTwips = textcode::notationMetrics().NoteWidthUnits(*index).value_or(1) * kTwipsPerPixel;
    layout.digitWidthTwips = measurer_.widthTwips(U"1", layout.font);
    layout.digitHeightTwips = measurer_.heightTwips(U"1", layout.font);

    font_ = layout.font;
    graceFont_ = layout.font;
    graceFont_.sizePoints = layout.font.sizePoints * kGraceSizeFactor;
    widths_.clear();
    graceWidths_.clear();
    noteUnit_ = layout.noteUnitTwips;
    out_.lines.push_back(std::move(layout));

    g_ = 0;
    P_.clear();
    N_.clear();
    W_ = 0;
    d_ = kQuarter32;
    previous_ = Previous::LineStart;
    timeSinceBar_ = false;
    lineBars_ = 0;
    tokenIndex_ = 0;
    tuplet_ = Tuplet{};
    pendingChords_.clear();
    barDuration_ = 0;
    barSlotWidth_ = 0;
    barHasTime_ = false;
}

// Clears the lyric minimum widths before each band, so a line sees only its own band's widths.
// JiSuanGeCiKuanDu fills them, adds records to redraw and returns the next band's top.
void Builder::measureBand(double top, double bottom) {
    std::fill(lyricMinWidths_.begin(), lyricMinWidths_.end(), 0.0);
    LyricBandScan scan;
    scan.redraw = &out_.lyricRecordsToRedraw;
    scan.minWidths = &lyricMinWidths_;
    scan.wordAutoWidth = in_.settings.wordAutoWidth;
    nextBandTop_ = JiSuanGeCiKuanDu(top, bottom, in_.following, measurer_, out_.lyricBandTops, scan);
}

// A LayoutStop keeps everything laid out before it and sets failed; any other exception passes
// through.
FirstPass Builder::run() {
    try {
        runLines();
    } catch (const LayoutStop&) {
        out_.failed = true;
    }
    return std::move(out_);
}

void Builder::runLines() {
    // The appended CR LF makes every voice line, the last too, end in a line break. endLine relies
    // on it, and the grace and chord scans use it as their limit.
    text_.assign(in_.text);
    text_ += U"\r\n";
    scan_ = text_;
    for (char32_t& c : scan_) {
        if (c == ch::kLineEnd) c = U'\uFFFD';  // a typed line-end marker is only a character
    }
    tuplets_.emplace(scan_);

    // Padding with eight commas makes items 0 to 5 exist. With no exp, "0," gives item 0 as "0"
    // and empty size and extra lists, so every line takes the record's size.
    const std::string exp = in_.record.exp.value_or("0,") + ",,,,,,,,";
    const std::vector<std::string> items = splitPadded(exp, ',');
    out_.equalBars = in_.settings.allBarEquallySplit || items[0] == "1";
    sizes_ = splitPadded(items[4], '|');
    extras_ = splitPadded(items[5], '|');

    const bool severalLines = in_.text.find(U"\r\n") != std::u32string_view::npos;
    // A record of several voice lines gets room for the bracket unless its bak starts with "JL".
    out_.leftTwips = in_.record.xTwips + (severalLines && !in_.record.bak.starts_with("JL") ? kBracketRoomTwips : 0);
    out_.rightTwips = in_.record.rightTwips;
    out_.grid.ensure(kGridUnitsPerQuarter + 1);

    configureLine(0);
    const VoiceLineLayout& first = out_.lines.front();
    // Measured in the first line's font, before any bar gives a repeat its own width.
    repeatWidth_ = kBarRepeatDefaultWidthInNu * width(ch::kNu);
    lyricMinWidths_.assign(kLyricWidthSlots, 0.0);
    measureLyrics_ = in_.record.layer == kScoreLayer;
    if (measureLyrics_) {
        // The first band starts 0.3 digit heights below the record's top and ends one digit height
        // plus the extra pixels below that.
        const double bandTop = in_.record.yTwips + kBandTopShare * first.digitHeightTwips;
        out_.lyricBandTops.push_back(bandTop);
        measureBand(in_.record.yTwips, bandTop + first.digitHeightTwips + first.extraSpacePx * kTwipsPerPixel);
    }

    std::size_t i = 0;
    while (i < text_.size()) {
        if (atLineBreak(i)) {
            // more is false only at the appended final break, which ends the last line.
            const bool more = i + 2 < text_.size();
            endLine(!more);
            // The tables hold no further voice line.
            if (more && out_.lines.size() == kMaxVoiceLines) throw LayoutStop{};
            i += 2;
            if (more) configureLine(out_.lines.size());
            continue;
        }
        const char32_t c = text_[i];
        if (c == U' ') {
            P_ += c;
            W_ += width(c);
            ++i;
        } else if (c == U'T' || c == ch::kTheta) {
            // A tuplet opener opens at the current grid position.
            openTuplet(i, c, g_);
            ++i;
        } else if (c == U'\\' || c == U'P' || c == U'e') {
            P_ += c;
            ++i;
        } else if (c == U'i') {
            // A number after "i" sets the open tuplet's normal count. With no tuplet open, it is
            // read and skipped. The digits it spans are consumed either way.
            const auto number = textcode::readDigitCodes(scan_, i + 1);
            if (number) {
                if (tuplet_.endChar != 0) tuplet_.explicitNormal = number->value;
                i += number->length;
            }
            ++i;
        } else if (isDroppedLetter(c)) {
            ++i;
        } else if (c == U'!' || c == U'#') {
            // A "!" group closes with "@" and a "#" group with "$". Their width, in the grace
            // font, is added to the lead in front of the next note head.
            const char32_t close = c == U'!' ? U'@' : U'$';
            const std::size_t end = graceGroupEnd(i, close);
            W_ += graceGroupWidth(i, end, close);
            appendGroup(i, end);
            i = end;
        } else if (textcode::isBarLine(c)) {
            // The width gathered before a bar line and the bar glyph's width are each kept as the
            // largest any voice line puts at this position.
            out_.grid.ensure(static_cast<std::size_t>(g_) + 1);
            auto& preBar = out_.grid.preBarWidth[static_cast<std::size_t>(g_)];
            preBar = std::max(preBar, W_);
            const double glyph = width(c);
            W_ += glyph;
            auto& bar = out_.grid.barWidth[static_cast<std::size_t>(g_)];
            bar = std::max(bar, glyph);
            P_ += c;
            // Only a bar line after a note or other mark closes a bar. One straight after the line
            // start or after another bar line adds no bar.
            if (previous_ == Previous::Other) {
                P_ += marker::kBarGroup;
                ++lineBars_;
                measureFinishedBar();
            }
            P_ += marker::kAlign;
            previous_ = Previous::BarLine;
            timeSinceBar_ = false;
            ++i;
        } else if (isUnderlinePrefix(c)) {
            // An underline prefix sets the coming token's duration and waits in N_ until a time
            // token writes it out; a later prefix replaces it.
            N_ = normalisedPrefix(c);
            d_ = textcode::decodePrefix(c)->len32;
            previous_ = Previous::Other;
            ++i;
        } else if (c == U'q') {
            i = handleChord(i);
        } else if (c == ch::kBarRepeat || c == ch::kNu) {
            // The repeat's text starts at offset in P_. What was gathered before it stays at the
            // current position, while the repeat itself is stored mid-span.
            const std::size_t offset = P_.size();
            P_ += c;
            // A bar repeat lasts as long as the last finished bar, and ch::kNu lasts a whole note
            // of 32 32nds.
            d_ = c == ch::kBarRepeat ? repeatDuration_ : kWhole32;
            previous_ = Previous::Other;
            timeSinceBar_ = true;
            i = completeSlot(i, TokenKind::Repeat, offset);
        } else if (tuplet_.endChar != 0 && c == tuplet_.endChar) {
            // An end character met between tokens makes the next token's slot close the tuplet.
            P_ += c;
            tuplet_.closePending = true;
            previous_ = Previous::Other;
            ++i;
        } else if (textcode::isTimeToken(c)) {
            // The waiting prefix goes in front of the note; ch::kSigma is written as "l".
            P_ += N_;
            N_.clear();
            P_ += c == ch::kSigma ? U'l' : c;
            // The note's spacing before dots and tuplet ratio: the note-width setting's value for
            // d_, times the line's note unit.
            S_ = textcode::Beat2NoteWidth(d_, in_.settings.noteWidth) * noteUnit_;
            previous_ = Previous::Other;
            timeSinceBar_ = true;
            i = completeSlot(i, TokenKind::Note, 0);
        } else {
            P_ += c;
            // L, |, < and > always widen the lead. Any other character widens it only until the
            // bar's first time token, and adds no width after that.
            if (c == U'L' || c == U'|' || c == U'<' || c == U'>' || !timeSinceBar_) W_ += width(c);
            previous_ = Previous::Other;
            ++i;
        }
    }

    // The reference line is the one with the most bars; the strict comparison keeps the earliest
    // line on a tie.
    for (std::size_t k = 0; k < out_.lines.size(); ++k) {
        if (out_.lines[k].barCount > out_.barCount) {
            out_.barCount = out_.lines[k].barCount;
            out_.referenceLine = static_cast<int>(k);
        }
    }
    // The columns reach the furthest end of any line, so every position up to endPosition can be
    // read.
    out_.grid.ensure(static_cast<std::size_t>(out_.endPosition) + 1);
}

// Writes the opener, its count and "Y" into the slot text ("T3Y" for a count of 3) and replaces
// any tuplet still open. "T" closes with "V", and ch::kTheta with "R".
void Builder::openTuplet(std::size_t at, char32_t opener, long start) {
    const char32_t endChar = opener == U'T' ? U'V' : U'R';
    const int n = tuplets_->at(at, endChar);
    P_ += opener;
    for (char digit : std::to_string(n)) P_ += static_cast<char32_t>(digit);
    P_ += U'Y';
    tuplet_ = Tuplet{endChar, n, std::nullopt, start, false};
}

std::size_t Builder::graceGroupEnd(std::size_t open, char32_t close) const {
    // An unclosed group takes the rest of the record, up to its last line break.
    const std::size_t limit = text_.size() - 2;
    // Returns the index after the close character: "!ab@" opened at 0 gives 4. Inner line breaks
    // are crossed, but the search never enters the appended final CR LF.
    std::size_t i = open + 1;
    while (i < limit && text_[i] != close) ++i;
    return i < limit ? i + 1 : limit;
}

// Line breaks are skipped, and a "!" group's own closing "@" is not measured.
double Builder::graceGroupWidth(std::size_t open, std::size_t end, char32_t close) {
    bool holdsTime = false;
    for (std::size_t k = open + 1; k < end; ++k) holdsTime = holdsTime || textcode::isTimeToken(text_[k]);
    double w = 0;
    for (std::size_t k = open; k < end; ++k) {
        const char32_t c = text_[k];
        if (c == U'\r' || c == U'\n') continue;
        if (holdsTime && isGraceMarkBetween(c)) continue;
        if (close == U'@' && c == U'@' && k + 1 == end) continue;
        w += graceWidth(c);
    }
    return w;
}

void Builder::appendGroup(std::size_t open, std::size_t end) {
    for (std::size_t k = open; k < end; ++k) {
        // Line breaks are left out, so a group that spans lines stays in the current line's slot
        // text.
        if (text_[k] != U'\r' && text_[k] != U'\n') P_ += text_[k];
    }
}

std::size_t Builder::chordEnd(std::size_t open) const {
    const std::size_t limit = text_.size() - 2;
    std::size_t i = open + 1;
    while (i < limit && text_[i] != U'w') ++i;
    // The index stops at the appended final CR LF when no "w" follows.
    return i;  // the "w", or the last line break when there is none
}

std::size_t Builder::handleChord(std::size_t open) {
    const std::size_t close = chordEnd(open);
    // A prefix before the chord gives it no length, so it draws no underline either; its
    // octave mark still goes to the first chord note.
    for (char32_t c : N_)
        if (!isUnderlinePrefix(c)) P_ += c;
    N_.clear();
    // The chord lasts a quarter unless an underline prefix comes inside it before its first time
    // token; the first such prefix sets the beat and is written out.
    int beat = static_cast<int>(kQuarter32);
    for (std::size_t k = open + 1; k < close; ++k) {
        if (textcode::isTimeToken(text_[k])) break;
        if (isUnderlinePrefix(text_[k])) {
            textcode::JSXGDYFenJie(text_[k], P_, beat, textcode::kAppendUnderline);
            break;
        }
    }
    d_ = beat;
    P_ += U'q';
    P_ += U'Y';
    P_ += marker::kChordGaps;
    ChordGaps gaps{};
    int notes = 0;
    auto raiseGap = [&](int noteNumber, int shift) {
        // Gaps are kept per note, counted from 1. Each holds the largest shift seen, capped at
        // kMaxChordNotes. Note numbers outside 1 to kMaxChordNotes are ignored, such as dots below
        // before the first note, which point at note 0.
        if (noteNumber < 1 || noteNumber > kMaxChordNotes) return;
        auto& gap = gaps[static_cast<std::size_t>(noteNumber - 1)];
        gap = static_cast<std::uint8_t>(std::max<int>(gap, std::min(std::abs(shift), kMaxChordNotes)));
    };
    for (std::size_t k = open + 1; k < close; ++k) {
        const char32_t c = text_[k];
        if (c == U'\r' || c == U'\n' || isDroppedInChord(c)) continue;
        if (textcode::isPrefix(c)) {
            int ignored = 0;
            const int s = textcode::JSXGDYFenJie(c, P_, ignored, textcode::kAppendUnderline);
            if (s > 0) raiseGap(notes, s);        // dots below: the gap above the previous note
            else if (s < 0) raiseGap(notes + 1, s);  // dots above: the gap above this note
            continue;
        }
        // A tuplet end inside the chord makes the chord's own slot close the tuplet.
        if (tuplet_.endChar != 0 && c == tuplet_.endChar) tuplet_.closePending = true;
        // The gap table holds twenty notes; a larger chord ends the layout.
        if (textcode::isTimeToken(c) && ++notes > kMaxChordNotes) throw LayoutStop{};
        P_ += c;
    }
    // A closing "w" is kept in the text only when the chord had one.
    if (close < text_.size() - 2) P_ += U'w';
    pendingChords_.push_back(gaps);
    S_ = textcode::Beat2NoteWidth(d_, in_.settings.noteWidth) * noteUnit_;
    previous_ = Previous::Other;
    timeSinceBar_ = true;
    // The slot scan starts from the "w", so marks after it join the chord's slot.
    const std::size_t next = completeSlot(close, TokenKind::Chord, 0);
    // Without a "w" the chord ends at the last line break, which still ends the line.
    return close < text_.size() - 2 ? next : close;
}

void Builder::measureFinishedBar() {
    // Remembers the finished bar for a following bar repeat. A bar with time tokens passes on its
    // summed duration and slot width. A bar without any passes on a duration of 1 and leaves the
    // previous width.
    if (barHasTime_) {
        repeatDuration_ = barDuration_;
        repeatWidth_ = barSlotWidth_;
    } else {
        repeatDuration_ = 1;
    }
    barDuration_ = 0;
    barSlotWidth_ = 0;
    barHasTime_ = false;
}

void Builder::store(long g, std::u32string_view text, int noteHeads, std::vector<ChordGaps> chords) {
    // An empty contribution leaves the slot list untouched. Otherwise text, note heads and chord
    // gaps add to what the position already holds, so several stores at one position combine.
    if (text.empty() && noteHeads == 0 && chords.empty()) return;
    Slot& slot = out_.lines[line_].slotList.at(g);
    slot.text += text;
    slot.noteHeads += noteHeads;
    for (auto& gaps : chords) slot.chords.push_back(gaps);
}

void Builder::spreadOver(long from, double units, double widthTwips) {
    // Gives each of the roundHalfEven(units) positions from `from` a share of widthTwips, keeping
    // any larger share already there. 80 units of 1600 twips give each position 20. Positions past
    // kGridCapacity are dropped.
    const long count = static_cast<long>(roundHalfEven(units));
    if (count <= 0) return;
    const long last = std::min<long>(from + count, static_cast<long>(kGridCapacity));
    if (last <= from) return;
    out_.grid.ensure(static_cast<std::size_t>(last));
    const double share = widthTwips / units;
    for (long u = from; u < last; ++u) {
        auto& unit = out_.grid.unitWidth[static_cast<std::size_t>(u)];
        unit = std::max(unit, share);
    }
}

std::size_t Builder::completeSlot(std::size_t tokenIndex, TokenKind kind, std::size_t tokenOffsetInP) {
    // A token starting past the last slot position ends the layout.
    if (g_ > kMaxGridPosition) throw LayoutStop{};
    const auto gi = static_cast<std::size_t>(g_);
    out_.grid.ensure(gi + 1);
    // Each position's note unit and rounded lead-in are the largest of all voice lines that put a
    // token there.
    out_.grid.noteUnit[gi] = std::max(out_.grid.noteUnit[gi], noteUnit_);
    out_.grid.leadIn[gi] = std::max(out_.grid.leadIn[gi], roundHalfEven(W_));

    // The tuplet this token belongs to closes after it; an end character taken into its slot
    // closes the tuplet after the next one.
    const bool closesTuplet = tuplet_.endChar != 0 && tuplet_.closePending;
    const Tuplet tuplet = tuplet_;
    std::optional<long> tupletOpenedAfter;
    char32_t tupletOpener = 0;

    // Dots, blanks and marks after the token belong to its slot.
    std::size_t stop = tokenIndex + 1;
    std::size_t lastTaken = tokenIndex;
    // The scan runs to the next time token, bar line or line break, but lastTaken stops at the
    // last absorbing character. After a note, ";;x2" takes both dots and leaves x to the main
    // walk.
    while (stop < text_.size() && !atLineBreak(stop)) {
        const char32_t c = text_[stop];
        // A "#" grace group is taken whole and counts as absorbed.
        if (c == U'#') {
            stop = graceGroupEnd(stop, U'$');
            lastTaken = stop - 1;
            continue;
        }
        if (textcode::isTimeToken(c) || textcode::isBarLine(c)) break;
        if (isSlotAbsorbing(c)) lastTaken = stop;
        ++stop;
    }
    double lastAddition = d_;
    for (std::size_t k = tokenIndex + 1; k <= lastTaken && k < text_.size(); ++k) {
        const char32_t c = text_[k];
        if (isDroppedInSlot(c)) continue;
        if (c == U';') {
            // Each dot adds half the previous addition, rounded half to even. A quarter of 8
            // becomes 12, then 14, then 15, and a fourth dot adds roundHalfEven(0.5) = 0, so it is
            // left out of the text.
            const double addition = roundHalfEven(lastAddition / 2);
            if (addition == 0) continue;
            d_ += addition;
            S_ += kDotSpacingShare * textcode::Beat2NoteWidth(addition, in_.settings.noteWidth) * noteUnit_;
            lastAddition = addition;
            P_ += c;
            W_ += width(c);
            continue;
        }
        if (c == U'#') {
            const std::size_t end = graceGroupEnd(k, U'$');
            W_ += graceGroupWidth(k, end, U'$');
            appendGroup(k, end);
            // k lands on the group's last character, so the loop goes on after it.
            k = end - 1;
            continue;
        }
        // An end character absorbed here closes the tuplet only after the next slot, because
        // closesTuplet was read before the scan.
        if (tuplet_.endChar != 0 && c == tuplet_.endChar) tuplet_.closePending = true;
        // An opener in the absorbed run stays out of this slot and opens once this token has moved
        // the grid on.
        if (c == U'T' || c == ch::kTheta) {
            tupletOpener = c;
            tupletOpenedAfter = static_cast<long>(k);
            continue;
        }
        P_ += c;
        W_ += width(c);
    }

    // Tuplet ratio, after the dots.
    const textcode::TupletRatio ratio =
        tuplet.endChar != 0 ? textcode::tupletRatio(tuplet.count, tuplet.explicitNormal) : textcode::TupletRatio{};
    // The ratio of the tuplet that was open when the token began scales the duration and spacing
    // that the dots already extended.
    if (ratio.active()) {
        d_ *= ratio.factor;
        S_ *= ratio.factor;
    }
    // Spacing never falls below one note unit.
    S_ = std::max(S_, noteUnit_);
    const double tenD = 10 * d_;

    double slotWidth = W_ + S_;
    // Every slot text holds an align marker. When no bar line wrote one, it goes first, and the
    // repeat's split offset moves with it.
    if (P_.find(marker::kAlign) == std::u32string::npos) {
        P_.insert(P_.begin(), marker::kAlign);
        ++tokenOffsetInP;
    }
    std::vector<ChordGaps> chords;
    chords.swap(pendingChords_);
    if (kind == TokenKind::Repeat) {
        // Bar repeats and multi-bar rests sit in the middle of their span.
        store(g_, std::u32string_view(P_).substr(0, tokenOffsetInP), 0, std::move(chords));
        // A whole-note duration of 32 gives tenD 320, so the repeat is stored 160 positions on.
        const long middle = g_ + static_cast<long>(roundHalfEven(tenD / 2));
        if (middle > kMaxGridPosition) throw LayoutStop{};
        store(middle, std::u32string_view(P_).substr(tokenOffsetInP), 0, {});
        // The repeat is given the width of the repeated bar instead of a digit's width.
        slotWidth = slotWidth - width(U'1') + repeatWidth_;
    } else {
        store(g_, P_, 1, std::move(chords));
    }

    // With automatic word width, a lyric wider than the spacing widens the slot by the difference.
    // tokenIndex_ counts the time tokens of this line.
    if (measureLyrics_ && in_.settings.wordAutoWidth && static_cast<std::size_t>(tokenIndex_) < lyricMinWidths_.size()) {
        const double lyric = lyricMinWidths_[static_cast<std::size_t>(tokenIndex_)];
        if (lyric > S_) slotWidth += lyric - S_;
    }
    // The lead-in already given to the position is taken off, but the slot keeps at least one note
    // unit.
    slotWidth -= out_.grid.leadIn[gi];
    slotWidth = std::max(slotWidth, noteUnit_);
    spreadOver(g_, tenD, slotWidth);

    // Advances by the whole part of tenD, capped so positions stay inside the columns: a quarter
    // of 8 advances 80, a dotted quarter of 12 advances 120.
    g_ = std::min(g_ + static_cast<long>(wholePart(tenD + kGridEpsilon)), kMaxAdvance);
    if (closesTuplet) {
        if (ratio.active()) {
            // Round up from the tuplet's own start, so that voices stay aligned.
            const long step = 10L * ratio.normal;
            const long into = g_ - tuplet.start;
            // With a step of 20 and a start of 0, a position of 53 rounds up to 60.
            g_ = tuplet.start + (into + step - 1) / step * step;
        }
        tuplet_ = Tuplet{};
    }
    P_.clear();
    // A tuplet opener taken into this slot opens for the tokens after it.
    if (tupletOpenedAfter) openTuplet(static_cast<std::size_t>(*tupletOpenedAfter), tupletOpener, g_);

    // The bar's duration sums rounded token durations, which measureFinishedBar hands on to a
    // following bar repeat.
    barDuration_ += roundHalfEven(d_);
    barSlotWidth_ += slotWidth;
    barHasTime_ = true;
    // The next token counts as a quarter unless a prefix or chord says otherwise.
    d_ = kQuarter32;
    W_ = 0;
    ++tokenIndex_;
    ++out_.lines[line_].timeTokens;
    // The walk goes on after the last absorbed character.
    return lastTaken + 1;
}

void Builder::endLine(bool lastLine) {
    // Stores the text left after the last token at the current position with no note head, spreads
    // the remaining lead width over the tail, then moves a tail's length on.
    VoiceLineLayout& line = out_.lines[line_];
    if (g_ > kMaxGridPosition) throw LayoutStop{};
    store(g_, P_, 0, std::move(pendingChords_));
    spreadOver(g_, kLineTailUnits, W_);
    pendingChords_.clear();
    g_ += kLineTailUnits;
    // A line end that lands one unit short of a quarter boundary is moved onto it.
    if (g_ % kGridUnitsPerQuarter == kGridUnitsPerQuarter - 1) ++g_;
    out_.endPosition = std::max(out_.endPosition, g_);
    // A line that does not end on a bar line counts its last, open bar.
    if (previous_ == Previous::Other) ++lineBars_;
    line.barCount = lineBars_;
    line.endPosition = g_;
    // The line keeps the minimum widths of its own band before the next band overwrites them.
    if (measureLyrics_ && in_.settings.wordAutoWidth) line.lyricMinWidths = lyricMinWidths_;

    if (!measureLyrics_) return;
    // The band under the next line, measured in its font; after the last line, in the last one's.
    FontSpec bandFont = line.font;
    double extra = line.extraSpacePx;
    // The next band uses the next line's size and extra-space entries, falling back as
    // configureLine does.
    if (!lastLine) {
        bandFont.sizePoints = voiceEntry(sizes_, line_ + 1).value_or(wholePart(in_.record.fontSize));
        extra = voiceEntry(extras_, line_ + 1).value_or(0);
    }
    const double top = nextBandTop_;
    measureBand(top, top + measurer_.heightTwips(U"1", bandFont) + extra * kTwipsPerPixel);
}

}  // namespace

FirstPass runFirstPass(const ScoreLineInput& input, const TextMeasurer& measurer) {
    // Each call builds a fresh Builder, so no state passes from one record to the next.
    return Builder(input, measurer).run();
}

}  // namespace cantivo::layout
