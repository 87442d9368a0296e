/*
 * Walks a score text one character at a time and turns it into voice lines of tokens: notes,
 * chords, bar lines and grace groups. Reader holds the state of the walk. Prefix characters before
 * a time token collect as a pending accidental, octave, length and arc bits, which the next note
 * or chord takes and then resets. completeSlot then absorbs the dots and blanks that follow,
 * applies the ratio of any open tuplet and advances the time grid. A line break closes one
 * VoiceLine and resets the per-line state, but the length of the last finished bar carries across
 * lines for bar repeats.
 */
#include "core/code/score_reader.h"

#include "core/code/char_classes.h"
#include "core/code/duration_tables.h"
#include "core/code/rounding.h"
#include "core/code/text_lines.h"
#include "core/code/tuplet_number.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace cantivo::textcode {
namespace {

// A multi-bar rest lasts a whole note; so does a bar repeat before the first bar line.
constexpr int kMultiBarRestLen32 = kWholeLen32;
// A bar repeat after a bar that held no time.
constexpr int kEmptyBarRepeatLen32 = 1;
// Bound on a bar's summed duration, so that no text can overflow a bar repeat's length.
constexpr double kMaxBarLen32 = 1 << 24;

bool isIgnoredInWalk(char32_t c) { return hasClass(c, kIgnored); }

// Index of the closing character of a group opened at `open`, or text.size() when it never
// closes (the group then takes the rest of the text, following lines included).
std::size_t findGroupClose(std::u32string_view text, std::size_t open, char32_t close) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == close) return i;
    }
    return text.size();
}

// A negative shift means dots above the note, so the sign is flipped to give octaves up: a shift
// of -1 becomes +1.
int octaveOf(const PrefixInfo& prefix) { return -prefix.shift; }

class Reader {
public:
    explicit Reader(std::u32string_view text) : text_(text), tuplets_(text) {}

    std::vector<VoiceLine> run() {
        startLine(0);
        std::size_t i = 0;
        while (i < text_.size()) {
            // The break closes the line at its first character and the next line starts after it,
            // so a line's span never includes its break.
            if (const std::size_t breakLength = lineBreakAt(text_, i)) {
                finishLine(i);
                i += breakLength;
                startLine(i);
                continue;
            }
            i = step(i);
        }
        // The last line is always closed, so an empty text or a text ending in a break still
        // yields a final, possibly empty, line.
        finishLine(text_.size());
        return std::move(lines_);
    }

private:
    // Holds the count taken from the tuplet numbers, an optional normal read after "i", the arc
    // end character that ends the tuplet, and whether that character has been seen. The tuplet
    // then closes at the next time token.
    struct OpenTuplet {
        int count = 0;
        std::optional<long long> explicitNormal;
        char32_t endChar = 0;
        bool endSeen = false;
    };

    // barRepeatLen32_ is not reset here, so a bar repeat at the start of a line lasts as long as
    // the last bar of the previous line. An open tuplet, by contrast, does not survive the line
    // break.
    void startLine(std::size_t at) {
        line_ = VoiceLine{};
        line_.begin = at;
        resetPending(at);
        visibility_ = Visibility::Visible;
        tuplet_.reset();
        gridPos_ = 0;
        afterBarOrStart_ = true;
        lastWasBar_ = false;
        beamBroken_ = true;
        previousUnderlines_ = 0;
        barLen32_ = 0;
        barHeldTime_ = false;
    }

    void finishLine(std::size_t at) {
        line_.end = at;
        // A line with content after its last bar line counts that trailing bar. A line that ends
        // on a bar line adds none.
        if (!afterBarOrStart_) ++line_.barCount;
        line_.endGrid = gridPos_;
        lines_.push_back(std::move(line_));
    }

    void resetPending(std::size_t at) {
        segmentStart_ = at;
        pendingAccidental_ = 0;
        pendingOctave_ = 0;
        pendingPlaybackOctave_ = 0;
        // The length returns to a quarter, so a length prefix applies to one time token only.
        pendingLen32_ = kQuarterLen32;
        pendingArcOpens_ = pendingArcContinues_ = pendingArcCloses_ = 0;
        pendingTupletOpen_ = false;
    }

    // Handles the character at i and returns the index of the next one to read.
    std::size_t step(std::size_t i) {
        const char32_t c = text_[i];
        if (c == U' ') {
            beamBroken_ = true;
            return i + 1;
        }
        if (c == U'T' || c == ch::kTheta) {
            const char32_t endChar = c == U'T' ? U'V' : U'R';
            // A new "T" or theta replaces any tuplet still open.
            tuplet_ = OpenTuplet{tuplets_.at(i, endChar), std::nullopt, endChar, false};
            pendingTupletOpen_ = true;
            return i + 1;
        }
        if (c == U'\\') visibility_ = Visibility::Hidden;
        if (c == U'P') visibility_ = Visibility::Visible;
        if (c == U'e') visibility_ = Visibility::NoTupletArcs;
        if (hasClass(c, kVisibility)) return i + 1;
        if (c == U'i') {
            const auto number = readDigitCodes(text_, i + 1);
            // Without an open tuplet, the digits after "i" are still skipped but have no effect.
            // Without digits, only the "i" is skipped.
            if (number && tuplet_) tuplet_->explicitNormal = number->value;
            return i + 1 + (number ? number->length : 0);
        }
        if (isIgnoredInWalk(c)) return i + 1;
        if (c == U'!' || c == U'#') return graceGroup(i, c == U'!' ? U'@' : U'$');
        if (isBarLine(c)) return barLine(i);
        if (c == U'q') return chord(i);
        if (isTimeToken(c)) return note(i);

        // Any character that reaches this point counts as content. A bar line after it therefore
        // ends a counted bar even when no time token followed; that bar then gives a following bar
        // repeat a length of 1.
        afterBarOrStart_ = false;
        lastWasBar_ = false;
        if (const auto prefix = decodePrefix(c)) {
            pendingOctave_ += octaveOf(*prefix);
            // Octave marks add up, and only a prefix that carries an underline letter changes the
            // pending length.
            if (prefix->underlineLetter != 0) pendingLen32_ = prefix->len32;
        } else if (isAccidental(c)) {
            pendingAccidental_ = c;
        } else if (hasClass(c, kPlaybackOctaveDown)) {
            pendingPlaybackOctave_ -= 1;
        } else if (hasClass(c, kPlaybackTwoOctavesDown)) {
            pendingPlaybackOctave_ -= 2;
        } else if (c == U'Z') {
            pendingArcOpens_ |= kArcChannel1;
        } else if (c == U'Q') {
            pendingArcOpens_ |= kArcChannel2;
        } else if (c == U'X') {
            pendingArcContinues_ |= kArcChannel1;
        } else if (c == U'W') {
            pendingArcContinues_ |= kArcChannel2;
        } else if (c == U'V' || c == U'R') {
            pendingArcCloses_ |= c == U'V' ? kArcChannel1 : kArcChannel2;
            // When the arc end character matches the open tuplet's end, the tuplet is marked to
            // close at the next time token.
            if (tuplet_ && tuplet_->endChar == c) tuplet_->endSeen = true;
        }
        return i + 1;
    }

    Token startToken(TokenKind kind, std::size_t head) const {
        Token token;
        token.kind = kind;
        // begin reaches back to the end of the previous token or bar line, so the prefixes and
        // marks before the head belong to this token.
        token.begin = std::min(segmentStart_, head);
        token.head = head;
        token.end = head + 1;
        token.symbol = text_[head];
        token.visibility = visibility_;
        return token;
    }

    std::size_t graceGroup(std::size_t open, char32_t close) {
        const std::size_t closeAt = findGroupClose(text_, open, close);
        Token token = startToken(TokenKind::GraceGroup, open);
        // A grace group takes no prefixes before it and leaves the pending values alone, so they
        // still apply to the next time token.
        token.begin = open;
        token.end = std::min(closeAt + 1, text_.size());
        for (std::size_t k = open + 1; k < closeAt; ++k) {
            if (hasClass(text_[k], kGraceSlash)) token.graceSlashed = true;
        }
        line_.tokens.push_back(std::move(token));
        return std::min(closeAt + 1, text_.size());
    }

    std::size_t barLine(std::size_t i) {
        Token token = startToken(TokenKind::BarLine, i);
        // Only the first of consecutive bar-line characters starts a group, and only a group that
        // follows content counts as a bar.
        token.barGroupStart = !lastWasBar_;
        if (!afterBarOrStart_) {
            token.barCounted = true;
            ++line_.barCount;
            // The bar just finished sets what a following bar repeat lasts.
            barRepeatLen32_ = barHeldTime_ ? static_cast<int>(std::min(barLen32_, kMaxBarLen32))
                                           : kEmptyBarRepeatLen32;
            barLen32_ = 0;
            barHeldTime_ = false;
        }
        afterBarOrStart_ = true;
        beamBroken_ = true;
        line_.tokens.push_back(std::move(token));
        lastWasBar_ = true;
        resetPending(i + 1);
        return i + 1;
    }

    std::size_t note(std::size_t i) {
        Token token = startToken(TokenKind::Note, i);
        token.accidental = pendingAccidental_;
        token.octave = pendingOctave_;
        token.playbackOctave = pendingPlaybackOctave_;
        const char32_t c = text_[i];
        if (c == ch::kBarRepeat) {
            token.baseLen32 = barRepeatLen32_;
        } else if (c == ch::kNu) {
            token.baseLen32 = kMultiBarRestLen32;
        } else {
            token.baseLen32 = pendingLen32_;
        }
        return completeSlot(std::move(token), i + 1);
    }

    std::size_t chord(std::size_t open) {
        const std::size_t closeAt = findGroupClose(text_, open, U'w');
        Token token = startToken(TokenKind::Chord, open);
        token.baseLen32 = kQuarterLen32;
        bool lengthDecided = false;
        ChordNote pending;
        for (std::size_t k = open + 1; k < closeAt; ++k) {
            const char32_t c = text_[k];
            // Breaks inside an unclosed chord are skipped, so the chord swallows the lines it
            // crosses.
            if (lineBreakAt(text_, k) != 0) continue;
            if (isTimeToken(c)) {
                lengthDecided = true;
                pending.position = k;
                pending.symbol = c;
                token.chordNotes.push_back(pending);
                pending = ChordNote{};
            } else if (const auto prefix = decodePrefix(c)) {
                // Octaves and the accidental gather in the pending chord note and attach to the
                // next time character. Prefixes after the last time character are dropped.
                pending.octave += octaveOf(*prefix);
                // Only a length prefix seen before the first time character sets the chord's
                // length.
                if (!lengthDecided && prefix->underlineLetter != 0) {
                    token.baseLen32 = prefix->len32;
                    lengthDecided = true;
                }
            } else if (isAccidental(c)) {
                pending.accidental = c;
            } else if (tuplet_ && c == tuplet_->endChar) {
                tuplet_->endSeen = true;
                token.arcCloses |= c == U'V' ? kArcChannel1 : kArcChannel2;
            }
        }
        if (!token.chordNotes.empty()) {
            // The chord as a whole carries the accidental and octave of its first note.
            token.accidental = token.chordNotes.front().accidental;
            token.octave = token.chordNotes.front().octave;
        }
        const std::size_t next = std::min(closeAt + 1, text_.size());
        token.end = next;
        return completeSlot(std::move(token), next);
    }

    // Finishes a time token whose own characters end just before `after`: takes the dots and
    // blanks of its slot, applies the tuplet ratio and advances the time grid.
    std::size_t completeSlot(Token token, std::size_t after) {
        token.arcOpens = pendingArcOpens_;
        token.arcContinues = pendingArcContinues_;
        token.arcCloses |= pendingArcCloses_;
        token.opensTuplet = pendingTupletOpen_;

        // Dots and blanks up to the next time token, bar line or line end belong to this slot.
        double length = token.baseLen32;
        double lastAdded = token.baseLen32;
        std::size_t slotEnd = after;
        bool blankInSlot = false;
        for (std::size_t k = after; k < text_.size();) {
            const char32_t c = text_[k];
            // The slot stops at anything that starts a new token: a time token, a bar line, a
            // chord, a "!" group or a line break.
            if (lineBreakAt(text_, k) != 0 || isTimeToken(c) || isBarLine(c) || c == U'q' || c == U'!') {
                break;
            }
            if (c == U'#') {
                // The slot spans a following "#" group, but the walk later reaches that group
                // again and reads it as a GraceGroup of its own.
                k = std::min(findGroupClose(text_, k, U'$') + 1, text_.size());
                slotEnd = k;
                continue;
            }
            if (c == U';') {
                // Each dot adds half of what the one before it added, rounded half to even.
                // Example: a quarter (8) with three dots gets 4 + 2 + 1 = 15. A 32nd (1) with one
                // dot gets 0.5, which rounds to 0, so that dot adds nothing and is not counted.
                const double added = roundHalfEven(lastAdded / 2);
                if (added > 0) {
                    length += added;
                    lastAdded = added;
                    ++token.dots;
                }
            }
            if (c == U' ') blankInSlot = true;
            // Only dots, blanks and mark-after characters move the slot's end; any other character
            // is passed over.
            if (c == U';' || c == U' ' || hasClass(c, kMarkAfter)) slotEnd = k + 1;
            ++k;
        }
        token.end = std::max(token.end, slotEnd);
        token.dottedLen32 = length;

        if (tuplet_) token.tuplet = tupletRatio(tuplet_->count, tuplet_->explicitNormal);
        token.len32 = length * token.tuplet.factor;
        token.closesTuplet = tuplet_ && tuplet_->endSeen;

        // Bar repeats and multi-bar rests draw no underlines, so they never beam.
        token.underlines = token.symbol == ch::kBarRepeat || token.symbol == ch::kNu
                               ? 0
                               : underlineCount(token.baseLen32);
        // The underlines join only when both tokens have underlines and no blank or bar line
        // stands between them.
        token.beamToPrevious = token.underlines > 0 && previousUnderlines_ > 0 && !beamBroken_;

        token.startGrid = gridPos_;
        // The grid moves by the whole part of the length in tenths: 2.67 32nds moves it 26 units.
        gridPos_ += static_cast<long long>(wholePart(kGridUnitsPer32nd * token.len32));
        if (token.closesTuplet && token.tuplet.active()) {
            const long long step = static_cast<long long>(kGridUnitsPer32nd) * token.tuplet.normal;
            // Closing a tuplet rounds the grid up to the next multiple of 10 × normal, taking back
            // what flooring lost. Example: with normal 2, 26 + 26 + 26 = 78 becomes 80.
            gridPos_ = (gridPos_ + step - 1) / step * step;
        }
        token.endGrid = gridPos_;
        if (token.closesTuplet) tuplet_.reset();

        // Each token adds its rounded length, which keeps the bar's sum whole for the bar-repeat
        // rule.
        barLen32_ += roundHalfEven(token.len32);
        barHeldTime_ = true;
        line_.totalLen32 += token.len32;
        afterBarOrStart_ = false;
        previousUnderlines_ = token.underlines;
        // A blank inside this slot breaks the beam to the next time token.
        beamBroken_ = blankInSlot;
        lastWasBar_ = false;

        const std::size_t tokenEnd = token.end;
        line_.tokens.push_back(std::move(token));
        resetPending(after);
        // This overrides the start set by resetPending, so the characters the slot absorbed are
        // not counted again in the next token's begin.
        segmentStart_ = tokenEnd;
        // The main walk goes on just after the token: the dots and marks it took are no-ops
        // there, and a "#" group becomes a token of its own.
        return after;
    }

    std::u32string_view text_;
    TupletNumbers tuplets_;
    std::vector<VoiceLine> lines_;
    VoiceLine line_;

    std::size_t segmentStart_ = 0;
    char32_t pendingAccidental_ = 0;
    int pendingOctave_ = 0;
    int pendingPlaybackOctave_ = 0;
    int pendingLen32_ = kQuarterLen32;
    unsigned pendingArcOpens_ = 0;
    unsigned pendingArcContinues_ = 0;
    unsigned pendingArcCloses_ = 0;
    bool pendingTupletOpen_ = false;

    Visibility visibility_ = Visibility::Visible;
    std::optional<OpenTuplet> tuplet_;
    long long gridPos_ = 0;
    bool afterBarOrStart_ = true;
    bool beamBroken_ = true;
    bool lastWasBar_ = false;
    int previousUnderlines_ = 0;
    double barLen32_ = 0;
    bool barHeldTime_ = false;
    int barRepeatLen32_ = kWholeLen32;  // before the first bar line of the record
};

}  // namespace

std::vector<VoiceLine> readScore(std::u32string_view text) { return Reader(text).run(); }

}  // namespace cantivo::textcode
