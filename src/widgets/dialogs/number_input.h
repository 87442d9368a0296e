#pragma once

#include <QString>

#include <optional>

namespace cantivo::dialogs {

// The number typed into a number box as a 16-bit integer: blanks around it allowed, a
// fraction rounded to the nearest integer with halves to the even one. Nothing when the text
// is no number or the result lies outside -32768 to 32767.
std::optional<qint16> ParseInputNumber(const QString& text);

}  // namespace cantivo::dialogs
