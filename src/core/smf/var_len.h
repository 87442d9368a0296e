#pragma once

#include <cstdint>
#include <vector>

namespace cantivo::smf {

// The largest value a variable-length quantity of four bytes holds.
inline constexpr std::uint32_t kMaxVarLen = 0x0FFFFFFF;

// Appends value as a standard MIDI variable-length quantity (7 bits a byte, most significant
// group first, the high bit set on every byte but the last); false, with nothing appended,
// when it needs more than four bytes.
bool appendVarLen(std::uint32_t value, std::vector<std::uint8_t>& out);

// Appends value big-endian in `bytes` bytes (1..4).
void appendBigEndian(std::uint32_t value, int bytes, std::vector<std::uint8_t>& out);

}  // namespace cantivo::smf
