/*
 * Engraves one record's voice lines from the layout's first pass. PassDrawer walks each line grid
 * position by grid position and reads each slot's text one character at a time. It handles control
 * characters itself (visibility, arc marks, volta marks, grace groups, octave shifts, underlines,
 * chords) and sends the rest through generalRule, which keeps the state that spans characters:
 * pending signs and octave dots, held marks, the underline run, the chord state and two arc
 * channels. drawLine resets that state for each line; only continued arc starts and the bar count
 * carry over between lines. A font size without notation metrics throws EngraveStop, which ends
 * the record with what was drawn so far and leaves completed unset.
 */
#include "render/engrave/drawing_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/code/char_classes.h"
#include "core/code/notation_metrics.h"
#include "core/code/rounding.h"
#include "render/draw/primitives.h"
#include "render/engrave/arcs.h"


namespace cantivo::engrave {

namespace {

namespace ch = textcode::ch;
namespace marker = layout::marker;
using textcode::roundHalfEven;
using textcode::wholePart;

constexpr double kTpp = kTwipsPerPixel;
constexpr double kBaseFontSize = 16;
// Chord note steps are this share of the octave-dot offset.
constexpr double kChordStepShare = 0.45;
constexpr double kSignStepShare = 0.1;
constexpr double kSignClearShare = 0.05;
constexpr double kSignOffsetShare = 0.27;
constexpr double kDotDropShare = 0.02;
constexpr double kTitleDropShare = 0.06;
constexpr double kBarPastShare = 0.8;
constexpr double kMultiRestSpread = 0.3;
constexpr double kMultiRestHeightShare = 0.6;
// A ChordNote setting below this is a vertical scale for chord notes; from it upward it gives the
// chord's font size.
constexpr double kChordIsSize = 10;
constexpr double kGraceShare = 2.0 / 3.0;
// No bar number is drawn within this many grid units of the record's end.
constexpr long kTail = layout::kGridUnitsPerQuarter;

// The grace groups of one slot's text, found in one pass over it: the close each opener meets
// and whether a note stands before it. Openers nested in one group all meet the same close, so
// finding it afresh for each would read the group once per opener.
class GraceGroupIndex {
public:
    // When the text holds no opener, every table keeps a single entry, so closeFrom returns npos
    // and holdsTime false. timeTokens_ counts time tokens before each position, forwards; the
    // close tables are filled backwards, each entry giving the nearest close at or after its
    // position.
    void build(const std::u32string& text) {
        const bool hasOpeners = text.find_first_of(U"!#") != std::u32string::npos;
        const std::size_t n = hasOpeners ? text.size() : 0;
        nextAt_.assign(n + 1, std::u32string::npos);
        nextDollar_.assign(n + 1, std::u32string::npos);
        timeTokens_.assign(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k)
            timeTokens_[k + 1] = timeTokens_[k] + (textcode::isTimeToken(text[k]) ? 1 : 0);
        for (std::size_t k = n; k-- > 0;) {
            nextAt_[k] = text[k] == U'@' ? k : nextAt_[k + 1];
            nextDollar_[k] = text[k] == U'$' ? k : nextDollar_[k + 1];
        }
    }
    // The first `close` ('@' or '$') at or after `from`; npos when there is none.
    std::size_t closeFrom(char32_t close, std::size_t from) const {
        const std::vector<std::size_t>& next = close == U'@' ? nextAt_ : nextDollar_;
        return from < next.size() ? next[from] : std::u32string::npos;
    }
    // Whether a note or rest stands in [from, to).
    bool holdsTime(std::size_t from, std::size_t to) const {
        // Two prefix counts decide it: holdsTime(1, 2) is true exactly when text[1] is a time
        // token.
        if (to >= timeTokens_.size() || from > to) return false;
        return timeTokens_[to] > timeTokens_[from];
    }

private:
    std::vector<std::size_t> nextAt_, nextDollar_;
    std::vector<std::size_t> timeTokens_;  // before each position
};

// Ends the engraving of the record; what was drawn stays.
struct EngraveStop {};

double metric(std::optional<double> value) {
    // A missing metric stops the whole record through EngraveStop.
    if (!value) throw EngraveStop{};
    return *value;
}

struct SizeMetrics {
    double octaveDotOffsetPx = 0;
    double underlineOffsetPx = 0;
    double noteUnitPx = 0;
};

SizeMetrics metricsOf(double fontSize) {
    const auto index = textcode::NotationMetrics::fontSizeIndex(fontSize);
    // A size the notation metrics have no index for stops the record as well.
    if (!index) throw EngraveStop{};
    const auto& m = textcode::notationMetrics();
    return {metric(m.OctaveDotOffsets(*index)), metric(m.UnderlineOffsets(*index)), metric(m.NoteWidthUnits(*index))};
}

bool isSignAbove(char32_t c) { return textcode::hasClass(c, textcode::kSignAbove); }
bool isMarkBetween(char32_t c) { return textcode::hasClass(c, textcode::kMarkBetween) || c == U'}' || c == U'a' || c == U's'; }
bool isVisibility(char32_t c) { return c == U'\\' || c == U'P' || c == U'e'; }

// Negative shifts draw their dots stacked upward from the octave-dot offset, positive ones
// downward from the underline offset; the magnitude is the number of dots.
int octaveShift(char32_t c) {
    switch (c) {
    case U'8': return -1;
    case U'9': return -2;
    case U'*': return 1;
    case U'(': return 2;
    default: return 0;
    }
}

int underlineLetterCount(char32_t c) { return c == U'z' ? 1 : c == U'x' ? 2 : c == U'c' ? 3 : 0; }

enum class Visibility { On, Off, OnWithoutTuplets };
enum class Chord { None, FirstNote, FurtherNotes, Closed };

struct Channel {
    ArcStart start;
    std::string number;
    std::optional<double> startLineY;
    // Heights are in pixels above the line's top and negative: the lowest value is the highest
    // point the channel's arc must clear.
    double heightPx = 0;
    bool open() const { return start.kind != ArcStart::Kind::None; }
};

class PassDrawer {
public:
    PassDrawer(Canvas& canvas, const layout::FirstPass& pass, const DrawingRecord& record,
               const EngraveSettings& settings, LineExtras& extras)
        : cv_(canvas), pass_(pass), rec_(record), set_(settings), extras_(extras) {}

    DrawingResult run();

private:
    void drawLine(std::size_t k);
    void drawSlot(const layout::Slot& slot, long g);
    void character(const std::u32string& text, std::size_t& i, const layout::Slot& slot, long g);
    void generalRule(char32_t c, long g);
    void arcMark(char32_t c, const std::u32string& text, std::size_t& i);
    void finishOpenArcs();
    void graceGroup(const std::u32string& text, std::size_t& i);
    void barLine(char32_t c, long g);
    void drawPendingSigns(bool atBarLine);
    void octaveDots(char32_t c, bool laterChordNote, bool firstChordNote);
    void underline(int count);
    void openChord(const layout::Slot& slot, const std::u32string& text, std::size_t& i);

    double w(char32_t c) { return cv_.width(c, font_); }
    double w(std::u32string_view s) { return cv_.width(s, font_); }
    double alignShift(const std::u32string& text, std::size_t from);
    // DrawVisible is mirrored into the context; OnWithoutTuplets still draws, but numbered arcs
    // are not drawn.
    void setVisibility(Visibility v) {
        vis_ = v;
        cv_.ctx().DrawVisible = v != Visibility::Off;
    }
    bool inChord() const { return chord_ == Chord::FirstNote || chord_ == Chord::FurtherNotes; }
    ArcStyle arcStyle() const { return ArcStyle{set_, lineFont_, w1_, H1_}; }

    Canvas& cv_;
    const layout::FirstPass& pass_;
    const DrawingRecord& rec_;
    const EngraveSettings& set_;
    LineExtras& extras_;
    DrawingResult out_;

    // Record-wide.
    double xPastBar_ = 0;
    std::array<ArcStart, 2> carried_{};  // continued starts that run into the next voice line
    // A line draws bar numbers only once it has passed the most bars drawn by any earlier line, so
    // each number is drawn once across the voice lines.
    int mostBarsEarlier_ = 0;

    // The voice line.
    std::size_t line_ = 0;
    layout::FontSpec lineFont_, font_;
    layout::FontSpec chordFont_;  // of the latest chord, when ChordNote is a size
    SizeMetrics lineM_, m_;
    // s_ is the line's size over 16 points; u_ and U_ are the note unit in pixels and in twips;
    // dotD_ and dotStep_ are the octave-dot diameter and its step; w1_ and H1_ are the digit "1"'s
    // width and height; t_ is the line's top.
    double s_ = 1, u_ = 0, U_ = 0, dotD_ = 0, dotStep_ = 0, c0_ = 0, w1_ = 0, H1_ = 0, t_ = 0;
    // x0_ is the grid position's left edge and x_ the pen; A_ sums the unit widths since the last
    // bar line or bar of rests.
    double x0_ = 0, x_ = 0, y_ = 0, A_ = 0;
    bool runOpen_ = false;
    double runEnd_ = 0;
    int runCount_ = 0;
    bool slotUnderlined_ = false;
    int slotUnderlineCount_ = 0;
    int pendingShift_ = 0;
    std::u32string pendingSigns_;
    double signOffsetPx_ = 0;
    std::u32string heldMarks_;
    bool marksAtOnce_ = false;
    std::optional<double> rightEdge_;
    bool noteSinceBar_ = false;
    int barsDrawn_ = 0;
    Chord chord_ = Chord::None;
    // chordY_ is where the next chord note goes; W_ is the chord's vertical scale; c_ is its note
    // step.
    double chordY_ = 0, W_ = 1, c_ = 0;
    std::vector<double> chordNoteYs_;
    std::u32string chordAccidentals_;
    layout::ChordGaps gaps_{};
    int chordNotes_ = 0;
    std::size_t chordsInSlot_ = 0;
    std::u32string graceWaiting_;
    GraceGroupIndex graceGroups_;  // of the slot's text being drawn
    double G_ = 0;
    Visibility vis_ = Visibility::On;
    std::array<Channel, 2> ch_{};
    double slotDotHeightPx_ = 0;
    std::u32string preBarText_;
    const layout::Slot* currentSlot_ = nullptr;
    long currentG_ = 0;
};

DrawingResult PassDrawer::run() {
    // Until a bar line is drawn, an arc left open runs to the record's right edge.
    xPastBar_ = pass_.rightTwips;
    const std::size_t lines = pass_.lines.size();
    out_.voiceLineTops.assign(lines, 0);
    out_.noteXPositions.assign(lines, {});
    out_.noteDigitWidths.assign(lines, {});
    out_.noteCounts.assign(lines, 0);
    t_ = rec_.yTwips;
    try {
        for (std::size_t k = 0; k < lines; ++k) {
            drawLine(k);
            const auto& L = pass_.lines[k];
            mostBarsEarlier_ = std::max(mostBarsEarlier_, barsDrawn_);
            // Lines are stacked by digit height plus their extra spacing, converted from pixels.
            t_ += L.digitHeightTwips + L.extraSpacePx * kTpp;
        }
        out_.bottomTwips = t_;
        out_.completed = true;
    } catch (const EngraveStop&) {
    }
    // Visibility is restored even after a stop, so no hidden state leaks to the next record.
    setVisibility(Visibility::On);
    return out_;
}

void PassDrawer::drawLine(std::size_t k) {
    const auto& L = pass_.lines[k];
    line_ = k;
    lineFont_ = L.font;
    font_ = lineFont_;
    lineM_ = metricsOf(lineFont_.sizePoints);
    m_ = lineM_;
    s_ = lineFont_.sizePoints / kBaseFontSize;
    u_ = lineM_.noteUnitPx;
    U_ = u_ * kTpp;
    dotD_ = u_ * set_.ppRadiusPercent / 100;
    dotStep_ = dotD_ + set_.ppSpacePx * s_;
    c0_ = lineM_.octaveDotOffsetPx * kChordStepShare * kTpp;
    c_ = c0_;
    w1_ = w(U'1');
    H1_ = cv_.height(U"1", lineFont_);
    if (rec_.layer == layout::kScoreLayer) out_.voiceLineTops[k] = t_;

    runOpen_ = false;
    pendingShift_ = 0;
    pendingSigns_.clear();
    signOffsetPx_ = 0;
    heldMarks_.clear();
    marksAtOnce_ = false;
    rightEdge_.reset();
    noteSinceBar_ = false;
    barsDrawn_ = 0;
    chord_ = Chord::None;
    W_ = 1;
    chordAccidentals_.clear();
    graceWaiting_.clear();
    G_ = 0;
    A_ = 0;
    setVisibility(Visibility::On);
    cv_.ctx().TextStyle = rec_.textStyle;
    for (std::size_t c = 0; c < 2; ++c) {
        ch_[c] = Channel{};
        // Continued starts left over from the previous line open this line's channels.
        ch_[c].start = carried_[c];
        ch_[c].heightPx = -dotD_;
    }

    extras_.lineTitle(rec_.xTwips, t_ + kTitleDropShare * H1_, H1_, int(k));

    x0_ = pass_.leftTwips;
    x_ = x0_;
    y_ = t_;
    const auto& slotsOfLine = L.slotList.all();
    std::size_t next = 0;
    // The advance loop expects the line's slots in ascending grid order and draws at most one slot
    // per position; positions past the grid's width add no width.
    for (long g = 0; g <= pass_.endPosition; ++g) {
        while (next < slotsOfLine.size() && slotsOfLine[next].gridUnits < g) ++next;
        if (next < slotsOfLine.size() && slotsOfLine[next].gridUnits == g) drawSlot(slotsOfLine[next], g);
        const double unit = g < long(pass_.grid.size()) ? pass_.grid.unitWidth[std::size_t(g)] : 0;
        x0_ += unit;
        A_ += unit;
    }

    finishOpenArcs();
    extras_.voltaLineEnd(t_, H1_);
}

double PassDrawer::alignShift(const std::u32string& text, std::size_t from) {
    double h = 0;
    for (std::size_t k = from; k < text.size(); ++k) {
        const char32_t c = text[k];
        // alignShift sums the width of what stands before the slot's first note, so that the note
        // itself centres in its unit: x = x0 + leadIn − shift + (noteUnit − w1) / 2.
        if (c == marker::kBarGroup || c == marker::kAlign) break;
        if (textcode::isTimeToken(c) || c == U'q') break;
        if (isVisibility(c) || layout::isSlotMarker(c)) continue;
        if (c == U'T' || c == ch::kTheta) {
            // The tuplet number the layout wrote after its opener is no note.
            while (k + 1 < text.size() && text[k + 1] != U'Y') ++k;
            continue;
        }
        if (c == U'!') {
            const std::size_t close = text.find(U'@', k);
            const std::size_t end = close == std::u32string::npos ? text.size() : close + 1;
            layout::FontSpec grace = font_;
            // Grace groups are measured at two thirds of the size, and their 'A' characters add no
            // width.
            grace.sizePoints = font_.sizePoints * kGraceShare;
            for (std::size_t j = k; j < end; ++j)
                if (text[j] != U'A') h += cv_.width(text[j], grace);
            k = end - 1;
            continue;
        }
        h += w(c);
    }
    return h;
}

void PassDrawer::drawSlot(const layout::Slot& slot, long g) {
    x_ = x0_;
    std::u32string text = slot.text;

    // A bar-line group: what stands in front of the bar glyph is drawn ending at it, except
    // the controls.
    const std::size_t group = text.find(marker::kBarGroup);
    // Everything before the bar glyph with width is kept as preBarText_ and drawn right-aligned
    // against the bar glyph. Zero-width characters and controls stay in the text, which restarts
    // with kStart so that the pen jumps to the pre-bar position first.
    if (group != std::u32string::npos && group > 0) {
        const std::size_t bar = group - 1;
        std::u32string controls, preBar;
        for (std::size_t k = 0; k < bar; ++k) {
            const char32_t c = text[k];
            if (isVisibility(c) || layout::isSlotMarker(c) || w(c) == 0) controls += c;
            else preBar += c;
        }
        preBarText_ = preBar;
        text = std::u32string(1, marker::kStart) + controls + text.substr(bar);
    } else {
        preBarText_.clear();
    }

    // How high the slot's octave dots reach, for the arcs over it.
    std::size_t from = text.find(U'@');
    if (from == std::u32string::npos) from = text.find(U'$');
    if (from == std::u32string::npos) from = 0;
    const std::u32string_view tail = std::u32string_view(text).substr(from);
    // Counting after the first grace close, a '9' with no '8' reserves two dot steps over the
    // slot, anything else one.
    const int a = (tail.find(U'9') != std::u32string_view::npos && tail.find(U'8') == std::u32string_view::npos) ? 2 : 1;
    slotDotHeightPx_ = -(dotD_ + set_.ppSpacePx * s_) * a;
    for (auto& channel : ch_)
        channel.heightPx = channel.open() ? std::min(channel.heightPx, slotDotHeightPx_) : slotDotHeightPx_;

    slotUnderlined_ = false;
    slotUnderlineCount_ = 0;
    chordsInSlot_ = 0;
    currentSlot_ = &slot;
    currentG_ = g;
    graceGroups_.build(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        character(text, i, slot, g);
        y_ = inChord() ? chordY_ : t_;
        // Channel 1 is never lower than channel 0, so its arcs stand over channel 0's.
        ch_[1].heightPx = std::min(ch_[1].heightPx, ch_[0].heightPx);
    }
    // A slot without an underline ends the run, so the next underlined note does not bridge back
    // to the previous one.
    if (!slotUnderlined_) runOpen_ = false;
}

void PassDrawer::character(const std::u32string& text, std::size_t& i, const layout::Slot& slot, long g) {
    const auto gi = std::size_t(g);
    const char32_t c = text[i];
    // A grace group without notes set this flag; its closing bracket clears it and is not drawn.
    if (marksAtOnce_ && (c == U'@' || c == U'$')) {
        marksAtOnce_ = false;
        return;
    }
    switch (c) {
    case marker::kStart:
        x_ = x0_ + pass_.grid.preBarWidth[gi];
        return;
    case marker::kBarGroup:
    case marker::kChordGaps:
    case U'Y':
    case U'@':
    case U'$':
        return;
    case marker::kAlign:
        x_ = x0_ + pass_.grid.leadIn[gi] - alignShift(text, i + 1) + (pass_.grid.noteUnit[gi] - w1_) / 2;
        return;
    case U'\\': setVisibility(Visibility::Off); return;
    case U'P': setVisibility(Visibility::On); return;
    case U'e': setVisibility(Visibility::OnWithoutTuplets); return;
    case U'Z': case U'Q': case U'T': case ch::kTheta: case U'V': case U'R': case U'X': case U'W':
        arcMark(c, text, i);
        return;
    case U'r': case U't': case U'y':
        extras_.voltaMark(c, x_, t_, H1_, w1_, pass_.leftTwips);
        return;
    case U'!': case U'#':
        graceGroup(text, i);
        return;
    case U'8': case U'9': case U'*': case U'(':
        pendingShift_ = octaveShift(c);
        return;
    case U'z': case U'x': case U'c':
        if (!inChord()) underline(underlineLetterCount(c));
        return;
    case ch::kNu:
        // The rest bar spans 0.3 of the width gathered since the last bar to each side of the
        // position, and the sum restarts.
        duoxiaojiexiuzhifu(cv_, x0_ - kMultiRestSpread * A_, t_, x0_ + kMultiRestSpread * A_,
                           kMultiRestHeightShare * H1_);
        A_ = 0;
        // A bar of rests is a bar of music for the bar count.
        noteSinceBar_ = true;
        return;
    case ch::kBarRepeat:
        cv_.text(U"\u250C", x0_ - w(c) / 2, t_, font_);
        noteSinceBar_ = true;
        return;
    case U'q':
        openChord(slot, text, i);
        return;
    case U'w':
        // Outside a chord 'w' falls through and is drawn as an ordinary character.
        if (chord_ == Chord::None) break;
        // The pen moves past the chord by one note unit in the chord's own metrics, taken before
        // the line's metrics are restored.
        x_ += m_.noteUnitPx * kTpp;
        font_ = lineFont_;
        m_ = lineM_;
        c_ = c0_;
        u_ = lineM_.noteUnitPx;
        chord_ = Chord::Closed;
        return;
    default:
        break;
    }
    generalRule(c, g);
}

void PassDrawer::openChord(const layout::Slot& slot, const std::u32string& text, std::size_t& i) {
    if (set_.chordNote < kChordIsSize) {
        W_ = set_.chordNote;
        c_ = c0_;
        // With a scale, e.g. W = 0.8, the first note drops 3 · c0 · 0.2 = 0.6 · c0 below the line
        // top, so the smaller digits share their baseline area.
        chordY_ = t_ + 3 * c0_ * (1 - W_);
    } else {
        // With a size, the setting times 10 is cut to its whole part and taken modulo 100: 12.5
        // gives 125, hence 25 points.
        font_.sizePoints = std::fmod(wholePart(set_.chordNote * 10), 100);
        chordFont_ = font_;
        m_ = metricsOf(font_.sizePoints);
        c_ = m_.octaveDotOffsetPx * kChordStepShare * kTpp;
        u_ = m_.noteUnitPx;
        W_ = 1;
        chordY_ = t_ + 3 * (c0_ - c_);
    }
    if (i + 1 < text.size() && text[i + 1] == U'Y') ++i;
    if (i + 1 < text.size() && text[i + 1] == marker::kChordGaps) ++i;
    // Gaps go to the slot's chords in order; a chord beyond the layout's list gets no gaps.
    gaps_ = chordsInSlot_ < slot.chords.size() ? slot.chords[chordsInSlot_] : layout::ChordGaps{};
    ++chordsInSlot_;
    chordNotes_ = 0;
    chordNoteYs_.clear();
    chordAccidentals_.clear();
    chord_ = Chord::FirstNote;
    y_ = chordY_;
}

void PassDrawer::underline(int count) {
    // A run that continues bridges from the previous note's end to this note with the smaller of
    // the two counts: after two lines, a one-line note bridges with one.
    const double end = x_ + (1 - set_.ctlRightCut) * U_;
    if (!runOpen_) {
        JianShiXian(cv_, set_, font_.sizePoints, x_ + set_.ctlLeftCut * U_, end, t_, count);
    } else {
        JianShiXian(cv_, set_, font_.sizePoints, runEnd_, x_, t_, std::min(runCount_, count));
        JianShiXian(cv_, set_, font_.sizePoints, x_, end, t_, count);
    }
    runOpen_ = true;
    runEnd_ = end;
    runCount_ = count;
    slotUnderlined_ = true;
    slotUnderlineCount_ = count;
}

void PassDrawer::graceGroup(const std::u32string& text, std::size_t& i) {
    const char32_t open = text[i];
    const char32_t close = open == U'!' ? U'@' : U'$';
    std::size_t end = graceGroups_.closeFrom(close, i + 1);
    if (end == std::u32string::npos) end = text.size();
    // A group with no note or rest is left to the ordinary rules.
    if (!graceGroups_.holdsTime(i + 1, end)) {
        // Drawn as plain characters up to the closing bracket, marks included.
        marksAtOnce_ = true;
        return;
    }
    const std::u32string inner = text.substr(i + 1, end - i - 1);
    const int side = open == U'!' ? 1 : 2;
    double top = 0;
    if (!inChord()) {
        const double width = extras_.graceGroup(x_ + set_.graceX2NotePx * kTpp, y_ + set_.graceY2NotePx * kTpp,
                                                inner, side, top);
        x_ += width;
        // An opening group's width is kept in G_, so held marks shift left past it.
        if (side == 1) G_ = width;
        const double topPx = (top - t_) / kTpp;
        if (side == 2 || ch_[0].open()) ch_[0].heightPx = std::min(ch_[0].heightPx, topPx);
    } else if (side == 1) {
        // Inside a chord, an opening group waits for the next chord note, where generalRule places
        // it.
        graceWaiting_ = inner;
    } else {
        extras_.graceGroup(x_ + set_.graceX2NotePx * kTpp + w1_,
                           set_.graceY2NotePx * kTpp + chordY_ - 0.6 * c_ * (1 - W_), inner, 2, top);
        ch_[0].heightPx = std::min(ch_[0].heightPx, (top - t_) / kTpp);
    }
    // Leaves i on the close, or on the last character when none exists, and the loop steps past
    // it.
    i = end < text.size() ? end : text.size() - 1;
}

void PassDrawer::arcMark(char32_t c, const std::u32string& text, std::size_t& i) {
    // Z, T, X and V use channel 0; Q, θ, W and R use channel 1.
    const std::size_t k = (c == U'Z' || c == U'T' || c == U'X' || c == U'V') ? 0 : 1;
    Channel& channel = ch_[k];
    const double startX = x_ + wholePart(w1_ / 2);
    switch (c) {
    case U'Z': case U'Q':
        channel.start = {ArcStart::Kind::Ordinary, startX};
        channel.number.clear();
        channel.startLineY = t_;
        carried_[k] = {};
        return;
    case U'T': case ch::kTheta: {
        channel.start = {ArcStart::Kind::Ordinary, startX};
        channel.number.clear();
        while (i + 1 < text.size() && text[i + 1] >= U'0' && text[i + 1] <= U'9')
            channel.number += char(text[++i]);
        if (i + 1 < text.size() && text[i + 1] == U'Y') ++i;
        channel.startLineY = t_;
        carried_[k] = {};
        return;
    }
    case U'X': case U'W':
        // A continued start does not replace one that is open, and it is remembered so that the
        // next voice line can reopen it.
        if (!channel.open()) {
            channel.start = {ArcStart::Kind::Continued, startX};
            carried_[k] = channel.start;
        }
        return;
    default: {  // "V", "R"
        if (!(vis_ == Visibility::OnWithoutTuplets && !channel.number.empty())) {
            const double gap = (k == 0 ? set_.legLine2Note1Px : set_.legLine2Note2Px) * s_;
            const double lineY = channel.startLineY.value_or(t_);
            // The base is measured from the line where the arc started, raised by the channel's
            // reach and the configured gap.
            const double baseY = lineY + (lineM_.octaveDotOffsetPx + channel.heightPx - gap) * kTpp;
            coreLYX(cv_, arcStyle(), pass_.leftTwips, channel.start, x_, baseY, channel.number);
        }
        channel.start = {};
        channel.number.clear();
        channel.startLineY.reset();
        carried_[k] = {};
        return;
    }
    }
}

void PassDrawer::finishOpenArcs() {
    for (std::size_t k = 0; k < 2; ++k) {
        Channel& channel = ch_[k];
        // Only ordinary starts are finished here; continued ones carry into the next line through
        // carried_.
        if (channel.start.kind != ArcStart::Kind::Ordinary) continue;
        const double start = channel.start.x;
        // An arc that starts after the last bar line runs to the record's right edge instead.
        double end = xPastBar_ > start ? xPastBar_ : pass_.rightTwips;
        const bool hidden = vis_ == Visibility::OnWithoutTuplets && !channel.number.empty();
        if (end > start && !hidden) {
            const double gap = (k == 0 ? set_.legLine2Note1Px : set_.legLine2Note2Px) * s_;
            // The rise is sized from the start to the pen's current place, though the arc itself
            // runs to its end.
            const double h = H1_ / 30 + (x_ + wholePart(w1_ / 2) - start) / 20;
            const double y = t_ + (lineM_.octaveDotOffsetPx + channel.heightPx - gap) * kTpp - h;
            lianyinxian(cv_, arcStyle(), start, y, end - start, h, channel.number, ArcShape::OpenRight, true);
        }
        channel = Channel{};
    }
}

void PassDrawer::barLine(char32_t c, long g) {
    const auto gi = std::size_t(g);
    const double cw = w(c);
    auto& ctx = cv_.ctx();
    // A bar number needs a note since the last bar, a position outside the tail, a numbered first
    // bar and a font. It is drawn with its own visibility, which is then restored.
    if (barsDrawn_ >= mostBarsEarlier_ && g < pass_.endPosition - kTail && !rec_.barNumbersOff &&
        ctx.RecordFirstBar >= 0 && noteSinceBar_ && !rec_.barNumbers.fontName.empty()) {
        const bool visible = ctx.DrawVisible;
        ctx.DrawVisible = rec_.barNumbers.shown;
        cv_.barNumber(x_ + cw / 2, rec_.yTwips, barsDrawn_ + 1, rec_.barNumbers.boxed, rec_.barNumbers.fontName,
                      rec_.barNumbers.fontSize);
        ctx.DrawVisible = visible;
    }
    const double glyphX = x_ + (pass_.grid.barWidth[gi] - cw) / 2;
    if (!preBarText_.empty()) cv_.text(preBarText_, glyphX - w(preBarText_), t_, font_);
    // Arcs left open at the line's end stop 0.8 of a glyph into this bar line.
    xPastBar_ = glyphX + kBarPastShare * cw;
    extras_.voltaBarLine(x_ + kBarPastShare * cw);
    // Bars without notes are not counted, so repeated bar lines do not advance the number.
    if (noteSinceBar_) ++barsDrawn_;
    noteSinceBar_ = false;
    rightEdge_ = glyphX + cw;
    A_ = 0;
    x_ = glyphX;
}

void PassDrawer::drawPendingSigns(bool atBarLine) {
    if (pendingSigns_.empty()) return;
    double b = slotDotHeightPx_;
    // At a bar line the signs start two dot steps above the line; inside a chord they follow its
    // shifted base.
    if (atBarLine) b = 2 * -(dotD_ + set_.ppSpacePx * s_);
    else if (inChord()) b = -c_ * (1 - W_) * 2 / kTpp + slotDotHeightPx_;
    for (char32_t sign : pendingSigns_) {
        // generalRule lowered the offset one step per sign, so the signs count back up: with two
        // signs, the first is drawn at −0.1 · H1 and the last at 0, nearest the note.
        signOffsetPx_ += kSignStepShare * H1_ / kTpp;
        const double y = y_ + (b + signOffsetPx_ + kSignOffsetShare * m_.octaveDotOffsetPx - 1) * kTpp;
        cv_.text(std::u32string_view(&sign, 1), x_, y, font_);
    }
    pendingSigns_.clear();
    signOffsetPx_ = 0;
}

void PassDrawer::octaveDots(char32_t c, bool laterChordNote, bool firstChordNote) {
    if (pendingShift_ == 0) return;
    const int shift = pendingShift_;
    pendingShift_ = 0;
    // The first chord note still uses the line's size for its dots.
    const layout::FontSpec& f = firstChordNote ? lineFont_ : font_;
    const SizeMetrics& m = firstChordNote ? lineM_ : m_;
    const double u = firstChordNote ? lineM_.noteUnitPx : u_;
    const double xPx = x_ / kTpp, yPx = y_ / kTpp;
    if (shift < 0) {
        double k = 0;
        if (set_.ppType == 1) k = c == U'4' ? 0.04 * u : 0;
        else k = -0.02 * u;
        YinGaoYuanDian(cv_, set_, f, xPx + k, yPx, u, m.octaveDotOffsetPx, dotD_, shift);
    } else {
        double n = 0;
        // Under an underlined note the dots clear the note spacing, the point spacing and each
        // further underline.
        if (slotUnderlined_ && !laterChordNote)
            n = roundHalfEven((set_.ctlNoteSpacePx + set_.ctlPointSpacePx + set_.ctlCtlSpacePx * (slotUnderlineCount_ - 1)) * s_);
        else
            n = roundHalfEven((set_.lpNoteSpacePx - 1) * s_);
        YinGaoYuanDian(cv_, set_, f, xPx, yPx + n, u, m.underlineOffsetPx, dotD_, shift);
    }
}

void PassDrawer::generalRule(char32_t c, long g) {
    // 1. Signs over the next note or bar line.
    if (isSignAbove(c)) {
        pendingSigns_ += c;
        signOffsetPx_ -= kSignStepShare * H1_ / kTpp;
        // A sign stack taller than channel 0's reach raises the channel to clear it.
        if (std::abs(signOffsetPx_) > std::abs(ch_[0].heightPx))
            ch_[0].heightPx = signOffsetPx_ + slotDotHeightPx_ + kSignClearShare * H1_ / kTpp;
        return;
    }
    // 2. Blanks and bar lines end the underline run.
    const bool bar = textcode::isBarLine(c);
    if (c == U' ' || bar) runOpen_ = false;
    if (bar) barLine(c, g);
    // 3. Where the note heads go.
    const bool note = textcode::isTimeToken(c);
    const bool laterChordNote = chord_ == Chord::FurtherNotes;
    const bool firstChordNote = chord_ == Chord::FirstNote;
    if (note) {
        // Only score-layer records report note places, and later chord notes are left out, so a
        // chord counts once.
        if (rec_.layer == layout::kScoreLayer && !laterChordNote) {
            out_.noteXPositions[line_].push_back(x_);
            out_.noteDigitWidths[line_].push_back(w1_);
            ++out_.noteCounts[line_];
        }
        noteSinceBar_ = true;
    }
    // 4.
    if (inChord()) y_ = chordY_;
    // 5.
    if (note || bar) drawPendingSigns(bar);
    // 6. Augmentation dots.
    if (c == U';') {
        if (chord_ == Chord::Closed) {
            // The chord has closed, so the chord's own size comes from when it opened.
            for (double ny : chordNoteYs_) {
                if (set_.chordNote < kChordIsSize) cv_.text(U";", x_, ny + c_ * (2.7 * W_ - 2.6), font_);
                else cv_.text(U";", x_, ny, chordFont_);
            }
            x_ += cv_.width(c, set_.chordNote < kChordIsSize ? font_ : chordFont_);
            return;
        }
        if (inChord()) {
            const double ny = chordNoteYs_.empty() ? chordY_ : chordNoteYs_.back();
            cv_.text(U";", x_ + w1_, ny + c_ * (2.7 * W_ - 2.6), font_);
            return;
        }
        // A plain dot drops slightly and widens the previous note's right edge, which centres held
        // marks.
        y_ += kDotDropShare * H1_;
        if (rightEdge_) *rightEdge_ += w(c);
    }
    // 7.
    const bool voltaHidden = (c == U'`' || c == U'~') && extras_.voltaHidesGlyphs();
    // 8.
    if (chord_ == Chord::Closed) {
        chord_ = Chord::None;
        W_ = 1;
        y_ = t_;
    }
    // 9. Accidentals of a chord note wait for the note.
    if (inChord() && textcode::isAccidental(c)) {
        chordAccidentals_ += c;
        return;
    }
    // 10. Marks between notes wait for the next note.
    if (isMarkBetween(c) && !marksAtOnce_) {
        heldMarks_ += c;
        if (!inChord()) x_ += w(c);
        return;
    }
    // An 'l' is not drawn but still takes octave dots in step 13.
    const bool drawn = c != U'l' && c != U' ' && !voltaHidden;
    if (drawn) cv_.text(std::u32string_view(&c, 1), x_, y_, font_, inChord() ? W_ : 1);
    // 11.
    if (note) {
        if (!heldMarks_.empty()) {
            const double wm = w(heldMarks_);
            // Held marks are centred between the previous note's right edge and this note less any
            // opening grace group: with an edge at 1000, x at 2000, no grace and marks 200 wide,
            // they start at 1400. Without a previous note they end at the note.
            const double xm = rightEdge_ ? (x_ - G_ + *rightEdge_ - wm) / 2 : x_ - G_ - wm;
            cv_.text(heldMarks_, xm, t_, font_);
            heldMarks_.clear();
        }
        rightEdge_ = x_ + w(c);
        if (!chordAccidentals_.empty()) {
            cv_.text(chordAccidentals_, x_ - w(chordAccidentals_), y_, font_, W_);
            chordAccidentals_.clear();
        }
        if (!graceWaiting_.empty()) {
            double top = 0;
            extras_.graceGroup(x_ + set_.graceX2NotePx * kTpp - w(graceWaiting_) + w(U' '),
                               set_.graceY2NotePx * kTpp + chordY_ - 3 * c_ * (1 - W_), graceWaiting_, 1, top);
            if (ch_[0].open()) ch_[0].heightPx = std::min(ch_[0].heightPx, (top - t_) / kTpp);
            graceWaiting_.clear();
        }
        G_ = 0;
    }
    // 12. The next chord note goes above this one.
    if (note && inChord()) {
        chordNoteYs_.push_back(y_);
        // The next note rises by one scaled step plus its gap in dot steps, and the channel's
        // reach follows the chord's top.
        const int gap = chordNotes_ < layout::kMaxChordNotes ? gaps_[std::size_t(chordNotes_)] : 0;
        ++chordNotes_;
        chordY_ -= c_ * W_ + gap * dotStep_ * kTpp;
        // A pending shift moves this note's dots to fit the chord's scale and size.
        if (pendingShift_ < 0) y_ -= 2 * c_ * (1 - W_) + (firstChordNote ? 2 * (c0_ - c_) : 0);
        else if (pendingShift_ > 0) y_ -= 3 * c_ * (1 - W_) + (firstChordNote ? 3 * (c0_ - c_) : 0);
        const double reach = (chordY_ + c_ * W_ - t_ - 2 * c_ * (1 - W_)) / kTpp;
        ch_[0].heightPx = std::min(ch_[0].heightPx, reach);
    }
    // 13.
    if (drawn || c == U'l') octaveDots(c, laterChordNote, firstChordNote);
    // 14.
    if (note && firstChordNote) chord_ = Chord::FurtherNotes;
    // Chord notes share one column; the pen moves only when 'w' closes the chord.
    if (!inChord()) x_ += w(c);
}

}  // namespace

void JianShiXian(Canvas& canvas, const EngraveSettings& settings, double fontSize, double x1, double x2,
                 double top, int count) {
    const double s = fontSize / kBaseFontSize;
    // The first line sits at the underline offset plus the note spacing less 2 pixels, and each
    // further line is one spacing lower; a count of zero draws nothing.
    double y = top + metricsOf(fontSize).underlineOffsetPx * kTpp + (settings.ctlNoteSpacePx - 2) * s * kTpp;
    for (int k = 0; k < count; ++k) {
        canvas.line(x1, y, x2, y);
        y += settings.ctlCtlSpacePx * s * kTpp;
    }
}

double YinGaoYuanDian(Canvas& canvas, const EngraveSettings& settings, const layout::FontSpec& font, double x,
                      double y, double noteWidth, double noteOffset, double diameter, int shift) {
    const double s = font.sizePoints / kBaseFontSize;
    const double step = diameter + settings.ppSpacePx * s;
    const int count = std::abs(shift);
    double top = shift < 0 ? y + noteOffset - settings.ppNoteSpacePx * s - diameter : y + noteOffset - 2;
    const double dir = shift < 0 ? -1 : 1;
    double last = top;
    const double glyphRise = 1.5 * metricsOf(font.sizePoints).octaveDotOffsetPx * kTpp;
    for (int k = 0; k < count; ++k) {
        if (settings.ppType == 1) canvas.ellipsePixels(x + (noteWidth - diameter) / 2, top, diameter, diameter);
        else canvas.text(U"%", x * kTpp, top * kTpp - glyphRise, font);
        last = top;
        top += dir * step;
    }
    return roundHalfEven(last - y);
}

// The horizontal line sits at y + h, with end ticks from 0.8 h to 1.2 h.
void duoxiaojiexiuzhifu(Canvas& canvas, double x1, double y, double x2, double h) {
    canvas.line(x1, y + h, x2, y + h);
    canvas.line(x1, y + 0.8 * h, x1, y + 1.2 * h);
    canvas.line(x2, y + 0.8 * h, x2, y + 1.2 * h);
}

DrawingResult drawScoreLines(Canvas& canvas, const layout::FirstPass& pass, const DrawingRecord& record,
                             const EngraveSettings& settings, LineExtras& extras) {
    // A new drawer per call, so no state passes from one record to the next.
    return PassDrawer(canvas, pass, record, settings, extras).run();
}

}  // namespace cantivo::engrave
