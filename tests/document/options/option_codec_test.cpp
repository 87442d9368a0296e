/*
 * Tests the text codecs for document options. The `sign` text holds 36 fields, each ending in '|'.
 * The `ver` text holds fields ending in ';'. applySign is fed strings that set one field; these
 * check how empty, out-of-range, unreadable and extra fields read, pin the exact text encodeSign
 * writes for defaults, and round-trip every field. Other tests show that applyVer takes only
 * Arc2Flat from its text and keeps the page defaults for the rest, pin encodeVer's output, and
 * read the format version from field 0.
 */
#include "document/options/option_codec.h"

#include <functional>

#include <gtest/gtest.h>

namespace cantivo::document {
namespace {

// A sign string with one field set and the others empty.
std::string signWith(int field, const std::string& text) {
  std::string sign;
  // Every field, empty or not, ends with '|', so the result always has kSignFieldCount bars.
  for (int i = 0; i < kSignFieldCount; ++i) sign += (i == field ? text : std::string()) + "|";
  return sign;
}

DocumentSettings read(const std::string& sign) {
  DocumentSettings s;
  s.autoBraces = false;  // so that a reader which keeps old values shows up
  // Like autoBraces, the lock starts false so that a reader that leaves it alone shows up; the
  // default read from an empty field is true.
  s.DocEditable = false;
  applySign(sign, "SysF", s);
  return s;
}

TEST(SignCodec, FieldEdgeCases) {
  struct Case {
    const char* what;
    std::string sign;
    std::function<bool(const DocumentSettings&)> holds;
  };
  // Spacing 4 and 34 are kept, while -3, 35 and empty read 0. The checkbox fields turn on only for
  // the exact text "1". Auto braces is the reverse: only "1" turns it off.
  const Case cases[] = {
      {"empty sign is all defaults", "",
       [](const DocumentSettings& s) {
         DocumentSettings d;
         d.barNumFontName = "SysF";
         return s == d;
       }},
      {"fewer than 36 fields: missing ones default", "1|2|",
       [](const DocumentSettings& s) {
         // Field 0 "1" turns on autoAlign and field 1 gives spacing 2. Every later field takes its
         // default, such as 3 px note spacing, 30 percent radius and size 8.
         return s.autoAlign && s.bracesSpacing == 2 && s.autoBraces && s.DocEditable &&
                s.ctlNoteSpacePx == 3 && s.ppRadiusPercent == 30 && s.barNumText == "%BN%" &&
                s.barNumFontName == "SysF" && s.barNumFontSize == 8 && s.ctlLeftCt == 0.1f;
       }},
      {"braces -3 reads 0", signWith(1, "-3"), [](const DocumentSettings& s) { return s.bracesSpacing == 0; }},
      {"braces 4", signWith(1, "4"), [](const DocumentSettings& s) { return s.bracesSpacing == 4; }},
      {"braces 34", signWith(1, "34"), [](const DocumentSettings& s) { return s.bracesSpacing == 34; }},
      {"braces 35 reads 0", signWith(1, "35"), [](const DocumentSettings& s) { return s.bracesSpacing == 0; }},
      {"braces empty reads 0", signWith(1, ""), [](const DocumentSettings& s) { return s.bracesSpacing == 0; }},
      {"auto braces on when empty", signWith(3, ""), [](const DocumentSettings& s) { return s.autoBraces; }},
      {"auto braces off with 1", signWith(3, "1"), [](const DocumentSettings& s) { return !s.autoBraces; }},
      {"auto braces on with other text", signWith(3, "x"), [](const DocumentSettings& s) { return s.autoBraces; }},
      {"locked with 1", signWith(5, "1"), [](const DocumentSettings& s) { return !s.DocEditable; }},
      {"editable otherwise", signWith(5, "0"), [](const DocumentSettings& s) { return s.DocEditable; }},
      {"checks need exactly 1", signWith(0, "2"), [](const DocumentSettings& s) { return !s.autoAlign; }},
      {"drawn slurs", signWith(2, "1"), [](const DocumentSettings& s) { return s.drawnSlurs; }},
      {"word auto width", signWith(4, "1"), [](const DocumentSettings& s) { return s.wordAutoWidth; }},
      {"all bars equally split", signWith(6, "1"), [](const DocumentSettings& s) { return s.allBarEquallySplit; }},
      {"shows bar count", signWith(33, "1"), [](const DocumentSettings& s) { return s.showsBarCount; }},
      {"integer field", signWith(11, "45"), [](const DocumentSettings& s) { return s.ppRadiusPercent == 45; }},
      {"integer field 0 is not empty", signWith(8, "0"), [](const DocumentSettings& s) { return s.ctlNoteSpacePx == 0; }},
      {"unreadable integer defaults", signWith(15, "abc"), [](const DocumentSettings& s) { return s.legLine2Note2Px == 10; }},
      {"nan integer defaults", signWith(8, "nan"), [](const DocumentSettings& s) { return s.ctlNoteSpacePx == 3; }},
      {"huge integer defaults", signWith(9, "1e99"), [](const DocumentSettings& s) { return s.ctlCtlSpacePx == 3; }},
      {"infinite single defaults", signWith(25, "inf"), [](const DocumentSettings& s) { return s.ctlLeftCt == 0.1f; }},
      {"negative integer", signWith(17, "-4"), [](const DocumentSettings& s) { return s.graceX2NotePx == -4; }},
      {"PPType 0", signWith(19, "0"), [](const DocumentSettings& s) { return s.ppType == 0; }},
      {"single field", signWith(21, "12.5"), [](const DocumentSettings& s) { return s.noteWidth[1] == 12.5f; }},
      {"percent as fraction", signWith(26, "0.25"), [](const DocumentSettings& s) { return s.ctlRightCt == 0.25f; }},
      {"bar number text", signWith(28, "(%BN%)"), [](const DocumentSettings& s) { return s.barNumText == "(%BN%)"; }},
      {"bar number font", signWith(34, "Serif"), [](const DocumentSettings& s) { return s.barNumFontName == "Serif"; }},
      {"bar number size", signWith(35, "11"), [](const DocumentSettings& s) { return s.barNumFontSize == 11; }},
      {"fields past 36 are ignored", signWith(35, "9") + "1|1|", [](const DocumentSettings& s) { return s.barNumFontSize == 9; }},
  };
  // On failure, each case prints its description and the sign it read.
  for (const Case& c : cases) EXPECT_TRUE(c.holds(read(c.sign))) << c.what << ": " << c.sign;
}

TEST(SignCodec, WritesThe36FieldsOfTheDefaults) {
  DocumentSettings s;
  s.barNumFontName = "SysF";
  s.DocEditable = false;  // the lock is never written
  // Field 5, the lock, is empty. Text fields are written as they stand, so the font name SysF
  // appears before size 8.
  EXPECT_EQ(encodeSign(s),
            "0|0|0|0|0||0|1|3|3|1|30|1|3|4|10|2|0|0|1|0|0|0|0|1|0.1|0.1|1|%BN%|0|1|1||0|SysF|8|");
}

TEST(SignCodec, EveryFieldSurvivesARoundTrip) {
  DocumentSettings s;
  s.autoAlign = true;
  s.bracesSpacing = 3;
  s.drawnSlurs = true;
  s.autoBraces = false;
  s.wordAutoWidth = true;
  s.allBarEquallySplit = true;
  s.ctlNoteSpacePx = 4;
  s.ctlCtlSpacePx = 5;
  s.ctlPointSpacePx = 6;
  s.ppRadiusPercent = 7;
  s.ppSpacePx = 8;
  s.ppNoteSpacePx = 9;
  s.legLine2Note1Px = 10;
  s.legLine2Note2Px = 11;
  s.lpNoteSpacePx = 12;
  s.graceX2NotePx = -13;
  s.graceY2NotePx = 14;
  s.ppType = 0;
  // Fractions such as 2.25 and 0.1 and a large 300 check that single values survive the trip
  // through text unchanged.
  s.noteWidth = {1.5f, 2.25f, 0.1f, 300};
  s.fllType = 0;
  s.ctlLeftCt = 0.35f;
  s.ctlRightCt = 0.05f;
  s.bnShowInLineStart = 0;
  s.barNumText = "[%BN%]";
  s.bnShowInBars = 4;
  s.bnCountFrom = 2;
  s.bnStartFrom = 5;
  s.bnHideText = "1,3";
  s.showsBarCount = true;
  s.barNumFontName = "Liberation Serif";
  s.barNumFontSize = 12;
  // `back` starts from fresh defaults, so equality means every changed field was written and read
  // again.
  DocumentSettings back;
  applySign(encodeSign(s), "SysF", back);
  EXPECT_EQ(back, s);
}

TEST(SignCodec, BarInATextOptionCannotShiftTheFieldsAfterIt) {
  DocumentSettings s;
  s.barNumText = "%BN%|";
  s.barNumFontName = "Serif";
  s.barNumFontSize = 10;
  const std::string sign = encodeSign(s);
  // The '|' typed in the text adds no field: 36 fields plus the empty piece after the last bar
  // make 37 pieces.
  EXPECT_EQ(splitPadded(sign, '|', 0).size(), 37u);
  DocumentSettings back;
  applySign(sign, "SysF", back);
  // The bar is dropped from the text that comes back, and the font name and size after it keep
  // their places.
  EXPECT_EQ(back.barNumText, "%BN%");
  EXPECT_EQ(back.barNumFontName, "Serif");
  EXPECT_EQ(back.barNumFontSize, 10);
}

TEST(VerCodec, LoadReadsOnlyArc2FlatAndResetsTheRest) {
  struct Case {
    const char* ver;
    bool arc2Flat;
  };
  const Case cases[] = {
      {"", true},
      {"5;", true},
      {"5;False;0;0;0;0;False;", false},
      {"5;True;1;2;3;4;false;", true},  // only the exact word turns it off
      {"5;True;1;2;3;4;True;60;0.75;", true},
      {"5;False;1191;842;10715;15996;False;900;11.2;", false},
  };
  for (const Case& c : cases) {
    DocumentSettings s;
    applyPageDefaults(11907, 16840, s);
    // applyPageDefaults runs first, so any frame or ShowFrame values in the ver text could only
    // change the results through applyVer.
    applyVer(c.ver, s);
    EXPECT_EQ(s.arc2Flat, c.arc2Flat) << c.ver;
    EXPECT_TRUE(s.showFrame) << c.ver;
    // Defaults for an 11907 by 16840 page: 11907/10 = 1190.7 rounds to 1191, 16840/20 = 842, 11907
    // - 1191 = 10716 and 16840 - 842 = 15998.
    EXPECT_EQ(s.PageFrame, (PageFrameTwips{1191, 842, 10716, 15998})) << c.ver;
    EXPECT_EQ(s.arc2FlatLengthTwips, 900) << c.ver;
    // The arc length and chord scale also stay at their defaults of 900 and 0.5, whatever the text
    // holds.
    EXPECT_EQ(s.chordNoteScale, 0.5f) << c.ver;
  }
}

TEST(VerCodec, WritesVersionFrameAndArcSettings) {
  DocumentSettings s;
  applyPageDefaults(11907, 16840, s);
  // Field 0 is the format version 5, followed by ShowFrame, the frame, Arc2Flat, arc length 900
  // and chord scale 0.5.
  EXPECT_EQ(encodeVer(s), "5;True;1191;842;10716;15998;True;900;0.5;");
  s.showFrame = false;
  s.arc2Flat = false;
  s.chordNoteScale = 0.75f;
  // Changing ShowFrame, Arc2Flat and the chord scale changes only their own fields; the frame and
  // arc length are written as before.
  EXPECT_EQ(encodeVer(s), "5;False;1191;842;10716;15998;False;900;0.75;");
}

TEST(VerCodec, FormatVersionIsFieldZeroAsANumber) {
  EXPECT_EQ(formatVersion("5;True;"), 5.0);
  EXPECT_EQ(formatVersion("4.0;"), 4.0);
  // Field 0 is read as a number, so "4.1" gives 4.1, and no ';' is needed after it.
  EXPECT_EQ(formatVersion("4.1"), 4.1);
  EXPECT_EQ(formatVersion("6;"), 6.0);
  // An empty text, an empty field 0 or a field 0 that is not a number gives no version.
  EXPECT_EQ(formatVersion(""), std::nullopt);
  EXPECT_EQ(formatVersion(";5;"), std::nullopt);
  EXPECT_EQ(formatVersion("v5;"), std::nullopt);
}

}  // namespace
}  // namespace cantivo::document
