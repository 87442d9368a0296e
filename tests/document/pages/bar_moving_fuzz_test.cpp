#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "document/pages/bar_moving.h"

namespace cantivo::document {
namespace {

// Random score texts from notes, bar lines, blanks, other code letters and line breaks.
std::u32string randomText(std::mt19937& rng, int lines) {
  static const std::u32string kAlphabet = U"1234567:o /?{[]\"\u03BC\u20AC\u03A3\u03BD<>|qwZVe\\P;.,";
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::u32string text;
  for (int i = 0; i < lines; ++i) {
    if (i > 0) text += U"\r\n";
    for (int n = length(rng); n > 0; --n) text += kAlphabet[pick(rng)];
  }
  return text;
}

int lineCount(const std::u32string& t) {
  int n = 1;
  for (size_t at = t.find(U"\r\n"); at != std::u32string::npos; at = t.find(U"\r\n", at + 2)) ++n;
  return n;
}

// With as many voices on both sides nothing is added or lost: the characters only move.
TEST(Move1BarFuzzTest, CharactersOnlyMoveAndVoiceCountsStay) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> voices(1, 4);
  for (int round = 0; round < 3000; ++round) {
    const int n1 = voices(rng);
    const int n2 = round % 2 ? n1 : voices(rng);
    std::u32string t1 = randomText(rng, n1), t2 = randomText(rng, n2);
    const std::u32string before = t1 + t2;
    const auto dir = round % 3 ? BarDirection::kBackward : BarDirection::kForward;
    Move1Bar(t1, t2, dir);
    ASSERT_EQ(lineCount(t1), n1);
    ASSERT_EQ(lineCount(t2), n2);
    if (n1 == n2) {
      std::u32string a = before, b = t1 + t2;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      ASSERT_EQ(a, b) << "round " << round;
    } else {
      ASSERT_GE(t1.size() + t2.size(), before.size());
    }
  }
}

}  // namespace
}  // namespace cantivo::document
