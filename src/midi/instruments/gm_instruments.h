#pragma once

#include <array>
#include <string_view>

namespace cantivo::midi {

inline constexpr int kProgramCount = 128;

// The instrument list: one item per General MIDI program in program order, "<program> <name>";
// the item index is the program number.
const std::array<std::string_view, kProgramCount>& instrumentItems();

}  // namespace cantivo::midi
