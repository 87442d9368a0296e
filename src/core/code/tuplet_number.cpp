/*
 * Works out the number shown on a tuplet group. It walks the code text from where the group's
 * stretch begins, sums note lengths in 32nds, and matches the sum against a count times a power of
 * two. TupletNumbers caches that walk for neighbouring openers. tupletRatio turns a count and an
 * optional explicit normal count into a scaling factor. readDigitCodes reads the digit codes
 * giving that normal count and saturates large values so tupletRatio rejects them.
 */
#include "core/code/tuplet_number.h"

#include "core/code/char_classes.h"
#include "core/code/duration_tables.h"
#include "core/code/text_lines.h"

#include <algorithm>

namespace cantivo::textcode {
namespace {

// Exponent of the longest duration; a whole note deliberately allows powers up to 2^8.
int longestExponent(double longest) {
    // Only exact lengths of 32, 16, 8, 4 or 2 give a power. Any other longest length, such as 0
    // for an empty group, gives 0, so the sum can match only n itself.
    if (longest == 32) return 8;
    if (longest == 16) return 4;
    if (longest == 8) return 3;
    if (longest == 4) return 2;
    if (longest == 2) return 1;
    return 0;
}

// Index just after the closing character of a group opened at `open`, or the line end.
std::size_t skipGroup(std::u32string_view text, std::size_t open, char32_t close) {
    // Stops at a line break and returns its index, so an unclosed group ends there and the
    // caller's loop, which tests lineBreakAt, stops too.
    std::size_t i = open + 1;
    while (i < text.size() && text[i] != close && lineBreakAt(text, i) == 0) ++i;
    return i < text.size() && text[i] == close ? i + 1 : i;
}

}  // namespace

int jsuandly(std::size_t position, std::u32string_view text, char32_t endChar) {
    position = std::min(position, text.size());
    std::size_t start = position;
    // Steps back past everything up to the previous time token, "w" or line end, so the walk
    // starts just after the last note or chord before the opener.
    while (start > 0 && !lineBreakEndsAt(text, start)) {
        const char32_t c = text[start - 1];
        if (isTimeToken(c) || c == U'w') break;
        --start;
    }

    // A prefix sets current and every add resets it to a quarter, so a prefix governs only the
    // next note.
    double current = kQuarterLen32;
    double lastAdded = 0;
    double sum = 0;
    double longest = 0;
    bool endSeen = false;
    // While the first run of ":" tokens is Open, their lengths add into longest as one note. The
    // next ordinary time token or chord makes it Over, and later dashes are then compared singly.
    enum class DashRun { NotYet, Open, Over } dashRun = DashRun::NotYet;

    auto add = [&](double added, bool isDash) {
        if (isDash && dashRun != DashRun::Over) {
            dashRun = DashRun::Open;
            longest += added;
        } else {
            longest = std::max(longest, added);
        }
        sum += added;
        lastAdded = added;
        current = kQuarterLen32;
    };

    // The sum never falls, and no tuplet number times a power of two goes past this.
    constexpr double kLargestFittingSum = double(kMaxTupletCount) * (1 << 8);
    std::size_t i = start;
    // Once the sum passes the limit no count can match, so the walk stops early.
    while (i < text.size() && lineBreakAt(text, i) == 0 && sum <= kLargestFittingSum) {
        const char32_t c = text[i];
        // Meeting endChar does not end the walk: the next time token or chord after it is still
        // added before the loop breaks.
        if (c == endChar) {
            endSeen = true;
            ++i;
            continue;
        }
        if (const auto prefix = decodePrefix(c); prefix && prefix->underlineLetter != 0) {
            current = prefix->len32;
            ++i;
            continue;
        }
        // "!" groups closed by "@" and "#" groups closed by "$" are skipped whole and add no
        // length.
        if (c == U'!' || c == U'#') {
            i = skipGroup(text, i, c == U'!' ? U'@' : U'$');
            continue;
        }
        if (c == U'q') {
            const std::size_t end = skipGroup(text, i, U'w');
            // The chord lasts as long as the first duration prefix before its first note.
            double chordLen = kQuarterLen32;
            bool decided = false;
            for (std::size_t k = i + 1; k < end; ++k) {
                // An endChar inside the chord is noted even after its length is decided.
                if (text[k] == endChar) endSeen = true;
                if (decided) continue;
                // A time token before any prefix fixes the chord at a quarter.
                if (isTimeToken(text[k])) {
                    decided = true;
                } else if (const auto prefix = decodePrefix(text[k]); prefix && prefix->underlineLetter != 0) {
                    chordLen = prefix->len32;
                    decided = true;
                }
            }
            if (dashRun == DashRun::Open) dashRun = DashRun::Over;
            add(chordLen, false);
            i = end;
            if (endSeen) break;
            continue;
        }
        const bool timeToken = isTimeToken(c);
        if (timeToken || c == U';') {
            const bool isDash = c == U':';
            if (timeToken && !isDash && dashRun == DashRun::Open) dashRun = DashRun::Over;
            // A ";" adds half of the last added length, so after an 8 it adds 4. A leading ";"
            // adds 0. Because ";" is not a time token, it neither closes a dash run nor ends the
            // walk.
            add(c == U';' ? lastAdded / 2 : current, isDash);
            ++i;
            if (timeToken && endSeen) break;
            continue;
        }
        ++i;
    }

    const int k = longestExponent(longest);
    // The smallest n wins, trying the largest power first. Sum 24 with longest 8 (k=3): n=2 gives
    // 16, 8, 4 and 2, none equal; n=3 gives 24, so the result is 3.
    for (int n = kMinTupletCount; n <= kMaxTupletCount; ++n) {
        for (int e = k; e >= 0; --e) {
            if (sum == static_cast<double>(n) * static_cast<double>(1 << e)) return n;
        }
    }
    return 0;
}

// Reuses lastNumber_ when endChar is unchanged and no line end, time token or "w" lies between the
// previous position and this one. In that case jsuandly would walk back to the same start.
int TupletNumbers::at(std::size_t position, char32_t endChar) {
    position = std::min(position, text_.size());
    bool sameStart = last_ && endChar == lastEnd_ && position >= *last_;
    for (std::size_t k = sameStart ? *last_ + 1 : position + 1; sameStart && k <= position; ++k) {
        const char32_t c = text_[k - 1];
        sameStart = !lineBreakEndsAt(text_, k) && !isTimeToken(c) && c != U'w';
    }
    if (!sameStart) lastNumber_ = jsuandly(position, text_, endChar);
    // Recorded on every call, so the next check only scans the gap since this position.
    last_ = position;
    lastEnd_ = endChar;
    return lastNumber_;
}

TupletRatio tupletRatio(int count, std::optional<long long> explicitNormal) {
    TupletRatio ratio;
    if (count < kMinTupletCount) return ratio;
    if (explicitNormal) {
        // An explicit normal that is out of range returns the default ratio, count 1, which is
        // inactive.
        if (*explicitNormal <= 0 || *explicitNormal > kMaxTupletNormal) return ratio;
        ratio.count = count;
        if (count == 2) {
            ratio.normal = 6;
            ratio.factor = 2.0 / 3.0;
        } else {
            ratio.normal = static_cast<int>(*explicitNormal);
            ratio.factor = static_cast<double>(ratio.normal) / count;
        }
        return ratio;
    }
    ratio.count = count;
    // Without an explicit normal, 2 and 4 use 3, 8 uses 6, and any other count uses the largest
    // power of two not above it. For example, 5 gives 4 with factor 0.8.
    if (count == 2 || count == 4) {
        ratio.normal = 3;
    } else if (count == 8) {
        ratio.normal = 6;
    } else {
        int power = 1;
        while (power * 2 <= count) power *= 2;
        ratio.normal = power;
    }
    ratio.factor = static_cast<double>(ratio.normal) / count;
    return ratio;
}

std::optional<DigitCodeNumber> readDigitCodes(std::u32string_view text, std::size_t position) {
    DigitCodeNumber number;
    while (position + number.length < text.size()) {
        const int digit = digitCodeValue(text[position + number.length]);
        if (digit < 0) break;
        // Clamping at kMaxTupletNormal + 1 keeps long digit runs from overflowing, and tupletRatio
        // rejects that value.
        number.value = std::min<long long>(number.value * 10 + digit, kMaxTupletNormal + 1LL);
        ++number.length;
    }
    if (number.length == 0) return std::nullopt;
    return number;
}

}  // namespace cantivo::textcode
