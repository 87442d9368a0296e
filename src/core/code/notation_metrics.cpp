/*
 * Builds the three font-metric tables from built-in "|"-separated texts and answers look-ups by
 * whole font size. A look-up returns nothing when the size is outside 1..60 or when the tables
 * have not been built yet. notationMetrics() builds one instance on first use, so callers never
 * run CVFontInit themselves. Beat2NoteWidth rounds a duration, picks the matching note-width
 * factor of a document and clamps that factor to the int range.
 */
#include "core/code/notation_metrics.h"

#include "core/code/rounding.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace cantivo::textcode {
namespace {

// The built-in texts the tables are read from: 60 values each, separated by "|".
constexpr std::string_view kOctaveDotOffsetsText =
    "4|6|8|10|14|11|12.6|15.4|17|19|20.8|22.2|24|25.9|27.8|30.4|32.3|33.8|35.8|37.2|39.7|41.6|"
    "43.3|45|46.8|48.5|50.3|52.2|54.8|56.5|58|60|61.5|63.6|66|67.8|69.5|71|73|76.5|78|80|82|"
    "83.5|86|87.7|89.4|91.2|93|94.5|96.6|98.4|100.7|102.3|104.3|106|108|110.3|112.6|114";
constexpr std::string_view kUnderlineOffsetsText =
    "4|6|8|10|14|18|20|23|25|28|30|32|35|38|40|43|45|48|50|53|55|58|60|63|65|68|70|73|75|78|80|"
    "83|86|88|90|93|96|98|101|104|107|109|112|114|117|119|122|125|127|129|132|134|137|139|142|"
    "144|147|150|152|155";
constexpr std::string_view kNoteWidthUnitsText =
    "1|1|1|1|1|3|4|5|5|5|6|7|7|8|9|9|9|10|10|11|12|12|13|13|14|14|15|15|16|16|17|18|18|18|19|"
    "20|20|21|21|22|23|23|23|24|25|25|26|26|27|28|28|28|29|30|30|31|31|32|32|33";

// Fills entries 1.. of the table from a "|"-separated text; missing entries stay 0.
template <typename Table>
void parseTable(std::string_view text, Table& table) {
    // Entry 0 is never written, so the first value of the text lands at index 1 (font size 1). Any
    // text beyond the table's last entry is ignored.
    std::size_t index = 1;
    while (!text.empty() && index < table.size()) {
        const std::size_t bar = text.find('|');
        // The item is copied into a std::string because strtod needs a terminated buffer. With no
        // "|" left, substr takes the rest of the text. An item that strtod cannot read stores 0.
        const std::string item(text.substr(0, bar));
        table[index++] = std::strtod(item.c_str(), nullptr);
        text = bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 1);
    }
}

}  // namespace

void NotationMetrics::CVFontInit() {
    // Clearing first makes a second run give the same tables, and leaves 0 in any entry that the
    // text does not reach.
    octaveDotOffsets_.fill(0);
    underlineOffsets_.fill(0);
    noteWidthUnits_.fill(0);
    parseTable(kOctaveDotOffsetsText, octaveDotOffsets_);
    parseTable(kUnderlineOffsetsText, underlineOffsets_);
    parseTable(kNoteWidthUnitsText, noteWidthUnits_);
    // The flag is set only after all three tables are filled; until then every look-up answers
    // nothing.
    initialised_ = true;
}

std::optional<double> NotationMetrics::lookUp(const Table& table, bool ready, int fontSize) {
    if (!ready || fontSize < kMinMetricFontSize || fontSize > kMaxMetricFontSize) {
        return std::nullopt;
    }
    // The range check above keeps the index within 1..60, inside the 61-entry table.
    return table[static_cast<std::size_t>(fontSize)];
}

std::optional<double> NotationMetrics::OctaveDotOffsets(int fontSize) const {
    return lookUp(octaveDotOffsets_, initialised_, fontSize);
}

std::optional<double> NotationMetrics::UnderlineOffsets(int fontSize) const {
    return lookUp(underlineOffsets_, initialised_, fontSize);
}

std::optional<double> NotationMetrics::NoteWidthUnits(int fontSize) const {
    return lookUp(noteWidthUnits_, initialised_, fontSize);
}

std::optional<int> NotationMetrics::fontSizeIndex(double fontSizePoints) {
    // Example: 12.5 rounds to 12 and 13.5 to 14, while 0.4 rounds to 0 and is rejected.
    const double rounded = roundHalfEven(fontSizePoints);
    // Also rejects NaN, for which both comparisons are false.
    if (!(rounded >= kMinMetricFontSize && rounded <= kMaxMetricFontSize)) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

const NotationMetrics& notationMetrics() {
    // The lambda runs once, on the first call. C++ initialises a function-local static only once,
    // even when threads race to the first call.
    static const NotationMetrics metrics = [] {
        NotationMetrics built;
        built.CVFontInit();
        return built;
    }();
    return metrics;
}

int Beat2NoteWidth(double beat, const NoteWidthFactors& factors) {
    // Example: a beat of 7.6 rounds to 8 and takes note4, while 3, 16 and 32 all fall through to
    // note32.
    const double whole = roundHalfEven(beat);
    double factor = factors.note32;
    if (whole == 8) {
        factor = factors.note4;
    } else if (whole == 4) {
        factor = factors.note8;
    } else if (whole == 2) {
        factor = factors.note16;
    }
    // A factor comes from a document setting; keep it in int range whatever it holds.
    const double rounded = roundHalfEven(factor);
    // NaN and any value at or below INT_MIN give 0; values at or above INT_MAX are clamped to
    // INT_MAX.
    if (!(rounded > std::numeric_limits<int>::min())) return 0;  // also NaN
    return rounded < std::numeric_limits<int>::max() ? static_cast<int>(rounded)
                                                     : std::numeric_limits<int>::max();
}

}  // namespace cantivo::textcode
