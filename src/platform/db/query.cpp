/*
 * Turns a pattern with "*" and "?" wildcards into the engine's LIKE form, escaping the engine's
 * own wildcards and the escape character with a backslash.
 */
#include "platform/db/query.h"

namespace cantivo::db {

// For example, "a*[?]b%" becomes "a%?b\%". A "[" with no "]" two places on is kept as a plain
// character.
std::string likePattern(std::string_view jet) {
  std::string out;
  out.reserve(jet.size() + 4);
  for (size_t i = 0; i < jet.size(); ++i) {
    const char c = jet[i];
    if (c == '[' && i + 2 < jet.size() && jet[i + 2] == ']') {
      // A one-character class stands for that character itself.
      const char lit = jet[i + 1];
      if (lit == '%' || lit == '_' || lit == '\\') out += '\\';
      out += lit;
      i += 2;
    } else if (c == '*') {
      out += '%';
    } else if (c == '?') {
      out += '_';
    } else if (c == '%' || c == '_' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace cantivo::db
