/*
 * Expands placeholders in a language text with a single scan that picks, at each position, the
 * longest matching placeholder; ExpandLineBreaks is the case of the one placeholder "[R]".
 */
#include "core/lang/placeholders.h"

namespace cantivo::lang {

QString ReplacePlaceholders(const QString& text, std::initializer_list<Placeholder> values) {
  QString out;
  out.reserve(text.size());
  const QStringView view(text);
  qsizetype pos = 0;
  while (pos < view.size()) {
    const Placeholder* best = nullptr;
    for (const Placeholder& value : values) {
      // An empty placeholder is skipped, because it would match at every position without moving
      // pos forward.
      if (value.first.isEmpty() || !view.mid(pos).startsWith(value.first)) continue;
      if (!best || value.first.size() > best->first.size()) best = &value;
    }
    if (best) {
      out += best->second;
      pos += best->first.size();
    } else {
      out += view[pos];
      ++pos;
    }
  }
  return out;
}

QString ExpandLineBreaks(const QString& text) {
  return ReplacePlaceholders(text, {{u"[R]", QStringLiteral("\r\n")}});
}

}  // namespace cantivo::lang
