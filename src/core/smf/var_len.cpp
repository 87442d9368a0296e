/*
 * Writes integers in the byte forms of a standard MIDI file: variable-length quantities and
 * fixed-width big-endian fields.
 */
#include "core/smf/var_len.h"

#include <array>

namespace cantivo::smf {

bool appendVarLen(std::uint32_t value, std::vector<std::uint8_t>& out) {
    if (value > kMaxVarLen) return false;
    std::array<std::uint8_t, 4> groups{};
    int count = 0;
    do {
        // The groups are gathered least significant first, and the do loop gives zero one group,
        // so 0 appends the single byte 0x00.
        groups[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // Written in reverse order: 200 gives the groups 0x48, 0x01 and is appended as 0x81 0x48.
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(groups[static_cast<std::size_t>(i)] | (i > 0 ? 0x80 : 0)));
    return true;
}

void appendBigEndian(std::uint32_t value, int bytes, std::vector<std::uint8_t>& out) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace cantivo::smf
