/*
 * Converts between the value kinds of a field, with locale-independent number parsing and
 * formatting. Text becomes a number only when the whole trimmed string parses. Otherwise it is
 * matched against the words true and false without ASCII case, and toBool also accepts
 * yes/no/on/off. Doubles become integers by rounding to nearest, and failures raise DbError codes
 * that the field layer rewraps with a field name.
 */
#include "platform/db/value.h"


#include <charconv>
#include <cmath>
#include <limits>

#include "platform/db/db_error.h"
#include "platform/quoting/quoted_value.h"

namespace cantivo::db {
namespace {

// Only spaces and tabs count as blanks; a newline is kept, so "12\n" does not parse.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// ASCII-only case folding; bytes of multi-byte UTF-8 sequences must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The ±9.2e18 limit stays inside the int64 range, so the cast is defined. std::nearbyint under the
// default rounding mode rounds half to even: 2.5 gives 2 and 3.5 gives 4.
std::int64_t roundToInt(double d) {
  if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) {
    throw DbError(ErrorCode::kNumericOverflow, "number out of range");
  }
  return static_cast<std::int64_t>(std::nearbyint(d));
}

}  // namespace

bool parseNumber(std::string_view text, double& out) {
  text = trimBlanks(text);
  // std::from_chars rejects a leading plus sign, so it is removed after trimming. "+ 5" still
  // fails, because the blank left behind is not trimmed again.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed, so "12abc" is rejected rather than read as 12.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// std::to_chars without a precision gives the shortest form that reads back the same value, e.g.
// 0.1 as "0.1".
std::string formatNumber(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Formatting the float itself, not its widened double, gives 0.1f as "0.1" instead of
// "0.10000000149011612".
std::string formatSingle(float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::int64_t Value::toInt() const {
  switch (kind()) {
    case Kind::kNull: throw DbError(ErrorCode::kInvalidUseOfNull, "invalid use of null");
    case Kind::kInteger: return std::get<std::int64_t>(data_);
    case Kind::kDouble: return roundToInt(std::get<double>(data_));
    // true converts to -1, matching the -1/0 form booleans are stored in.
    case Kind::kBool: return std::get<bool>(data_) ? -1 : 0;
    case Kind::kText: {
      const std::string& s = std::get<std::string>(data_);
      double d = 0;
      if (parseNumber(s, d)) return roundToInt(d);
      if (equalsNoCase(trimBlanks(s), "true")) return -1;
      if (equalsNoCase(trimBlanks(s), "false")) return 0;
      throw DbError(ErrorCode::kTypeMismatch, "not a number: " + platform::quotedValue(s));
    }
  }
  return 0;
}

double Value::toDouble() const {
  switch (kind()) {
    case Kind::kNull: throw DbError(ErrorCode::kInvalidUseOfNull, "invalid use of null");
    case Kind::kInteger: return static_cast<double>(std::get<std::int64_t>(data_));
    case Kind::kDouble: return std::get<double>(data_);
    case Kind::kBool: return std::get<bool>(data_) ? -1.0 : 0.0;
    case Kind::kText: {
      const std::string& s = std::get<std::string>(data_);
      double d = 0;
      if (parseNumber(s, d)) return d;
      if (equalsNoCase(trimBlanks(s), "true")) return -1;
      if (equalsNoCase(trimBlanks(s), "false")) return 0;
      throw DbError(ErrorCode::kTypeMismatch, "not a number: " + platform::quotedValue(s));
    }
  }
  return 0;
}

bool Value::toBool() const {
  switch (kind()) {
    case Kind::kNull: throw DbError(ErrorCode::kInvalidUseOfNull, "invalid use of null");
    case Kind::kInteger: return std::get<std::int64_t>(data_) != 0;
    case Kind::kDouble: return std::get<double>(data_) != 0.0;
    case Kind::kBool: return std::get<bool>(data_);
    case Kind::kText: {
      std::string_view s = trimBlanks(std::get<std::string>(data_));
      // Word forms are tried before numbers, so "on" is true, and "2" is true through the non-zero
      // rule.
      if (equalsNoCase(s, "true") || equalsNoCase(s, "yes") || equalsNoCase(s, "on")) return true;
      if (equalsNoCase(s, "false") || equalsNoCase(s, "no") || equalsNoCase(s, "off")) return false;
      double d = 0;
      if (parseNumber(s, d)) return d != 0.0;
      throw DbError(ErrorCode::kTypeMismatch, "not a truth value: " + std::string(s));
    }
  }
  return false;
}

std::string Value::toText() const {
  switch (kind()) {
    // Null reads as empty text rather than raising, unlike the numeric conversions.
    case Kind::kNull: return {};
    case Kind::kInteger: return std::to_string(std::get<std::int64_t>(data_));
    case Kind::kDouble: return formatNumber(std::get<double>(data_));
    case Kind::kBool: return std::get<bool>(data_) ? "True" : "False";
    case Kind::kText: return std::get<std::string>(data_);
  }
  return {};
}

}  // namespace cantivo::db
