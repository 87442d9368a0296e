/*
 * Converts texts and positions between the model (code points, CR LF breaks) and the widget
 * (UTF-16 units, one "\n" per break). Both position functions walk the model text, counting a CR
 * LF as one unit and a code point from U+10000 up as two.
 */
#include "editor/inline_editor/widget_positions.h"

#include <QList>

namespace cantivo::editor::inline_editor {
namespace {

constexpr char32_t kFirstAstral = 0x10000;

// Code points from U+10000 up take a surrogate pair in UTF-16.
int unitsOf(char32_t c) { return c >= kFirstAstral ? 2 : 1; }

}  // namespace

std::u32string normalizeLineBreaks(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      out += U"\r\n";
      // A CR followed by LF is consumed as one break, so it is not doubled.
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    } else if (c == U'\n') {
      out += U"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

QString widgetText(std::u32string_view model) {
  QString out;
  out.reserve(static_cast<qsizetype>(model.size()));
  for (std::size_t i = 0; i < model.size(); ++i) {
    // A CR LF becomes one "\n"; a lone CR passes through as it is.
    if (model[i] == U'\r' && i + 1 < model.size() && model[i + 1] == U'\n') {
      out += QLatin1Char('\n');
      ++i;
      continue;
    }
    const char32_t c = model[i];
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

std::u32string modelText(const QString& widget) {
  const QList<uint> units = widget.toUcs4();
  std::u32string text(units.begin(), units.end());
  // The widget may hand back paragraph separators for its line breaks.
  for (char32_t& c : text) {
    if (c == U'\u2029') c = U'\n';
  }
  return normalizeLineBreaks(text);
}

int widgetPosition(std::u32string_view model, std::size_t pos) {
  int units = 0;
  for (std::size_t i = 0; i < model.size() && i < pos; ++i) {
    if (model[i] == U'\r' && i + 1 < model.size() && model[i + 1] == U'\n') {
      if (i + 1 == pos) return units;  // between CR and LF
      ++units;
      ++i;
      continue;
    }
    // Example: "a" then an astral character then "b", position 2, gives 3 units.
    units += unitsOf(model[i]);
  }
  return units;
}

std::size_t modelPosition(std::u32string_view model, int pos) {
  int units = 0;
  std::size_t i = 0;
  // Example: model "a\r\nb" and widget position 2 yield 3, before "b". A widget position inside a
  // surrogate pair maps past that whole code point.
  while (i < model.size() && units < pos) {
    if (model[i] == U'\r' && i + 1 < model.size() && model[i + 1] == U'\n') {
      units += 1;
      i += 2;
      continue;
    }
    units += unitsOf(model[i]);
    ++i;
  }
  return i;
}

}  // namespace cantivo::editor::inline_editor
