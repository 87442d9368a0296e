#pragma once

#include <array>
#include <optional>

namespace cantivo::textcode {

// Font sizes (points, rounded) that the metric tables hold values for.
inline constexpr int kMinMetricFontSize = 1;
inline constexpr int kMaxMetricFontSize = 60;

// The three metric tables of the notation fonts, indexed by whole font size 1..60.
// Values are pixels at the screen's resolution; callers multiply by twips per pixel.
// A size outside 1..60 has no value (std::nullopt), which stops the engraving of that record.
class NotationMetrics {
public:
    NotationMetrics() = default;

    // Builds the three tables from their built-in texts. Before it runs every look-up is empty.
    void CVFontInit();
    bool isInitialised() const { return initialised_; }

    // Vertical offset from the top of a note's text cell of the octave dots above the note,
    // of arcs and of the stacking step of chords.
    std::optional<double> OctaveDotOffsets(int fontSize) const;
    // Vertical offset from the top of the text cell of the first duration underline and of
    // the octave dots below the note.
    std::optional<double> UnderlineOffsets(int fontSize) const;
    // The note width unit: base of horizontal note spacing, octave-dot size and underline cuts.
    std::optional<double> NoteWidthUnits(int fontSize) const;

    // The table index of a font size in points: rounded (halves to even); empty outside 1..60.
    static std::optional<int> fontSizeIndex(double fontSizePoints);

private:
    using Table = std::array<double, kMaxMetricFontSize + 1>;  // index 0 unused
    static std::optional<double> lookUp(const Table& table, bool ready, int fontSize);

    bool initialised_ = false;
    Table octaveDotOffsets_{};
    Table underlineOffsets_{};
    Table noteWidthUnits_{};
};

// The program's tables, built once on first use and read-only afterwards.
const NotationMetrics& notationMetrics();

// The four note-width factors of a document (`Note4Width` .. `Note32Width`); an empty
// setting reads as 0.
struct NoteWidthFactors {
    double note4 = 0;
    double note8 = 0;
    double note16 = 0;
    double note32 = 0;
};

// The note-width factor of a duration in 32nds: 8 -> note4, 4 -> note8, 2 -> note16, any other
// value -> note32. The beat is rounded first and the factor is returned rounded (halves to even).
int Beat2NoteWidth(double beat, const NoteWidthFactors& factors);

}  // namespace cantivo::textcode
