/*
 * Checks the beat glyph helpers and the command that puts a time signature into the text editor.
 * timeSignatureGlyphs maps a numerator and denominator to two code points or to nothing.
 * beatDigitCodes maps an ASCII digit string to one code point per digit. cmdaddJiePai writes the
 * signature glyphs over the editor selection through the BeatEditor interface, faked here.
 */
#include <gtest/gtest.h>

#include "editor/beat/beat_commands.h"
#include "editor/beat/beat_glyphs.h"

namespace cantivo::editor::beat {
namespace {

struct SignatureCase {
  int numerator, denominator;
  std::optional<std::u32string> glyphs;
};

TEST(BeatGlyphsTest, TimeSignaturesAreTwoGreekCapitals) {
  // In these cases numerators 1 to 12 and denominators 2, 4, 8 and 16 pass; 0, 13, -1, a
  // denominator of 3 and one of 32 give nothing.
  const SignatureCase cases[] = {
      {4, 4, U"\u039A\u0392"},   {3, 4, U"\u0399\u0392"},  {6, 8, U"\u039D\u0394"},
      {12, 16, U"\u03A9\u0395"}, {1, 2, U"\u0396\u0391"},  {2, 4, U"\u0397\u0392"},
      {7, 8, U"\u039F\u0394"},   {0, 4, std::nullopt},     {13, 4, std::nullopt},
      {4, 3, std::nullopt},      {4, 32, std::nullopt},    {-1, 2, std::nullopt},
  };
  for (const SignatureCase& c : cases) {
    EXPECT_EQ(timeSignatureGlyphs(c.numerator, c.denominator), c.glyphs) << c.numerator << "/" << c.denominator;
  }
}

struct DigitCase {
  std::u32string typed;
  std::optional<std::u32string> codes;
};

TEST(BeatGlyphsTest, DigitsBecomeDigitCodesAndAnythingElseIsRefused) {
  // An empty string maps to an empty result rather than to nothing; any character that is not an
  // ASCII digit, including a space or a minus sign, refuses the whole input.
  const DigitCase cases[] = {
      {U"6", U"\u2551"},
      {U"12", U"\u2524\u252C"},
      {U"", U""},
      {U"0123456789", U"\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552\u2553\u2554"},
      {U"1a", std::nullopt},
      {U" 6", std::nullopt},
      {U"-3", std::nullopt},
      {U"\uFF16", std::nullopt},  // a full-width six is no digit here
  };
  for (const DigitCase& c : cases) {
    EXPECT_EQ(beatDigitCodes(c.typed), c.codes) << std::string(c.typed.begin(), c.typed.end());
  }
}

// The editor as a text with a selection.
class FakeEditor : public BeatEditor {
 public:
  bool editorVisible() const override { return visible; }
  std::u32string selectedText() const override { return text.substr(selStart, selLength); }
  // Replacing moves the caret past the new text and clears the selection, as a typed replacement
  // would.
  void replaceSelection(std::u32string_view with) override {
    text.replace(selStart, selLength, with);
    selStart += with.size();
    selLength = 0;
  }
  void showMessage(const std::string& textKey, const std::string& titleKey) override {
    messages.push_back(textKey + "|" + titleKey);
  }
  bool visible = true;
  std::u32string text = U"1 2 3 4";
  // The starting selection covers the "2" of "1 2 3 4": one character at index 2.
  std::size_t selStart = 2, selLength = 1;
  std::vector<std::string> messages;
};

TEST(BeatCommandsTest, AddToReplacesTheSelectionOnlyWithTheEditorOpen) {
  FakeEditor editor;
  // 3/4 replaces the selected "2" with its two glyphs, and no message is shown.
  EXPECT_TRUE(cmdaddJiePai(editor, 3, 4));
  EXPECT_EQ(editor.text, U"1 \u0399\u0392 3 4");
  EXPECT_TRUE(editor.messages.empty());

  // With the editor hidden the command refuses, leaves the text as it was and shows one message,
  // recorded by the fake as text key and title key joined by a bar.
  editor.visible = false;
  EXPECT_FALSE(cmdaddJiePai(editor, 4, 4));
  EXPECT_EQ(editor.text, U"1 \u0399\u0392 3 4");
  EXPECT_EQ(editor.messages, std::vector<std::string>{"Err_NoInTextBox|Msg_Tips"});
}

}  // namespace
}  // namespace cantivo::editor::beat
