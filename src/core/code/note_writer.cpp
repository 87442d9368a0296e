#include "core/code/note_writer.h"

#include "core/code/rounding.h"

namespace cantivo::textcode {
namespace {

constexpr int kSemitones = 12;
constexpr int kLowestBand = 3;   // two octaves down
constexpr int kMiddleBand = 5;   // note 60 is degree "1"
constexpr int kHighestBand = 7;  // two octaves up

// Prefix by octave band (3..7) and length 8, 4, 2, 1.
constexpr std::u32string_view kBandPrefixes[5][4] = {
    {U"(", U"m", U",", U"."},
    {U"*", U"v", U"b", U"n"},
    {U"", U"z", U"x", U"c"},
    {U"8", U"8z", U"8x", U"8c"},
    {U"9", U"9z", U"9x", U"9c"},
};

// Column of kBandPrefixes for length 8, 4, 2, 1; -1 for any other length.
int prefixColumn(int len32) {
    switch (len32) {
        case 8: return 0;
        case 4: return 1;
        case 2: return 2;
        case 1: return 3;
        default: return -1;
    }
}

std::u32string_view bandPrefix(int band, int len32) {
    const int column = prefixColumn(len32);
    // A length without a duration letter keeps only the octave mark of the band.
    const std::u32string_view* row = kBandPrefixes[band - kLowestBand];
    return column < 0 ? row[0] : row[column];
}

// Sharp spelling of each pitch class: degree digit and whether a "<" precedes it.
struct Spelled {
    char32_t degree;
    bool altered;
};
constexpr Spelled kSharpSpelling[kSemitones] = {
    {U'1', false}, {U'1', true}, {U'2', false}, {U'2', true}, {U'3', false}, {U'4', false},
    {U'4', true},  {U'5', false}, {U'5', true}, {U'6', false}, {U'6', true}, {U'7', false}};
constexpr Spelled kFlatSpelling[kSemitones] = {
    {U'1', false}, {U'2', true}, {U'2', false}, {U'3', true}, {U'3', false}, {U'4', false},
    {U'5', true},  {U'5', false}, {U'6', true}, {U'6', false}, {U'7', true}, {U'7', false}};

bool inMemoryRange(int note) { return note >= 0 && note < AccidentalMemory::kNoteCount; }

}  // namespace

char32_t AccidentalMemory::at(int naturalPitch) const {
    return inMemoryRange(naturalPitch) ? inForce_[static_cast<std::size_t>(naturalPitch)] : 0;
}

void AccidentalMemory::set(int naturalPitch, char32_t accidental) {
    if (inMemoryRange(naturalPitch)) inForce_[static_cast<std::size_t>(naturalPitch)] = accidental;
}

std::u32string NoteToText(int note, int len32, std::u32string_view accidentalPreference,
                          std::u32string_view infix, const NoteEntryState& state,
                          AccidentalMemory& memory) {
    if (note == kRestNote) {
        std::u32string rest(bandPrefix(kMiddleBand, len32));
        rest.push_back(U'0');
        return rest;
    }

    char32_t preference = accidentalPreference.empty() ? 0 : accidentalPreference.front();
    if (preference != U'<' && preference != U'>') {
        preference = state.spelling == NoteEntryState::kFlats ? U'>' : U'<';
    }

    const int band = static_cast<int>(wholePart(static_cast<double>(note) / kSemitones));
    if (band < kLowestBand || band > kHighestBand) {
        std::u32string placeholder(bandPrefix(kMiddleBand, len32));
        placeholder.append(infix);
        placeholder.push_back(U'o');
        return placeholder;
    }

    const int pitchClass = note - band * kSemitones;
    const Spelled spelled =
        (preference == U'>' ? kFlatSpelling : kSharpSpelling)[pitchClass];

    std::u32string token;
    if (spelled.altered) {
        // The memory is keyed by the written degree: the natural pitch below a sharp, above a flat.
        const int degreePitch = preference == U'>' ? note + 1 : note - 1;
        if (memory.at(degreePitch) != preference) {
            token.push_back(preference);
            memory.set(degreePitch, preference);
        }
    } else if (memory.at(note) != 0) {
        token.push_back(U'|');
        memory.set(note, 0);
    }
    token.append(bandPrefix(band, len32));
    token.append(infix);
    token.push_back(spelled.degree);
    return token;
}

}  // namespace cantivo::textcode
