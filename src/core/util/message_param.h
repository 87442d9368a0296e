#pragma once

#include <cstdint>

namespace cantivo::util {

// The x mouse position of a window-message parameter: its low 16 bits, signed.
constexpr int GetXFromLParam(std::int32_t param) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(param) & 0xFFFFu);
}

// The y mouse position: the high 16 bits, signed.
constexpr int GetYFromLParam(std::int32_t param) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(param) >> 16);
}

// Packs a position the way a window message carries it.
constexpr std::int32_t MakeLParam(int x, int y) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) |
                                   (static_cast<std::uint32_t>(x) & 0xFFFFu));
}

}  // namespace cantivo::util
