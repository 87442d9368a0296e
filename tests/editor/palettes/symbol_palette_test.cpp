/*
 * Tests SymbolPalette against a real InlineEditor and NoteEntry, with its other ports replaced by
 * classes that log each call in order as short text. A button press is checked by the editor's
 * text afterwards and by that log. PaletteTest opens the editor in notation mode on the score
 * layer. open() loads the text and a selection and then clears the log, so a case sees only the
 * palette's own calls. text() flushes the editor's queue before reading it, so queued note entries
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code/utf.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/note_entry/note_entry.h"
#include "editor/palettes/palette_tables.h"
#include "editor/palettes/symbol_palette.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::palettes {
namespace {

using textcode::NoteEntryState;
// The button values used here: 1 is left, 2 right and 4 middle.
constexpr int kRight = 2;
constexpr int kShift = platform::kShiftBit;
constexpr int kSharps = NoteEntryState::kSharps;
constexpr int kFlats = NoteEntryState::kFlats;

// Gives every text the same size, 100 wide and 300 high.
class NullMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view, const document::EditorFont&) const override { return 100; }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return 300; }
};

// Commits, discards, keys, messages and the pointer all do nothing here.
class NullHost : public inline_editor::EditorHost {
 public:
  void commit() override {}
  void discard() override {}
  // Keys, messages and the pointer are not looked at here.
  void noteKey(int, int) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void ctrlPointer(bool) override {}
};

// Every port call the palette makes, in order, as short texts.
using Log = std::vector<std::string>;

// Forwards the replacement to the real editor and logs "focus", so a "focus" entry shows that the
// palette replaced the selection itself. A hidden editor reports no selected text.
class FakeEditor : public PaletteEditor {
 public:
  FakeEditor(inline_editor::InlineEditor& editor, Log& log) : editor_(editor), log_(log) {}
  bool editorVisible() const override { return visible; }
  bool notationMode() const override { return editor_.notationMode(); }
  bool docEditable() const override { return editable; }
  std::u32string selectedText() const override { return visible ? editor_.selectedText() : std::u32string(); }
  void replaceSelection(std::u32string_view text) override {
    editor_.replaceSelection(text);
    log_.push_back("focus");
  }
  bool visible = true;
  bool editable = true;

 private:
  inline_editor::InlineEditor& editor_;
  Log& log_;
};

// Every command counts as available. DoTxttemp logs "gate" and passes or refuses as gatePasses
// says.
class FakeCommands : public PaletteCommands {
 public:
  explicit FakeCommands(Log& log) : log_(log) {}
  void runCommand(std::string_view id) override { log_.push_back("command " + std::string(id)); }
  bool commandAvailable(std::string_view) const override { return true; }
  bool DoTxttemp() override {
    log_.push_back("gate");
    return gatePasses;
  }
  void addGraphicRecord(std::u32string_view code) override {
    log_.push_back("graphic " + textcode::u32ToUtf8(std::u32string(code)));
  }
  void addSymbolPicture(const std::string& path) override { log_.push_back("picture " + path); }
  void caretCommand(transpose::CaretCommand command) override {
    log_.push_back("caret " + std::to_string(static_cast<int>(command)));
  }
  void statusChanged() override { log_.push_back("status"); }
  bool gatePasses = true;

 private:
  Log& log_;
};

class FakeBeat : public BeatDigitDialog {
 public:
  explicit FakeBeat(Log& log) : log_(log) {}
  // Logs the start text it was given and returns the preset answer; nullopt stands for a cancelled
  // dialog.
  std::optional<std::u32string> askBeatDigits(std::u32string_view start) override {
    log_.push_back("beat " + textcode::u32ToUtf8(std::u32string(start)));
    return answer;
  }
  std::optional<std::u32string> answer;

 private:
  Log& log_;
};

class FakeDialogs : public PaletteDialogs {
 public:
  explicit FakeDialogs(Log& log) : log_(log) {}
  void shortcutKeyDialog(int k, ScreenPoint at) override {
    log_.push_back("keys " + std::to_string(k) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
  // Null unless a test sets beat, which makes the beat-digit button unavailable.
  BeatDigitDialog* beatDigitDialog() override { return beat; }
  void showMessage(const std::string& textKey, const std::string& titleKey) override {
    log_.push_back("message " + textKey + " " + titleKey);
  }
  BeatDigitDialog* beat = nullptr;

 private:
  Log& log_;
};

// An open editor in notation mode with note entry, behind the palette's ports.
class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.notationMode = true;
    context.CurrentLayer = document::kLayerScore;
    // Gives the editor a fixed canvas size.
    editor.setCanvasSize(11907, 16840);
  }
  // The editor holds text with the selection [selStart, selStart + selLength).
  void open(const std::string& text, std::size_t selStart, std::size_t selLength) {
    const std::u32string t = textcode::utf8ToU32(text);
    session.text = text;
    editor.load();
    // With no selection, the caret goes to the end of the text and selStart is not used.
    editor.setFromWidget({t, selLength > 0 ? selStart : t.size(), selLength});
    log.clear();
  }
  std::string text() {
    editor.flushQueue();
    return textcode::u32ToUtf8(editor.edit().text);
  }

  document::EditSession session;
  document::RecordContext context;
  NullMeasure measure;
  NullHost host;
  // Built after session, context, measure and host, which it takes; entry after state, keys and
  // the editor; palette last, from its four ports.
  inline_editor::InlineEditor editor{session, context, measure, host};
  NoteEntryState state;
  ShortcutKeyTable keys;
  note_entry::NoteEntry entry{state, keys, editor, editor};
  Log log;
  FakeEditor paletteEditor{editor, log};
  FakeCommands commands{log};
  FakeDialogs dialogs{log};
  SymbolPalette palette{{paletteEditor, entry, commands, dialogs}};
};

TEST(PaletteTablesTest, TablesHoldTheirCodePoints) {
  // Fixed sizes of the two character tables.
  EXPECT_EQ(PaletteChars.size(), 39u);
  EXPECT_EQ(CompactChars.size(), 26u);
  // Greek letters, not the Latin ones that look alike.
  EXPECT_EQ(PaletteChars[14], U'\u03BD');
  EXPECT_EQ(*removableChar(82), U'\u03A4');
  EXPECT_EQ(*removableChar(81), U'\u03A0');
  EXPECT_FALSE(removableChar(8));
  // Each slot of the general set removes the character its button inserts.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int button = CompactMap[static_cast<std::size_t>(slot)];
    EXPECT_EQ(insertedText(button), CompactChars.substr(static_cast<std::size_t>(slot), 1)) << slot;
    EXPECT_EQ(holderOf(button), Holder::kHidden) << slot;
  }
  // Every button but 23 sits in one window; 23 has no slot either.
  EXPECT_EQ(buttonsOf(Holder::kSymbolBar).size() + buttonsOf(Holder::kMouseInput).size() +
                buttonsOf(Holder::kHidden).size(),
            static_cast<std::size_t>(kButtonCount));
}

// length and spelling go into the note-entry state, calls is the whole log expected, and after is
// the full text expected.
struct ClickCase {
  const char* name;
  int index;
  int button;
  int shift;
  const char* text;  // the editor's text, all of it selected when `selected`
  bool selected;
  bool visible;
  bool notation;
  int length;
  int spelling;
  bool editable;
  const char* after;  // the editor's text afterwards
  Log calls;
};

TEST_F(PaletteTest, ButtonsActOnTheEditorAndThePorts) {
  const std::string noBox = "message Err_NoInTextBox Msg_Tips";
  // The sharp with length 4 queues both the length letter and the sign, "B<", but with length 8
  // only "<". When the editor is hidden, notation mode is off, or the document is locked, sign
  // buttons give the no-text-box message instead of any text.
  const ClickCase cases[] = {
      {"sharp queues length and sign", 18, 1, 0, "", false, true, true, 4, kSharps, true, "B<", {}},
      {"sharp stays < in flat spelling", 18, 1, 0, "", false, true, true, 8, kFlats, true, "<", {}},
      {"natural", 35, 1, 0, "", false, true, true, 2, kSharps, true, "N|", {}},
      {"arrow follows the selection", 36, 1, 0, "1", true, true, true, 4, kSharps, true, "1z\u2190", {"focus"}},
      {"arrow at a quarter has no letter", 38, 1, 0, "1", true, true, true, 8, kSharps, true, "1\u2192", {"focus"}},
      {"dot", 64, 1, 0, "", false, true, true, 4, kSharps, true, "B;", {}},
      {"dash", 63, 1, 0, "", false, true, true, 4, kSharps, true, ":", {}},
      {"bar line and a blank", 0, 1, 0, "", false, true, true, 8, kSharps, true, "\" ", {"focus"}},
      {"end bar and a blank", 5, 1, 0, "", false, true, true, 8, kSharps, true, "] ", {"focus"}},
      {"sign without a blank", 6, 1, 0, "12", true, true, true, 8, kSharps, true, "\u2557", {"focus"}},
      {"Greek nu", 14, 1, 0, "", false, true, true, 8, kSharps, true, "\u03BD", {"focus"}},
      {"hidden sign button", 49, 1, 0, "", false, true, true, 8, kSharps, true, "\u2555", {"focus"}},
      {"right click removes the sign", 18, kRight, 0, "B<z1 <z2", true, true, true, 8, kSharps, true, "Bz1 z2",
       {"focus"}},
      {"right click removes Tau", 82, kRight, 0, "\u03A41T", true, true, true, 8, kSharps, true, "1T", {"focus"}},
      {"right click on a plain sign with a selection", 8, kRight, 0, "d1", true, true, true, 8, kSharps, true, "d1",
       {}},
      {"right click without a selection", 8, kRight, 0, "d1", false, true, true, 8, kSharps, true, "d1",
       {"keys 9 at 0,0"}},
      {"middle click with a hidden editor", 70, 4, 0, "", false, false, true, 8, kSharps, true, "", {"keys 71 at 0,0"}},
      {"rest in the number layout", 65, 1, 0, "", false, true, true, 4, kSharps, true, "z0", {}},
      {"degree 1 of the base", 66, 1, 0, "", false, true, true, 8, kSharps, true, "1", {}},
      {"degree 7 of the base", 72, 1, 0, "", false, true, true, 8, kSharps, true, "7", {}},
      {"placeholder", 73, 1, 0, "", false, true, true, 8, kSharps, true, "o", {}},
      {"invisible", 74, 1, 0, "", false, true, true, 8, kSharps, true, "l", {}},
      {"slash and a blank", 76, 1, 0, "", false, true, true, 8, kSharps, true, "/ ", {}},
      {"number key with the editor hidden", 66, 1, 0, "", false, false, true, 8, kSharps, true, "", {}},
      {"dot with the editor hidden", 64, 1, 0, "", false, false, true, 8, kSharps, true, "", {}},
      {"sign with the editor hidden", 18, 1, 0, "", false, false, true, 8, kSharps, true, "", {noBox}},
      {"sign outside notation mode", 6, 1, 0, "", false, true, false, 8, kSharps, true, "", {noBox}},
      {"locked document", 53, 1, 0, "", false, true, true, 8, kSharps, false, "", {noBox}},
      {"locked document, right click", 8, kRight, 0, "", false, true, true, 8, kSharps, false, "", {noBox}},
      {"Pi needs no notation mode", 81, 1, 0, "", false, true, false, 8, kSharps, true, "\u03A0", {"focus"}},
      {"Tau with the editor hidden changes nothing", 82, 1, 0, "1", false, false, true, 8, kSharps, true, "1", {}},
      {"font symbols", 22, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command mnuinsertTTF"}},
      {"quaver line", 30, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command mnuinsertl(0)"}},
      {"fade line", 34, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command mnuinsertJQRcmd(2)"}},
      {"ppp", 39, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command mnuinsertLD_ppp"}},
      {"vertical wavy line", 48, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command mnuinsertBLX2"}},
      {"vertical bar", 84, 1, 0, "", false, false, false, 8, kSharps, true, "", {"command nmuinsertShuX"}},
      {"line record", 26, 1, 0, "", false, false, false, 8, kSharps, true, "", {"gate", "graphic >yueduanxian4"}},
      {"note down", 77, 1, 0, "", false, true, true, 8, kSharps, true, "", {"caret 1"}},
      {"note down a semitone", 77, 1, kShift, "", false, true, true, 8, kSharps, true, "", {"caret 5"}},
      {"note up a semitone", 78, 1, kShift, "", false, true, true, 8, kSharps, true, "", {"caret 4"}},
      {"shorter", 79, 1, 0, "", false, true, true, 8, kSharps, true, "", {"caret 3"}},
      {"longer", 80, 1, 0, "", false, true, true, 8, kSharps, true, "", {"caret 2"}},
      {"beat digits without their dialog", 88, 1, 0, "3", true, true, true, 8, kSharps, true, "3", {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    context.notationMode = c.notation;
    paletteEditor.visible = c.visible;
    paletteEditor.editable = c.editable;
    state.noteLength = c.length;
    state.spelling = c.spelling;
    const std::string t = c.text;
    // Selects all the text when the case says so, else none.
    open(t, 0, c.selected ? textcode::utf8ToU32(t).size() : 0);
    palette.MouseUp(c.index, c.button, c.shift);
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(log, c.calls);
  }
}

TEST_F(PaletteTest, LengthOctaveAndSpellingButtonsSetTheNoteEntryState) {
  const int lengths[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i) {
    // Buttons 53..56 set lengths 1, 2, 4 and 8.
    palette.MouseUp(53 + i, 1, 0);
    EXPECT_EQ(state.noteLength, lengths[i]);
  }
  const int bases[] = {35, 47, 59, 71, 83};
  for (int i = 0; i < 5; ++i) {
    // Buttons 57..61 set octave bases 35 to 83 in steps of 12.
    palette.MouseUp(57 + i, 1, 0);
    EXPECT_EQ(state.octaveBase, bases[i]);
  }
  state.spelling = kSharps;
  palette.MouseUp(62, 1, 0);
  EXPECT_EQ(state.spelling, kFlats);
  palette.MouseUp(62, 1, 0);
  EXPECT_EQ(state.spelling, kSharps);
  // Each of the 11 presses (4 lengths, 5 bases, 2 spelling toggles) logs one status change.
  EXPECT_EQ(log, Log(11, "status"));
  // With the base two octaves up the number layout writes the octave mark.
  palette.MouseUp(61, 1, 0);
  open("", 0, 0);
  palette.MouseUp(66, 1, 0);
  EXPECT_EQ(text(), "91");
}

TEST_F(PaletteTest, GraphicLineStopsAtARefusedGate) {
  commands.gatePasses = false;
  // When the gate refuses, no graphic record is added after it.
  palette.MouseUp(26, 1, 0);
  EXPECT_EQ(log, Log{"gate"});
}

TEST_F(PaletteTest, BeatDigitsReplaceTheSelectionAfterI) {
  FakeBeat beat(log);
  dialogs.beat = &beat;
  const struct {
    std::optional<std::u32string> answer;
    const char* after;
  } cases[] = {{U"\u2551", "i\u2551"}, {U"\u2524\u252C", "i\u2524\u252C"}, {U"", "i"}, {std::nullopt, "3"}};
  for (const auto& c : cases) {
    beat.answer = c.answer;
    open("3", 0, 1);
    palette.MouseUp(88, 1, 0);
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(log.front(), "beat 6");
  }
  EXPECT_TRUE(palette.available(88));
  dialogs.beat = nullptr;
  EXPECT_FALSE(palette.available(88));
}

TEST_F(PaletteTest, SlotsOfTheGeneralSetStandForTheirButtons) {
  open("", 0, 0);
  palette.compactMouseDown(14, 1);
  palette.compactMouseDown(15, 1);
  palette.compactMouseDown(0, 1);
  EXPECT_EQ(text(), "K\u2555\" ");

  // Right click: the slot's character out of the selection, else the key dialog of its button.
  open("K1K", 0, 3);
  // With a selection, a right click removes the slot's character from it: "K1K" → "1".
  palette.compactMouseDown(14, kRight);
  EXPECT_EQ(text(), "1");
  open("1", 0, 0);
  // Without a selection, the key dialog opens for the slot's button at the point given.
  palette.compactMouseDown(15, kRight, {5, 7});
  EXPECT_EQ(log, Log{"keys 50 at 5,7"});

  paletteEditor.visible = false;
  open("", 0, 0);
  palette.compactMouseDown(14, 1);
  EXPECT_EQ(log, Log{"message Err_NoInTextBox Msg_Tips"});
  paletteEditor.editable = false;
  log.clear();
  palette.compactMouseDown(14, 1);
  palette.compactMouseDown(14, kRight);
  // When the document is locked, both the left and the right click give the unable-to-edit
  // message.
  EXPECT_EQ(log, Log(2, "message Err_UnableEdit Msg_Tips"));
}

TEST_F(PaletteTest, PictureSlotsAddTheirPictureOnALeftClick) {
  palette.pictureSlotMouseDown("Set\\a.wmf", kLeftButton);
  // An empty path, or a right click, adds no picture.
  palette.pictureSlotMouseDown("", kLeftButton);
  palette.pictureSlotMouseDown("Set\\a.wmf", kRight);
  EXPECT_EQ(log, Log{"picture Set\\a.wmf"});
  paletteEditor.editable = false;
  log.clear();
  palette.pictureSlotMouseDown("Set\\a.wmf", kLeftButton);
  EXPECT_EQ(log, Log{"message Err_UnableEdit Msg_Tips"});
}

TEST_F(PaletteTest, SpecialCharacterGoesInOnlyInNotationModeWithTheEditor) {
  open("12", 0, 2);
  // The chosen character replaces the whole selection "12".
  palette.specialCharChosen(U"\"");
  EXPECT_EQ(text(), "\"");
  context.notationMode = false;
  open("12", 0, 2);
  palette.specialCharChosen(U"\"");
  EXPECT_EQ(text(), "12");
  EXPECT_EQ(log, Log{"message Err_NoInTextBox Msg_Tips"});
}

TEST_F(PaletteTest, ShortcutKeysPressButtonsThroughTheSameDispatch) {
  // Shortcut keys press palette buttons through MouseUp with the left button.
  entry.setPressPaletteButton([this](int item) { palette.MouseUp(item, kLeftButton, 0); });
  keys.bind(platform::vk::kF1 + 4, 6);
  keys.bind(platform::vk::kF1 + 5, 18);
  state.noteLength = 4;
  open("", 0, 0);
  entry.keyReleased(platform::vk::kF1 + 4, 0, inline_editor::KeyLayout::kNumberKeys);
  entry.keyReleased(platform::vk::kF1 + 5, 0, inline_editor::KeyLayout::kNumberKeys);
  // F5 presses button 6 and F6 presses button 18, which with length 4 queues "B<" after the sign.
  EXPECT_EQ(text(), "\u2557B<");
  // A number button of the palette does not press the button bound to its numpad key.
  keys.bind(platform::vk::kNumpad0 + 1, 6);
  state.noteLength = 8;
  open("", 0, 0);
  palette.MouseUp(66, kLeftButton, 0);
  EXPECT_EQ(text(), "1");
}

}  // namespace
}  // namespace cantivo::editor::palettes
