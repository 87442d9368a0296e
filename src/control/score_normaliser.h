#pragma once

#include <string>
#include <string_view>

namespace cantivo::control {

// Reduces score text (bytes of UTF-8) to the characters the player reads. Each "Q" or "Z"
// gets the tuplet letter that follows it, or, when an arc end comes first, closers that
// break the tie when the arc spans notes of another pitch.
std::string normaliseScore(std::string_view score);

} // namespace cantivo::control
