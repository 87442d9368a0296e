/*
 * Unit tests for two option fields. RecordExp reads a comma-separated exp string into fields and
 * writes it back as seven comma-closed fields. RecordTag classifies a record's bak tag and pulls
 * out its parameters. The tests also cover escaping ';' and ',' in label text, and which link tags
 * open a browser.
 */
#include <gtest/gtest.h>

#include "document/options/record_exp.h"
#include "document/options/record_tag.h"

namespace cantivo::document {
namespace {

// An empty exp reads as defaults. Both the parsed value and a default-constructed one write "0"
// followed by six empty fields, each closed by a comma.
TEST(RecordExp, EmptyReadsAsZeroComma) {
  const RecordExp e = RecordExp::parse("");
  EXPECT_FALSE(e.barsSplitEqually());
  EXPECT_TRUE(e.barsCounted());
  EXPECT_EQ(e.encode(), "0,,,,,,,");
  EXPECT_EQ(RecordExp().encode(), "0,,,,,,,");
}

TEST(RecordExp, ReadsEachFieldAndRewritesAllSeven) {
  // Field 0 is the split flag and field 1 the counted flag. Field 3 holds ';'-separated volta
  // labels, and fields 4 to 6 hold '|'-separated voice entries. A trailing separator adds no empty
  // entry but a leading one does, and "<|>" inside a label is not split.
  RecordExp e = RecordExp::parse("1,0,2,1.<|>0<|>1;2.;,12|14|,|5|,A\\Serif\\10\\TTShow\\1\\0|,extra,");
  EXPECT_TRUE(e.barsSplitEqually());
  EXPECT_FALSE(e.barsCounted());
  EXPECT_EQ(e.field(2), "2");
  EXPECT_EQ(e.voltaLabels(), (std::vector<std::string>{"1.<|>0<|>1", "2."}));
  EXPECT_EQ(e.voiceEntries(4), (std::vector<std::string>{"12", "14"}));
  EXPECT_EQ(e.voiceEntries(5), (std::vector<std::string>{"", "5"}));
  EXPECT_EQ(e.voiceEntries(6), (std::vector<std::string>{"A\\Serif\\10\\TTShow\\1\\0"}));
  EXPECT_EQ(e.encode(), "1,0,2,1.<|>0<|>1;2.;,12|14|,|5|,A\\Serif\\10\\TTShow\\1\\0|,")
      << "fields past the seventh are dropped";

  // Flags are written as "0" or "1", and setVoiceEntries closes each entry with '|', so {"", "",
  // "-3"} becomes "||-3|".
  e.setBarsSplitEqually(false);
  e.setBarsCounted(true);
  e.setVoltaLabels({"1."});
  e.setVoiceEntries(5, {"", "", "-3"});
  EXPECT_EQ(RecordExp::parse(e.encode()).encode(), "0,1,2,1.;,12|14|,||-3|,A\\Serif\\10\\TTShow\\1\\0|,");
}

TEST(RecordExp, ShortTextPadsTheMissingFields) {
  // Only the first field is present, so the rest read as empty, and an empty counted field means
  // the bars are counted.
  const RecordExp e = RecordExp::parse("1,");
  EXPECT_TRUE(e.barsSplitEqually());
  EXPECT_TRUE(e.barsCounted());
  EXPECT_TRUE(e.voltaLabels().empty());
  EXPECT_EQ(e.encode(), "1,,,,,,,");
}

TEST(RecordExp, LabelTextEscapesTheSeparators) {
  // ';' becomes "<&fh>" and ',' becomes "<&dh>". Unescaping reverses this, even for runs of
  // separators and a trailing one.
  EXPECT_EQ(escapeLabelText("1;2,3"), "1<&fh>2<&dh>3");
  EXPECT_EQ(unescapeLabelText("1<&fh>2<&dh>3"), "1;2,3");
  EXPECT_EQ(unescapeLabelText(escapeLabelText("a;b,,c;")), "a;b,,c;");
}

TEST(RecordTag, ClassifiesEveryKnownTag) {
  using K = RecordTag::Kind;
  struct Case {
    const char* bak;
    K kind;
  };
  // Case matters for some tags: "bc" is not a bar count while "link" is a link. "JJ" and "JO35"
  // are braces but "JP" is not, and "JJ" followed by "0,BT," is a title block.
  const Case cases[] = {
      {"", K::kNone},           {"BC", K::kBarCount},          {"bc", K::kNone},
      {"DQY", K::kPicture},     {"DQN", K::kPicture},          {"JJ", K::kScoreBraces},
      {"JO35", K::kScoreBraces}, {"JP", K::kNone},             {"JJ0,BT,title", K::kTitleBlock},
      {"LINKhttp://a", K::kLink}, {"link", K::kLink},          {"YM", K::kPageNumber},
      {"DLY12", K::kExtendedLine}, {"X", K::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordTag::parse(c.bak).kind, c.kind) << c.bak;

  // The letter after "DQ" sets alignedWithNotes and a brace tag's second letter is braceKind.
  // Title-block and link details are the text after their prefix, case kept, and lineNumber is the
  // trailing number or 0 when there is none.
  EXPECT_TRUE(RecordTag::parse("DQY").alignedWithNotes);
  EXPECT_FALSE(RecordTag::parse("DQN").alignedWithNotes);
  EXPECT_EQ(RecordTag::parse("JM2").braceKind, 'M');
  EXPECT_EQ(RecordTag::parse("JJ0,BT,speedstr").detail, "speedstr");
  EXPECT_EQ(RecordTag::parse("LINKHTTP://x.org").detail, "HTTP://x.org");
  EXPECT_EQ(RecordTag::parse("DLY12").lineNumber, 12);
  EXPECT_EQ(RecordTag::parse("DLY").lineNumber, 0);
}

// The "link" prefix matches in either case, but the "HTTP" after it must be upper case and
// complete; "HTTP" without the prefix is refused.
TEST(RecordTag, OnlyLinkThenUpperCaseHttpOpensTheBrowser) {
  EXPECT_TRUE(opensInBrowser("LINKHTTP://example.org"));
  EXPECT_TRUE(opensInBrowser("linkHTTP://example.org"));
  EXPECT_FALSE(opensInBrowser("LINKhttp://example.org"));
  EXPECT_FALSE(opensInBrowser("LINKHTT"));
  EXPECT_FALSE(opensInBrowser("HTTP://example.org"));
}

}  // namespace
}  // namespace cantivo::document
