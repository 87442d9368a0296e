#pragma once

#include <QImage>

namespace cantivo::widgets {

// The mark strips of Cantivo's own check box and option button: 78 x 13, six 13 x 13 frames side
// by side: 0 unchecked, 1 unchecked under the pointer, 2 unchecked disabled, 3 checked, 4 checked
// under the pointer, 5 grayed (also a disabled checked control).
inline constexpr int kMarkSize = 13;
inline constexpr int kMarkFrames = 6;

QImage CheckMarkStrip();
QImage OptionMarkStrip();

}  // namespace cantivo::widgets
