#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cantivo::layout {

// Slot markers. They lie above U+10FFFF, so no character of a stored text (which is decoded
// to valid code points) can be taken for one.
namespace marker {
inline constexpr char32_t kBarGroup = 0x110001;   // a bar-line group that ends a bar starts here
inline constexpr char32_t kAlign = 0x110002;      // align the following note head
inline constexpr char32_t kStart = 0x110003;      // left for the drawing pass
inline constexpr char32_t kChordGaps = 0x110004;  // the gap counts of a chord, in Slot::chords
}  // namespace marker

constexpr bool isSlotMarker(char32_t c) { return c > 0x10FFFF; }

inline constexpr int kMaxChordNotes = 20;
// Dot rows above chord notes 1..20 (index 0 is note 1).
using ChordGaps = std::array<std::uint8_t, kMaxChordNotes>;

// What starts at one grid position in one voice line, in text order.
struct Slot {
    long gridUnits = 0;
    std::u32string text;
    std::vector<ChordGaps> chords;  // one per kChordGaps marker, in order
    int noteHeads = 0;              // time tokens whose head position is recorded
};

// The slots of one voice line, ordered by grid position.
class SlotList {
public:
    // Appends to the slot at the position, creating it when there is none.
    Slot& at(long gridUnits);
    const Slot* find(long gridUnits) const;
    const std::vector<Slot>& all() const { return slots_; }

private:
    std::vector<Slot> slots_;
};

}  // namespace cantivo::layout
