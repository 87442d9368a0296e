/*
 * Checks keySignText, which builds the text of a key signature from a KeySignChoice. A lone key
 * keeps only "1=" and the key, with a leading "b" written as "." and a leading "#" as "-". With
 * keyChange set, both degrees are added, each with the marks ticked for its side.
 */
#include "editor/insert_dialogs/key_sign.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

TEST(KeySignText, KeyAloneMapsSharpsAndFlats) {
  const struct {
    const char* key;
    const char* text;
  } cases[] = {{"C", "1=C"}, {"bB", "1=.B"}, {"#F", "1=-F"}, {"bE", "1=.E"}, {"#C", "1=-C"}};
  for (const auto& c : cases) {
    KeySignChoice choice;
    choice.key = c.key;
    // The degrees are ignored without a key change.
    choice.frontDegree = 5;
    choice.front.up = true;
    // The key goes into the failure message, so a failing case names itself.
    EXPECT_EQ(keySignText(choice), c.text) << c.key;
  }
}

TEST(KeySignText, KeyChangeWritesBothDegreesWithTheirMarks) {
  KeySignChoice choice;
  choice.key = "D";
  choice.keyChange = true;
  choice.frontDegree = 5;
  choice.front.up = true;
  choice.backDegree = 1;
  choice.back.higher = true;
  EXPECT_EQ(keySignText(choice), ";1=DK?-5=@81L");

  // The same choice is reused, but every mark of both sides is set again, so nothing from the
  // first expectation carries over; the flat key "bA" shows as ".A" here too.
  choice.key = "bA";
  choice.frontDegree = 3;
  choice.front = {.up = false, .down = true, .higher = false, .lower = true};
  choice.backDegree = 7;
  choice.back = {.up = false, .down = true, .higher = false, .lower = true};
  EXPECT_EQ(keySignText(choice), ";1=.AK?.:3=@.:7L");
}

TEST(KeySignText, MarksFollowTheFontOrderWhateverIsTicked) {
  KeySignChoice choice;
  choice.key = "G";
  choice.keyChange = true;
  // Up and lower are both ticked and come out as "-" then ":"; degrees left unset print as 1, and
  // an untouched back side gives a bare "1".
  choice.front = {.up = true, .down = false, .higher = false, .lower = true};
  choice.back = {.up = false, .down = false, .higher = false, .lower = false};
  EXPECT_EQ(keySignText(choice), ";1=GK?-:1=@1L");
}

}  // namespace
}  // namespace cantivo::editor
