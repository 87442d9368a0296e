/*
 * Tests the inline editor's key, mouse, queue, snapshot and sizing rules against a measure that
 * gives easy numbers and a host that records each call the editor makes back. Each test calls
 * open() to load a text into the session, set the mode and layer, place the caret and give focus.
 * It then drives the editor through key(), which replays a press, the widget's own typing when the
 * press was not swallowed, and a release. The host's counters and lists are not reset by open(),
 * so later checks in one test still count calls made earlier in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/code/utf.h"
#include "editor/inline_editor/inline_editor.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::inline_editor {
namespace {

namespace vk = platform::vk;
constexpr int kShift = platform::kShiftBit;
constexpr int kCtrl = platform::kCtrlBit;
constexpr int kAlt = platform::kAltBit;

// Widths are 100 per byte of the whole text and every line is lineHeight high, so the box sizes
// below can be worked by hand; one test raises lineHeight to force an overflow.
class FakeMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view text, const document::EditorFont&) const override {
    return 100.0 * double(text.size());
  }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return lineHeight; }
  double lineHeight = 300;
};

// Each callback only counts or records its arguments, so tests can check how often and with what
// the editor called back; messages are stored as "textKey|titleKey".
class FakeHost : public EditorHost {
 public:
  void commit() override { ++commits; }
  void discard() override { ++discards; }
  void noteKey(int keyCode, int shift) override { noteKeys.push_back({keyCode, shift}); }
  void showMessage(const std::string& textKey, const std::string& titleKey) override {
    messages.push_back(textKey + "|" + titleKey);
  }
  void ctrlPointer(bool held) override { ctrlHeld.push_back(held); }
  int commits = 0;
  int discards = 0;
  std::vector<std::pair<int, int>> noteKeys;
  std::vector<std::string> messages;
  std::vector<bool> ctrlHeld;
};

class InlineEditorTest : public ::testing::Test {
 protected:
  // Loads before setting the caret, because the caret is set on a copy of edit() taken from the
  // loaded text; 11907 x 16840 is the canvas that the right-edge test measures against.
  void open(const std::string& text, bool notation, std::size_t caret) {
    context.notationMode = notation;
    context.CurrentLayer = notation ? document::kLayerScore : document::kLayerText;
    session.text = text;
    editor.load();
    editor.setCanvasSize(11907, 16840);
    EditText at = editor.edit();
    at.caret = caret;
    editor.setFromWidget(at);
    editor.focusGained();
  }
  // A key as the widget hands it over: press, the box's own handling when not swallowed
  // (a typed character is simulated), release.
  void key(int code, int shift, char32_t typed = 0) {
    const KeyDownResult down = editor.keyDown(code, shift);
    if (!down.swallow && typed) editor.setFromWidget(typeChar(editor.edit(), typed));
    // Only a plain release, with auto-repeat off, reaches note entry; flushing afterwards makes
    // any queued character land after the key.
    editor.keyUp(code, shift, false);
    editor.flushQueue();
  }
  std::string text() const { return textcode::u32ToUtf8(editor.edit().text); }

  document::EditSession session;
  document::RecordContext context;
  FakeMeasure measure;
  FakeHost host;
  // Declared after the four objects it is built from, so they already exist when it is
  // constructed.
  InlineEditor editor{session, context, measure, host};
};

TEST_F(InlineEditorTest, NotationModeDropsTypedCharactersAndHandsReleasesToNoteEntry) {
  open("1", true, 1);
  key('Z', 0, U'z');
  key('1', 0, U'1');
  // Both typed characters were dropped, yet both releases went to note entry with their shift
  // bits.
  EXPECT_EQ(text(), "1");
  EXPECT_EQ(host.noteKeys, (std::vector<std::pair<int, int>>{{'Z', 0}, {'1', 0}}));
  // Enter types a line break; Ctrl+Enter commits and types none.
  key(vk::kReturn, 0, U'\r');
  EXPECT_EQ(text(), "1\r\n");
  key(vk::kReturn, kCtrl, U'\r');
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(text(), "1\r\n");
  // Ctrl with the marking letters is left to the menus.
  key('Q', kCtrl);
  key('R', kCtrl);
  // The Enter releases were not handed to note entry either: the count is still the two from
  // above.
  EXPECT_EQ(host.noteKeys.size(), 2u);
}

TEST_F(InlineEditorTest, KeysThatTypeNothingNeverDeleteText) {
  open("z1z2", true, 4);
  key(vk::kF1 + 4, 0);  // F5
  key('X', kAlt);
  key(vk::kShift, kShift);
  key(vk::kNumLock, 0);
  // None of these presses carries a typed character, and none of them may act as a Delete or a
  // Backspace.
  EXPECT_EQ(text(), "z1z2");
  EXPECT_EQ(editor.edit().caret, 4u);
}

TEST_F(InlineEditorTest, AutoRepeatedReleasesAreIgnored) {
  open("", true, 0);
  editor.keyDown('1', 0);
  editor.keyUp('1', 0, true);
  editor.keyDown('1', 0);
  editor.keyUp('1', 0, false);
  // Only the second, non-repeated release is handed on.
  EXPECT_EQ(host.noteKeys.size(), 1u);
}

TEST_F(InlineEditorTest, TokenKeysOfNotationMode) {
  open("B<z1", true, 4);
  key(vk::kBack, 0);
  // The caret at 4 follows "z1", so Backspace takes that whole token and leaves the accidental's
  // token "B<".
  EXPECT_EQ(text(), "B<");
  open("z1z2", true, 0);
  key(vk::kDelete, 0);
  EXPECT_EQ(text(), "z2");
  open("z1z2", true, 4);
  key(vk::kLeft, 0);
  EXPECT_EQ(editor.edit().caret, 2u);
  key(vk::kRight, 0);
  EXPECT_EQ(editor.edit().caret, 4u);
  // Numeric-pad "+" is a token backspace too.
  open("z1z2", true, 4);
  key(vk::kAdd, 0, U'+');
  // The typed '+' does not appear, and "z2" goes as one token.
  EXPECT_EQ(text(), "z1");
}

TEST_F(InlineEditorTest, TextModeKeysType) {
  open("z1z2", false, 0);
  key(vk::kDelete, 0);
  EXPECT_EQ(text(), "1z2");
  key('Z', 0, U'z');
  // In text mode Delete takes a single character and the typed 'z' goes in at the caret.
  EXPECT_EQ(text(), "z1z2");
  EXPECT_TRUE(host.noteKeys.empty());
  // "FreeInput" types in notation mode too.
  open("", true, 0);
  editor.setKeyLayout(KeyLayout::kFreeInput);
  EXPECT_FALSE(editor.TypedCharsDropped());
  key('Z', 0, U'z');
  EXPECT_EQ(text(), "z");
  EXPECT_TRUE(host.noteKeys.empty());
}

TEST_F(InlineEditorTest, CtrlEnterOnEmptyTextHidesAndEscapeKeepsTheText) {
  open("", true, 0);
  key(vk::kReturn, kCtrl);
  EXPECT_EQ(host.commits, 0);
  EXPECT_EQ(host.discards, 1);
  open("1 2", true, 3);
  key(vk::kEscape, 0);
  // discards is still the 1 left by the empty Ctrl+Enter above, so Escape neither discards nor
  // commits.
  EXPECT_EQ(host.discards, 1);
  EXPECT_EQ(host.commits, 0);
  EXPECT_EQ(text(), "1 2");
}

TEST_F(InlineEditorTest, ABoxReachingThePagesRightEdgeTakesNoReleasedKeys) {
  const struct {
    float left, width;
    bool takesKeys;
  } cases[] = {{900, 10000, true}, {900, 11007, false}, {11000, 1200, false}, {0, 11906, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left + c.width);
    open("z1z2", true, 0);
    // Left and Width are set after open(), so the editor reads the session box at the time the
    // keys arrive.
    session.Left = c.left;
    session.Width = c.width;
    host.noteKeys.clear();
    key(vk::kDelete, 0);
    key('5', 0, U'5');
    EXPECT_EQ(text(), c.takesKeys ? "z2" : "z1z2");
    EXPECT_EQ(host.noteKeys.size(), c.takesKeys ? 1u : 0u);
  }
}

TEST_F(InlineEditorTest, MouseMiddleCommitsAndLeftSnapsToTokens) {
  open("8z1 2", true, 0);
  // Caret 2 lies inside the token "8z1 ", so the press with value 1 moves it to the token start 0.
  editor.setFromWidget({editor.edit().text, 2, 0});
  editor.mouseDown(1);
  EXPECT_EQ(editor.edit().caret, 0u);
  editor.setFromWidget({editor.edit().text, 1, 3});
  // The selection 1..4 is widened at its start to 0 and runs to the end character ' ', which gives
  // length 4.
  editor.mouseUp(1);
  EXPECT_EQ(editor.edit().caret, 0u);
  EXPECT_EQ(editor.edit().selLength, 4u);
  editor.mouseDown(4);
  // A press with value 4 commits.
  EXPECT_EQ(host.commits, 1);
  // Text mode keeps the mouse selection.
  open("8z1 2", false, 0);
  editor.setFromWidget({editor.edit().text, 1, 3});
  editor.mouseUp(1);
  EXPECT_EQ(editor.edit().caret, 1u);
  EXPECT_EQ(editor.edit().selLength, 3u);
}

TEST_F(InlineEditorTest, QueuedCharactersArriveInOrderAfterTheKey) {
  open("1", true, 1);
  editor.queueChar(U'z');
  editor.queueChar(U'2');
  // The backspace takes the queued '2' before the '3' arrives; queued characters are not dropped
  // in notation mode the way typed keys are.
  editor.queueChar(U'\b');
  editor.queueChar(U'3');
  EXPECT_EQ(text(), "1");
  editor.flushQueue();
  EXPECT_EQ(text(), "1z3");
  EXPECT_EQ(session.text, "1z3");
}

TEST_F(InlineEditorTest, SnapshotIsTheOneStepUndoAndTheOverflowRecovery) {
  open("1 2", false, 3);
  key('3', 0, U'3');
  EXPECT_EQ(text(), "1 23");
  // The key press took the snapshot before '3' went in, so one restore gives "1 2" back and a
  // second restore finds none.
  EXPECT_TRUE(editor.restoreSnapshot());
  EXPECT_EQ(text(), "1 2");
  EXPECT_FALSE(editor.restoreSnapshot());

  // A text whose box would be taller than 16 bits goes back to the snapshot.
  measure.lineHeight = 20000;
  editor.takeSnapshot();
  editor.setFromWidget(typeChar(editor.edit(), U'\r'));
  // Two lines at 20000 need 3 x 20000 + 400 = 60400, which is past 32767, so the text returns to
  // the snapshot and the host shows the error.
  EXPECT_EQ(text(), "1 2");
  EXPECT_EQ(host.messages, std::vector<std::string>{"Err_StrTooLong|Msg_Tips"});

  // A record loaded after another one's session goes back to its own text, not that one's.
  measure.lineHeight = 300;
  open("7 7", false, 3);
  session.text = "5 5\r\n6";
  // load() takes its snapshot from the newly loaded text, so the failing size check falls back to
  // that text and not to "7 7".
  editor.load();
  measure.lineHeight = 20000;
  EXPECT_FALSE(editor.GetTxtSize());
  EXPECT_EQ(text(), "5 5\r\n6");
}

TEST_F(InlineEditorTest, ChangesSizeTheSessionBox) {
  open("", false, 0);
  session.Top = 1000;
  // "a" measures 100, plus 100 for an added "a", which is raised to the 900 minimum; one line is
  // 300 + 400 = 700 high.
  editor.setFromWidget(typeChar(editor.edit(), U'a'));
  EXPECT_EQ(session.Width, 900);
  EXPECT_EQ(session.Height, 700);
  editor.setFromWidget(replaceSelection(editor.edit(), U"0123456789\r\n1"));
  EXPECT_EQ(session.Width, 1500);  // 14 bytes of "a0123456789\r\n1" in the fake measure + "a"
  // Two lines: 300 x 3 + 400 = 1300.
  EXPECT_EQ(session.Height, 1300);
}

}  // namespace
}  // namespace cantivo::editor::inline_editor
