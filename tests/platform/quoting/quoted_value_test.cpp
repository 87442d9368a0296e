/*
 * Tests quotedValue. A value of up to kMaxQuotedChars characters is returned as it is. A longer
 * one keeps its first kMaxQuotedChars characters, followed by an ellipsis and its full length in
 * characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/quoting/quoted_value.h"

namespace cantivo::platform {
namespace {

// Repeats unit n times, so the value's length in characters is n even when unit takes several
// bytes.
std::string times(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(QuotedValue, ShortValuesStandWholeAndLongOnesAreCutAtACharacterWithTheirLength) {
  const std::string han = "\xE5\xAE\x8B";  // one character of three bytes
  struct Case {
    const char* name;
    std::string value;
    std::string quoted;
  };
  // The three-byte character shows that the cut and the count go by UTF-8 characters: 1000
  // characters (3000 bytes) report 1000.
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "Liberation Sans", "Liberation Sans"},
      {"exactly the most", times("a", kMaxQuotedChars), times("a", kMaxQuotedChars)},
      {"one past the most", times("a", kMaxQuotedChars + 1),
       times("a", kMaxQuotedChars) + "\u2026 (" + std::to_string(kMaxQuotedChars + 1) + " characters)"},
      {"a megabyte", times("x", 1 << 20), times("x", kMaxQuotedChars) + "\u2026 (1048576 characters)"},
      {"characters of several bytes", times(han, 1000), times(han, kMaxQuotedChars) + "\u2026 (1000 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quotedValue(c.value), c.quoted);
  }
}

}  // namespace
}  // namespace cantivo::platform
