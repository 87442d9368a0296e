/*
 * Tests two small helpers. GetXFromLParam and GetYFromLParam read the low and high 16 bits of a
 * 32-bit parameter as signed words, and MakeLParam builds such a parameter. FileNameFromPath
 * returns the text after the last "/" or "\", and an empty string when the path ends in a
 * separator.
 */
#include "core/util/file_name.h"
#include "core/util/message_param.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cantivo::util {
namespace {

struct ParamCase {
  std::int32_t param;
  int x;
  int y;
};

TEST(MessageParam, SplitsSignedWords) {
  // Each half is sign-extended on its own. For 0xFFFEFFF6 the low word 0xFFF6 gives x = -10 and
  // the high word 0xFFFE gives y = -2, and 0x8000 is the first value of a word to turn negative.
  const ParamCase cases[] = {
      {0, 0, 0},
      {0x0000FFFF, -1, 0},
      {65536 * 3, 0, 3},
      {MakeLParam(120, 45), 120, 45},
      {0x00007FFF, 32767, 0},
      {0x00008000, -32768, 0},
      {static_cast<std::int32_t>(0xFFFF0000u), 0, -1},
      {static_cast<std::int32_t>(0xFFFEFFF6u), -10, -2},
      {MakeLParam(-300, -7), -300, -7},
  };
  for (const ParamCase& c : cases) {
    EXPECT_EQ(GetXFromLParam(c.param), c.x) << std::hex << c.param;
    EXPECT_EQ(GetYFromLParam(c.param), c.y) << std::hex << c.param;
  }
}

TEST(FileNameFromPath, TakesTextAfterLastSeparator) {
  // Both separators count on every platform, and the last one of either kind wins:
  // "doc\sub/mixed.cvd" gives "mixed.cvd".
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\scores\\song.cvd", "song.cvd"},
      {"/home/u/scores/song.cvd", "song.cvd"},
      {"song.cvd", "song.cvd"},
      {"C:\\scores\\", ""},
      {"/home/u/", ""},
      {"", ""},
      {"doc\\sub/mixed.cvd", "mixed.cvd"},
      {"a/b\\c.cvd", "c.cvd"},
  };
  for (const auto& [path, name] : cases) {
    EXPECT_EQ(FileNameFromPath(QString::fromUtf8(path)).toStdString(), name) << path;
  }
}

}  // namespace
}  // namespace cantivo::util
