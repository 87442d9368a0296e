/*
 * Checks the tripwire environment: typing left in the inline editor and then drawn over or emptied
 * without the gate being asked is reported as a failure. An empty box, or a gate that was asked,
 * passes. The environment is added globally, and failuresOf catches the failures it raises so this
 * test can inspect them instead of failing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTest>

#include "editor/inline_editor_ui/txt_temp.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/ungated_typing.h"

namespace cantivo::shell {
namespace {

// On for every test of the window suite.
const auto* const kUngatedTypingTripwire = ::testing::AddGlobalTestEnvironment(new testing::UngatedTypingTripwire);

class UngatedTypingTest : public testing::ScoreLineWindowTest {
 protected:
  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
  void typeIntoScoreLine(const char* keys) {
    if (!box().isVisible()) testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
    ASSERT_TRUE(box().isVisible());
    box().moveCursor(QTextCursor::End);
    QTest::keyClicks(&box(), QString::fromLatin1(keys));
  }
  // The failures that step reports, kept from the test itself.
  static std::vector<std::string> failuresOf(const std::function<void()>& step) {
    ::testing::TestPartResultArray results;
    {
      // INTERCEPT_ONLY_CURRENT_THREAD keeps the failures the tripwire adds while step runs out of
      // the real test result. They collect in results, and the normal reporter returns when the
      // scope closes.
      const ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      step();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
  }
};

TEST_F(UngatedTypingTest, TypingEmptiedOrDrawnOverWithoutTheGateFailsTheTest) {
  using ::testing::ElementsAre;
  using ::testing::HasSubstr;
  int asked = 0;
  // The gate counts each time it is asked and answers kNo, so the test can tell whether printdata,
  // HideTxtTemp or DoTxttemp went through it.
  window->editing().setGateQuestion([&asked] {
    ++asked;
    return GateAnswer::kNo;
  });
  typeIntoScoreLine(" 5");
  const QString typed = box().toPlainText();
  // A page draw that no gate was asked about: the typing stays, and the test fails.
  EXPECT_THAT(failuresOf([this] { window->editing().printdata(); }), ElementsAre(HasSubstr("drawn over")));
  EXPECT_TRUE(box().isVisible());
  EXPECT_EQ(box().toPlainText(), typed);
  // Emptied without asking.
  EXPECT_THAT(failuresOf([this] { window->editing().HideTxtTemp(); }), ElementsAre(HasSubstr("emptied")));
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(asked, 0);

  // Nothing typed, or the gate answered: nothing trips.
  testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  EXPECT_THAT(failuresOf([this] { window->editing().printdata(); }), ElementsAre());
  typeIntoScoreLine(" 5");
  // Reset so that only the question raised by DoTxttemp below is counted; exactly one is expected.
  asked = 0;
  EXPECT_THAT(failuresOf([this] {
                ASSERT_TRUE(window->editing().DoTxttemp());
                window->editing().printdata();
              }),
              ElementsAre());
  EXPECT_EQ(asked, 1);
  // With the gate answering kNo, the typed " 5" is not written into the score, which still holds
  // the fixture's line.
  EXPECT_EQ(datap(score), testing::kFixtureScoreLine);
}

}  // namespace
}  // namespace cantivo::shell
