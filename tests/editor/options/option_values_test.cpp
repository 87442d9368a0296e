/*
 * Tests the pure conversions behind the option dialogs: chord numbers to list choices and back,
 * the spacing and note-width forms read into DocumentSettings, page margins and ruler steps in
 * millimetres, grid units and the smallest grid, and the bar-number form. The readers share one
 * rule. They stop at the first bad box and report it, keep the values read before it, and leave
 * the values after it as they were. The spacing and grid functions take a number parser and the
 * value 15 in both show and read, so values make a round trip through the same conversion.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "editor/options/chord_setting.h"
#include "editor/options/page_options.h"
#include "editor/options/spacing_options.h"
#include "platform/db/value.h"

namespace cantivo::editor::options {
namespace {

using document::DocumentSettings;

// The number box rule: a number rounded to a whole one, within 16 bits.
std::optional<std::int16_t> parse16(std::string_view text) {
  double d = 0;
  if (!db::parseNumber(text, d)) return std::nullopt;
  // In the default rounding mode, halves go to the even number, so "2.5" reads as 2. A number
  // outside the 16-bit range, such as "40000", is refused.
  d = std::nearbyint(d);
  if (d < -32768 || d > 32767) return std::nullopt;
  return static_cast<std::int16_t>(d);
}

// Each value is turned into its number first, and that number is then mapped to a mode and a list
// index; 0.1 falls below the list and takes the first entry.
TEST(ChordSetting, ChoicesAndStoredValues) {
  struct Case {
    float value;
    ChordChoice choice;
  } cases[] = {
      {0.5f, {ChordMode::kCom, 0}},   {0.8f, {ChordMode::kCom, 3}},   {1.0f, {ChordMode::kCom, 5}},
      {11.2f, {ChordMode::kFont, 6}}, {16.0f, {ChordMode::kFont, 54}},
      // n mod 100 of 61 to 66 and beyond lies past the list: its last entry.
      {16.3f, {ChordMode::kFont, 54}}, {16.6f, {ChordMode::kFont, 54}}, {19.9f, {ChordMode::kFont, 54}},
      {0.1f, {ChordMode::kCom, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chordChoiceFor(chordNumber(c.value)), c.choice) << c.value;
  }
  // "ChordFont" 12 stores 11.2 and reopens as 12; "ChordCom" 8 stores 0.8.
  EXPECT_EQ(chordValue(chordNumberFor({ChordMode::kFont, 6})), 11.2f);
  EXPECT_EQ(chordListItems(ChordMode::kFont)[chordChoiceFor(chordNumber(11.2f)).index], 12);
  EXPECT_EQ(chordValue(chordNumberFor({ChordMode::kCom, 3})), 0.8f);
  // Picking a mode selects its default entry: index 6 in the font list and index 0 in the other.
  EXPECT_EQ(chordModeDefault(ChordMode::kFont), (ChordChoice{ChordMode::kFont, 6}));
  EXPECT_EQ(chordModeDefault(ChordMode::kCom), (ChordChoice{ChordMode::kCom, 0}));
}

TEST(SpacingDialog, ShownValuesAndConversions) {
  DocumentSettings s;
  // The default settings show "60" in Text12 and "10" in Text13.
  SpacingForm f = showSpacing(s, 15);
  EXPECT_EQ(f.boxes[kText12], "60");
  EXPECT_EQ(f.boxes[kText13], "10");
  f.boxes[kText13] = "25";
  f.boxes[kText12] = "60";
  f.boxes[kText1] = "6";
  f.check2 = false;
  // Text13 is read as hundredths, so "25" becomes 0.25, and Text12 is multiplied by the 15 passed
  // in, so 60 × 15 = 900 twips. Text1 is taken as a whole number, and the unticked check2 clears
  // arc2Flat.
  const SpacingRead r = readSpacing(f, s, parse16, 15);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.ctlLeftCt, 0.25f);
  EXPECT_EQ(r.settings.arc2FlatLengthTwips, 900);
  EXPECT_EQ(r.settings.ctlNoteSpacePx, 6);
  EXPECT_FALSE(r.settings.arc2Flat);
  // Showing the read settings gives back the typed texts, so the conversions undo each other.
  const SpacingForm again = showSpacing(r.settings, 15);
  EXPECT_EQ(again.boxes[kText13], "25");
  EXPECT_EQ(again.boxes[kText12], "60");
}

TEST(SpacingDialog, ABadBoxKeepsTheValuesReadBeforeIt) {
  DocumentSettings s;
  struct Case {
    SpacingBox box;
    const char* text;
    bool text1Taken;  // the boxes are read Text1 to Text14, then the check boxes
    bool text12Taken;
    bool text13Taken;
  } cases[] = {{kText5, "x", true, false, false},     {kText1, "40000", false, false, false},
               {kText12, "", true, false, false},     {kText13, "1e60", true, true, false},
               {kText14, "nan", true, true, true}};
  for (const Case& c : cases) {
    SpacingForm f = showSpacing(s, 15);
    f.boxes[kText1] = "9";
    f.boxes[kText12] = "70";
    f.boxes[kText13] = "25";
    // check2 is set to the opposite of the stored value, so a check box that was wrongly taken
    // would show up in arc2Flat.
    f.check2 = !s.arc2Flat;
    f.boxes[c.box] = c.text;
    const SpacingRead r = readSpacing(f, s, parse16, 15);
    EXPECT_EQ(r.badBox, c.box) << c.text;
    EXPECT_EQ(r.settings.ctlNoteSpacePx, c.text1Taken ? 9 : s.ctlNoteSpacePx) << c.text;
    EXPECT_EQ(r.settings.arc2FlatLengthTwips, c.text12Taken ? 1050 : s.arc2FlatLengthTwips) << c.text;
    EXPECT_EQ(r.settings.ctlLeftCt, c.text13Taken ? 0.25f : s.ctlLeftCt) << c.text;
    // The check boxes come after every text box, so with any bad box neither ctlRightCt nor
    // arc2Flat is taken.
    EXPECT_EQ(r.settings.ctlRightCt, s.ctlRightCt) << c.text;
    EXPECT_EQ(r.settings.arc2Flat, s.arc2Flat) << c.text;
  }
}

TEST(NoteWidthDialog, WidthsBeforeABadOneAreTaken) {
  DocumentSettings s;
  // Widths accept decimals such as "12.5", unlike the whole-number boxes of the spacing form.
  const SpacingRead ok = readNoteWidths({"12.5", "10", "8", "6"}, s);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.settings.noteWidth[0], 12.5f);
  const SpacingRead bad = readNoteWidths({"12", "10", "eight", "6"}, s);
  // The bad box is reported by index, 2 for "eight". The widths before it are taken and the rest
  // keep their old values.
  EXPECT_EQ(bad.badBox, 2);
  EXPECT_EQ(bad.settings.noteWidth[0], 12.0f);
  EXPECT_EQ(bad.settings.noteWidth[1], 10.0f);
  EXPECT_EQ(bad.settings.noteWidth[2], s.noteWidth[2]);
  EXPECT_EQ(bad.settings.noteWidth[3], s.noteWidth[3]);
}

TEST(FrameRulerDialog, MarginsFromTheEdgesInWholeMillimetres) {
  FrameRulerForm f;
  f.margins = {"20", "20", "20", "20"};
  f.ruler = {"0", "5"};
  // Margins are measured from the page edges. 20 mm is 1134 twips, so right is 11906 − 1134 =
  // 10772 and bottom is 16838 − 1134 = 15704.
  const FrameRulerRead r = readFrameRuler(f, 11906, 16838);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.frame.left, 1134);
  EXPECT_EQ(r.frame.top, 1134);
  EXPECT_EQ(r.frame.right, 10772);
  EXPECT_EQ(r.frame.bottom, 15704);
  EXPECT_EQ(r.ruler.horizontal, 0);  // stored 0, drawn 2 mm
  EXPECT_EQ(render::effectiveRulerStep(r.ruler.horizontal), 113);
  // A ruler of "5" is stored as 284 twips and shows again as "5".
  EXPECT_EQ(r.ruler.vertical, 284);
  const FrameRulerForm shown = showFrameRuler(r.frame, 11906, 16838, r.ruler);
  EXPECT_EQ(shown.margins, f.margins);
  EXPECT_EQ(shown.ruler, f.ruler);

  // "2.5" is refused as a margin because margins must be whole millimetres; the index reported is
  // that of the box.
  f.margins[3] = "2.5";
  EXPECT_EQ(readFrameRuler(f, 11906, 16838).badMargin, 3);
  f.margins[3] = "20";
  f.ruler[1] = "";
  EXPECT_EQ(readFrameRuler(f, 11906, 16838).badRuler, 1);
}

TEST(GridDialog, UnitsAndTheSmallestGrid) {
  // 200 twips shown in millimetres is 4, which holds 227 twips.
  const int shown = gridShownValue(200, GridUnit::kMm, 15);
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(gridTwipsFrom(std::to_string(shown), GridUnit::kMm, parse16, 15), 227);
  EXPECT_EQ(gridShownValue(227, GridUnit::kTwips, 15), 227);
  // In pixels the 15 passed in is the factor: 200 twips show as 13, and 13 reads back as 13 × 15 =
  // 195.
  EXPECT_EQ(gridShownValue(200, GridUnit::kPixels, 15), 13);
  EXPECT_EQ(gridTwipsFrom("13", GridUnit::kPixels, parse16, 15), 195);

  struct Case {
    const char* x;
    const char* y;
    const char* key;
  } cases[] = {{"99", "500", "GridSettingTips"}, {"500", "99", "GridSettingTips"},
               {"100", "100", ""},               {"", "100", "Err_InputInvalid"},
               {"abc", "100", "Err_InputInvalid"}};
  for (const Case& c : cases) {
    const GridCheck g = checkGrid({c.x, c.y}, {GridUnit::kTwips, GridUnit::kTwips}, parse16, 15);
    EXPECT_EQ(g.errorKey, c.key) << c.x << " " << c.y;
  }
  const GridCheck mm = checkGrid({"2", "7"}, {GridUnit::kMm, GridUnit::kPixels}, parse16, 15);
  ASSERT_TRUE(mm.ok());
  // Each box uses its own unit: "2" mm gives 113 twips and "7" pixels gives 7 × 15 = 105.
  EXPECT_EQ(mm.step.horizontal, 113);
  EXPECT_EQ(mm.step.vertical, 105);
}

TEST(BarNumberDialog, SizesOutsideOneToSixtyAndBadNumbersAreRefused) {
  DocumentSettings s;
  s.barNumFontName = "Sans";
  const BarNumberForm shown = showBarNumbers(s, false);
  // Default settings show the text "%BN%" and font size "8".
  EXPECT_EQ(shown.text1, "%BN%");
  EXPECT_EQ(shown.fontSize, "8");
  struct Case {
    std::function<void(BarNumberForm&)> change;
    int bad;
  } cases[] = {
      {[](BarNumberForm& f) { f.fontSize = "0"; }, kBarFontSize},
      {[](BarNumberForm& f) { f.fontSize = "61"; }, kBarFontSize},
      {[](BarNumberForm& f) { f.fontSize = "10.5"; }, kBarFontSize},
      {[](BarNumberForm& f) { f.text3 = "x"; }, kBarText3},
      {[](BarNumberForm& f) { f.text4 = "99999999999"; }, kBarText4},
      {[](BarNumberForm& f) { f.fontSize = "60"; }, -1},
  };
  // A size of 0, 61 or 10.5 is refused and 60 is accepted, with -1 meaning no bad box. On any
  // refusal the font name stays "Sans" even though the form says "Serif", so nothing from the form
  // is applied.
  for (const Case& c : cases) {
    BarNumberForm f = shown;
    f.fontName = "Serif";
    c.change(f);
    const BarNumberRead r = readBarNumbers(f, s);
    EXPECT_EQ(r.badBox, c.bad);
    if (c.bad >= 0) {
      EXPECT_EQ(r.settings.barNumFontName, "Sans");
    }
  }
  BarNumberForm f = shown;
  f.fontName = "Serif";
  f.fontSize = "10";
  f.check1 = true;
  f.owCheck1 = false;
  const BarNumberRead r = readBarNumbers(f, s);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.settings.barNumFontName, "Serif");
  EXPECT_EQ(r.settings.barNumFontSize, 10);
  EXPECT_EQ(r.settings.bnShowInLineStart, 0);
  // Ticking check1 comes back as border being set.
  EXPECT_TRUE(r.border);
  EXPECT_TRUE(showInLineStartFor("0"));
  EXPECT_FALSE(showInLineStartFor("2"));
  // The border follows from a text that is only "%BN%"; any prefix turns it off.
  EXPECT_TRUE(borderFor("%BN%"));
  EXPECT_FALSE(borderFor("No.%BN%"));
}

}  // namespace
}  // namespace cantivo::editor::options
