/*
 * Checks the conversion between the model's CR LF texts and the widget's one-character line
 * breaks, and that caret positions map both ways between the two.
 */
#include <gtest/gtest.h>

#include "core/code/utf.h"
#include "editor/inline_editor/widget_positions.h"

namespace cantivo::editor::inline_editor {
namespace {

TEST(WidgetPositions, TextsSwapCrLfForOneLineBreak) {
  EXPECT_EQ(widgetText(U"1 2\r\n3\r\n"), QStringLiteral("1 2\n3\n"));
  EXPECT_EQ(textcode::u32ToUtf8(modelText(QStringLiteral("1 2\n3"))), "1 2\r\n3");
  EXPECT_EQ(textcode::u32ToUtf8(modelText(QString::fromUtf8("a\u2029b"))), "a\r\nb");
  EXPECT_EQ(textcode::u32ToUtf8(normalizeLineBreaks(U"a\rb\nc\r\nd")), "a\r\nb\r\nc\r\nd");
}

TEST(WidgetPositions, EveryPositionRoundTrips) {
  // A line break, a Greek code letter and a character outside the basic plane (two units).
  const std::u32string model = U"z1\r\n\u03A3\U0001D11E2\r\n\r\n";
  const QString widget = widgetText(model);
  ASSERT_EQ(widget.size(), 9);
  // Both positions around a CR map to the widget position before the break, and the character
  // outside the basic plane counts two widget units, so model 5 is widget 4 and model 6 is widget
  // 6.
  const int expected[] = {0, 1, 2, 2, 3, 4, 6, 7, 7, 8, 8, 9};
  for (std::size_t pos = 0; pos <= model.size(); ++pos) {
    EXPECT_EQ(widgetPosition(model, pos), expected[pos]) << pos;
    // The position between a CR and its LF has no widget position of its own, so it is not
    // expected back.
    if (!betweenCrLf(model, pos)) {
      EXPECT_EQ(modelPosition(model, widgetPosition(model, pos)), pos) << pos;
    }
  }
  // Widget position 5 falls between the two units of one character and is left out.
  for (int pos : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
    EXPECT_EQ(widgetPosition(model, modelPosition(model, pos)), pos) << pos;
  }
  // Past the end: the end.
  EXPECT_EQ(modelPosition(model, 50), model.size());
}

}  // namespace
}  // namespace cantivo::editor::inline_editor
