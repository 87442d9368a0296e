/*
 * Tests the page-number helpers without a dialog. checkPageNumberForm parses the text boxes into
 * settings or refuses the whole form. pageNumberText fills in the page placeholder. The preset
 * functions turn a position index and a page size in twips into whole pixels. goodForm is a valid
 * base that each case spoils in one box.
 */
#include "editor/insert_dialogs/page_numbers.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

// 397 and 1066 are the Centre and Bottom presets for an A4 page, as the preset test below shows.
PageNumberForm goodForm() {
  PageNumberForm f;
  f.fontName = "Liberation Sans";
  f.fontSize = "11";
  f.startPage = "1";
  f.templateText = "- %page% -";
  f.xPixels = {"397", "397"};
  f.yPixels = {"1066", "1066"};
  return f;
}

TEST(CheckPageNumberForm, TakesWholeNumbersInRange) {
  PageNumberForm f = goodForm();
  // Spaces around a number, a start page of 0 and a sign on x are accepted; 60 is the largest size
  // (61 is refused below).
  f.fontSize = " 60 ";
  f.startPage = "0";
  f.xPixels = {"-5", "+700"};
  const auto s = checkPageNumberForm(f);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->fontSize, 60);
  EXPECT_EQ(s->startPage, 0);
  EXPECT_EQ(s->xPixels[kEvenColumn], -5);
  EXPECT_EQ(s->xPixels[kOddColumn], 700);
  EXPECT_EQ(s->yPixels[kOddColumn], 1066);
  EXPECT_EQ(s->templateText, "- %page% -");
}

TEST(CheckPageNumberForm, RefusesEveryBadBox) {
  const struct {
    const char* what;
    void (*spoil)(PageNumberForm&);
  } cases[] = {
      {"size not a number", [](PageNumberForm& f) { f.fontSize = "x"; }},
      {"size with a fraction", [](PageNumberForm& f) { f.fontSize = "11.5"; }},
      {"size 0", [](PageNumberForm& f) { f.fontSize = "0"; }},
      {"size above 60", [](PageNumberForm& f) { f.fontSize = "61"; }},
      {"size empty", [](PageNumberForm& f) { f.fontSize = ""; }},
      {"start below 0", [](PageNumberForm& f) { f.startPage = "-1"; }},
      {"start too large for an int", [](PageNumberForm& f) { f.startPage = "99999999999"; }},
      {"start with text after it", [](PageNumberForm& f) { f.startPage = "1a"; }},
      {"empty template", [](PageNumberForm& f) { f.templateText.clear(); }},
      {"x of the odd column", [](PageNumberForm& f) { f.xPixels[kOddColumn] = "abc"; }},
      {"y of the even column", [](PageNumberForm& f) { f.yPixels[kEvenColumn] = ""; }},
      {"y beyond any page", [](PageNumberForm& f) { f.yPixels[kOddColumn] = "5000000"; }},
  };
  // Each case starts from goodForm, so only one box is bad at a time.
  for (const auto& c : cases) {
    PageNumberForm f = goodForm();
    c.spoil(f);
    EXPECT_FALSE(checkPageNumberForm(f).has_value()) << c.what;
  }
}

TEST(PageNumberText, ReplacesEveryPlaceholder) {
  EXPECT_EQ(pageNumberText("- %page% -", 3), "- 3 -");
  EXPECT_EQ(pageNumberText("%page%/%page%", 12), "12/12");
  EXPECT_EQ(pageNumberText("Page", 7), "Page");
  // "%pag%" does not match, so the match starts at the second "%": "%page%" becomes "1" and
  // "%pag1" remains.
  EXPECT_EQ(pageNumberText("%pag%page%", 1), "%pag1");
}

TEST(PageNumberPresets, PercentsOfThePageInWholePixels) {
  // A4: 11906 x 16838 twips.
  EXPECT_EQ(abscissaPreset(0, 11906), 79);   // 79.37
  // The trailing comments give the unrounded values, which are 10, 50 and 90 percent of 11906 /
  // 15; each is rounded to the nearest pixel, so 396.87 gives 397.
  EXPECT_EQ(abscissaPreset(1, 11906), 397);  // 396.87
  EXPECT_EQ(abscissaPreset(2, 11906), 714);  // 714.36
  EXPECT_EQ(ordinatePreset(0, 16838), 56);   // 56.13
  EXPECT_EQ(ordinatePreset(1, 16838), 561);  // 561.27
  EXPECT_EQ(ordinatePreset(2, 16838), 1066); // 1066.41
  // The column follows the page's parity: page 3 is odd and page 0 is even.
  EXPECT_EQ(pageNumberColumn(3), kOddColumn);
  EXPECT_EQ(pageNumberColumn(0), kEvenColumn);
}

}  // namespace
}  // namespace cantivo::editor
