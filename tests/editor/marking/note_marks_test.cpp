#include <gtest/gtest.h>

#include "core/code/utf.h"
#include "editor/marking/note_marks.h"

namespace cantivo::editor::marking {
namespace {

std::string u8(std::u32string_view s) { return textcode::u32ToUtf8(s); }

TEST(NoteMarks, LinesPutMarksBeforeEveryEndCharacter) {
  struct Case {
    std::u32string selection;
    std::u32string_view set;
    const char* want;
  } cases[] = {
      {U"z1 z2 z3", kArc1Whole, "zZ1X zX2C zV3"},
      {U"z1 z2 z3", kArc1Left, "zZ1X zX2C zC3"},
      {U"z1 z2 z3", kArc1Right, "zX1X zX2C zV3"},
      {U"z1 z2 z3", kArc2Whole, "zQ1W zW2E zR3"},
      {U"z1", kArc1Whole, "zV1"},
      {U"z1", kArc1Left, "zZ1"},
      // An arc ending on the first note stays; an old start there is replaced.
      {U"Vz1 z2", kArc1Whole, "VzZ1C zV2"},
      {U"Zz1 z2", kArc1Whole, "zZ1C zV2"},
      // Old marks inside the selection go.
      {U"zZ1X zV2 3", kArc1Whole, "zZ1X zX2C V3"},
      // No main end: every end character takes a mark.
      {U"<;", kArc1Whole, "C<V;"},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(lines(c.selection, c.set)), c.want) << u8(c.selection);
  // A volta carries its extra text after the start mark.
  EXPECT_EQ(u8(lines(U"1 2", kVoltaWhole, U"`")), "r`1u y2");
}

TEST(NoteMarks, TupletsTakeTheFreeChannel) {
  char32_t start = 0;
  EXPECT_EQ(u8(lines3(U"z1z2z3", &start)), "zT1zX2zV3");
  EXPECT_EQ(start, U'T');
  EXPECT_EQ(u8(lines3(U"Zz1z2Vz3", &start)), "Zz\u03B81zW2VzR3");
  EXPECT_EQ(start, U'\u03B8');
  EXPECT_EQ(u8(clines3(U"zT1zX2zV3")), "z1z2z3");
}

TEST(NoteMarks, ChordAndGraceBrackets) {
  EXPECT_EQ(u8(BHxian(U"1 3 5", true)), "q1 3 5w");
  EXPECT_EQ(u8(BHxian(U"q1 3 5w", false)), "1 3 5");
  EXPECT_EQ(u8(BHxian(U"q1 3 5w", true)), "q1 3 5w");
  EXPECT_EQ(u8(BHYY(U"c1c2 3", true, U"!@#$")), "!c1c2 3@");
  EXPECT_EQ(u8(BHYY(U"!c1c2@ 3", true, U"#$!@")), "#c1c2 3$");
  EXPECT_EQ(u8(BHYY(U"!c1@", false, U"!@")), "c1");
  // Without a note nothing is bracketed.
  EXPECT_EQ(u8(BHxian(U"<>", true)), "<>");
}

// Three voltas: labels A, B before the caret and C after.
const std::u32string kThree = U"r1 y2 r3 y4 r5 y6";
const std::string kExp = "0,,,A;B;C;,,,,";

TEST(NoteMarks, NewVoltaTakesItsLabelBetweenTheOthers) {
  // The selection "5 6 " lies between the second and the third "r".
  inline_editor::EditText edit{U"r1 y2 r3 y4 5 6 r7 y8", 12, 4};
  const auto out = applyVolta(edit, kExp, kVoltaWhole, U"", "1.");
  ASSERT_TRUE(out);
  EXPECT_EQ(u8(out->selection), "r5t t6y ");
  EXPECT_EQ(voltaLabels(out->exp), (std::vector<std::string>{"A", "B", "1.", "C"}));
  EXPECT_EQ(out->exp, "0,,,A;B;1.;C;,,,,");
}

TEST(NoteMarks, LabelsStayOnTheirVoltas) {
  // Replacing the volta "r3 y4" drops its label B for the new one.
  inline_editor::EditText edit{kThree, 6, 5};
  auto out = applyVolta(edit, kExp, kVoltaWhole, U"", "2.");
  ASSERT_TRUE(out);
  EXPECT_EQ(u8(out->selection), "r3u y4");
  EXPECT_EQ(voltaLabels(out->exp), (std::vector<std::string>{"A", "2.", "C"}));
  // A selection without a note writes no "r" and no label.
  out = applyVolta({kThree, 3, 1}, kExp, kVoltaWhole, U"", "2.");
  ASSERT_TRUE(out);
  EXPECT_EQ(voltaLabels(out->exp), (std::vector<std::string>{"A", "B", "C"}));
  // The right part writes no "r": labels as they were.
  out = applyVolta({kThree, 9, 2}, kExp, kVoltaRight, U"", "");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exp, kExp);
  // A label is needed for a new "r".
  EXPECT_FALSE(applyVolta({kThree, 6, 5}, kExp, kVoltaWhole, U"", ""));
  // Labels are stored escaped.
  out = applyVolta({kThree, 6, 5}, kExp, kVoltaWhole, U"", "1;2,");
  ASSERT_TRUE(out);
  EXPECT_EQ(voltaLabels(out->exp)[1], "1<&fh>2<&dh>");
}

TEST(NoteMarks, TheLabelDialogStartsFromTheLabelOfTheVoltasBeforeTheSelection) {
  const struct {
    std::size_t caret;
    std::string exp;
    const char* label;
  } cases[] = {{0, kExp, "A"}, {6, kExp, "B"}, {7, kExp, "C"}, {12, kExp, "C"},
               {17, kExp, ""}, {6, "0,", ""}, {6, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(voltaLabelAtSelection({kThree, c.caret, 1}, c.exp), c.label) << c.caret << " " << c.exp;
  }
}

TEST(NoteMarks, CancelKeepsTheLabelsOutsideInOrder) {
  const VoltaEdit out = cancelVolta({kThree, 6, 5}, kExp);
  EXPECT_EQ(u8(out.selection), "3 4");
  EXPECT_EQ(voltaLabels(out.exp), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(voltaLabels(""), std::vector<std::string>{});
  EXPECT_EQ(withVoltaLabels("", {"1."}), ",,,1.;,,,,");
}

}  // namespace
}  // namespace cantivo::editor::marking
