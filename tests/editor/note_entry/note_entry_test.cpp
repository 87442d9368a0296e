/*
 * Drives NoteEntry through an InlineEditor built on a fixed-size text measure and a host whose
 * callbacks do nothing, handing it key codes with modifier bits one at a time and reading back the
 * whole editor text as UTF-8. Each test sets the editor text and the NoteEntryState (note length,
 * octave base, spelling) before typing, so a result depends only on that state, the layout and the
 * keys. The tests cover single keys in both layouts, sequences that change octave or length, the
 * sigma key around a selection, and shortcut keys that press palette buttons. They also cover the
 * free functions that build status texts, pick length letters and cycle layouts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/code/utf.h"
#include "core/lang/language_service.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/note_entry/note_entry.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::note_entry {
namespace {

namespace vk = platform::vk;
using inline_editor::KeyLayout;
using textcode::NoteEntryState;
// These are short names for the modifier bits sent with a key and for the two spellings used as
// the state's third field in the tables below.
constexpr int kShift = platform::kShiftBit;
constexpr int kCtrl = platform::kCtrlBit;
constexpr int kSharps = NoteEntryState::kSharps;
constexpr int kFlats = NoteEntryState::kFlats;

// Every text measures 100 twips wide and 300 high whatever the font, so the editor's layout never
// depends on the fonts at hand.
class NullMeasure : public document::TextMeasure {
 public:
  double widthTwips(std::string_view, const document::EditorFont&) const override { return 100; }
  double heightTwips(std::string_view, const document::EditorFont&) const override { return 300; }
};

// Every override is empty, so a commit or discard the editor asks for changes nothing outside the
// editor.
class NullHost : public inline_editor::EditorHost {
 public:
  void commit() override {}
  void discard() override {}
  // Keys, messages and the pointer are not looked at here.
  void noteKey(int, int) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void ctrlPointer(bool) override {}
};

// Keys typed into an open editor in notation mode, as the editor's key release hands them on.
class NoteEntryTest : public ::testing::Test {
 protected:
  // Notation mode and the score layer are set before any key arrives; the canvas size is set once
  // here, and reset() leaves it alone.
  void SetUp() override {
    context.notationMode = true;
    context.CurrentLayer = document::kLayerScore;
    editor.setCanvasSize(11907, 16840);
  }
  // Each key goes in as a key release, and the editor queue is flushed after it, so a later key
  // sees the text the earlier ones made. The result is the editor's whole text, not only what this
  // call added.
  std::string type(KeyLayout layout, const std::vector<std::pair<int, int>>& keys) {
    for (const auto& [code, shift] : keys) {
      entry.keyReleased(code, shift, layout);
      editor.flushQueue();
    }
    return textcode::u32ToUtf8(editor.edit().text);
  }
  // The session text is set before load() so the editor reads it, and setFromWidget then places
  // the caret and selection length. With the defaults the editor is empty and the caret is at 0.
  void reset(std::u32string text = {}, std::size_t caret = 0, std::size_t sel = 0) {
    session.text = textcode::u32ToUtf8(text);
    editor.load();
    editor.setFromWidget({text, caret, sel});
  }

  document::EditSession session;
  document::RecordContext context;
  NullMeasure measure;
  NullHost host;
  inline_editor::InlineEditor editor{session, context, measure, host};
  NoteEntryState state;
  ShortcutKeyTable keys;
  // The entry works on the fixture's own state, since the length and octave checks read changes
  // back from `state`. It is declared last because it takes state, keys and the editor, which must
  // already be built.
  NoteEntry entry{state, keys, editor, editor};
};

// This is one key press: the layout, the key code, the modifier bits, the state it starts from and
// the text expected in the editor afterwards.
struct TypeCase {
  KeyLayout layout;
  int key;
  int shift;
  int base;
  int length;
  int spelling;
  const char* typed;
};

TEST_F(NoteEntryTest, KeysTypeTheTextCodeOfTheirNotes) {
  const KeyLayout numbers = KeyLayout::kNumberKeys;
  const KeyLayout piano = KeyLayout::kKeyboard;
  // An empty expected text means the key types nothing in that state, as with 'K' in either layout
  // or Shift+Q on the piano. The same key types differently with another base or length: '1' at
  // base 59 and length 8 gives "1", but at base 47 it gives "*1".
  const TypeCase cases[] = {
      {numbers, '1', 0, 59, 8, kSharps, "1"},
      {numbers, '7', 0, 59, 8, kSharps, "7"},
      {numbers, vk::kNumpad0 + 3, 0, 59, 8, kSharps, "3"},
      {numbers, '1', 0, 47, 8, kSharps, "*1"},
      {numbers, '5', 0, 83, 8, kSharps, "95"},
      {numbers, '1', 0, 71, 4, kSharps, "8z1"},
      {numbers, '2', 0, 35, 2, kSharps, ",2"},
      {numbers, '1', kCtrl, 59, 4, kSharps, "B<z1"},
      {numbers, '2', kCtrl, 59, 4, kFlats, "B>z2"},
      {numbers, '1', kCtrl, 59, 4, kFlats, "v7"},
      {numbers, '0', 0, 59, 4, kSharps, "z0"},
      {numbers, '8', 0, 59, 8, kSharps, "o"},
      {numbers, '9', 0, 59, 2, kSharps, "xl"},
      // The semitone moves the codes too: rest 96 becomes "o" (97) or note 95.
      {numbers, '0', kCtrl, 59, 8, kSharps, "o"},
      {numbers, '0', kCtrl, 59, 8, kFlats, "97"},
      {numbers, '8', kCtrl, 59, 8, kSharps, "l"},
      {numbers, '9', kCtrl, 59, 2, kFlats, "xo"},
      {numbers, '7', kCtrl, 83, 8, kSharps, "0"},
      {numbers, vk::kPrior, kCtrl, 59, 8, kSharps, ""},
      {numbers, '1', kCtrl, 35, 8, kFlats, ""},
      {numbers, 'K', kCtrl, 59, 8, kSharps, ""},
      {numbers, 'K', kCtrl, 59, 8, kFlats, ""},
      {piano, 'Q', 0, 59, 2, kSharps, "x1"},
      {piano, '2', 0, 59, 2, kSharps, "N<x1"},
      {piano, '2', 0, 59, 2, kFlats, "N>x2"},
      {piano, 'I', 0, 59, 2, kSharps, "8x1"},
      {piano, 'Z', 0, 59, 8, kSharps, "*1"},
      {piano, vk::kOemPeriod, 0, 59, 8, kSharps, "87"},
      {piano, 'A', 0, 59, 4, kSharps, "z0"},
      {piano, 'Q', kShift, 59, 4, kSharps, ""},
      {piano, 'K', 0, 59, 4, kSharps, ""},
      // Marks of both layouts.
      {numbers, vk::kOemSemicolon, 0, 59, 4, kSharps, ":"},
      {piano, vk::kSubtract, 0, 59, 4, kSharps, ":"},
      {numbers, vk::kOemQuote, 0, 59, 4, kSharps, "B;"},
      {numbers, vk::kMultiply, 0, 59, 8, kSharps, ";"},
      {numbers, vk::kOemSlash, 0, 59, 4, kSharps, "/ "},
      {piano, vk::kDivide, 0, 59, 4, kSharps, "/ "},
      {numbers, vk::kSpace, kShift, 59, 4, kSharps, "BL"},
      {numbers, vk::kOemPlus, kShift, 59, 4, kSharps, "\u03B1"},
      {numbers, vk::kOemCloseBracket, 0, 59, 4, kSharps, "w"},
      // The piano's "[" is the chord bracket and then note 77.
      {piano, vk::kOemOpenBracket, 0, 59, 8, kSharps, "q84"},
      {numbers, 'K', 0, 59, 4, kSharps, ""},
      {numbers, vk::kF1 + 6, 0, 59, 4, kSharps, ""},
  };
  // Every row starts from an empty editor, so no row sees the text of the one before.
  for (const TypeCase& c : cases) {
    reset();
    // NoteEntryState takes the length first, then the octave base, then the spelling, which is why
    // the TypeCase fields are reordered here.
    state = {c.length, c.base, c.spelling};
    EXPECT_EQ(type(c.layout, {{c.key, c.shift}}), c.typed)
        << "layout " << int(c.layout) << " key " << c.key << " shift " << c.shift;
  }
}

// Keys passed in one type() call build on the same text, whereas reset() clears only the text and
// leaves the state as it was.
TEST_F(NoteEntryTest, SequencesChangeOctaveAndLength) {
  reset();
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{'1', 0}, {'2', 0}, {'3', 0}}), "123");
  reset();
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{'W', 0}, {'1', 0}}), "*1");
  reset();
  state.octaveBase = 59;
  // 'T' then '5' at base 59 gives the same text as '5' alone at base 83 in the table above.
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{'T', 0}, {'5', 0}}), "95");
  reset();
  state = {};
  // F1 + 1 leaves the length at 4, and the state keeps it. F1 + 3 then sets it to 1, in the piano
  // layout too.
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{vk::kF1 + 1, 0}, {'1', 0}}), "z1");
  EXPECT_EQ(state.noteLength, 4);
  type(KeyLayout::kKeyboard, {{vk::kF1 + 3, 0}});
  EXPECT_EQ(state.noteLength, 1);
  // The octave base is clamped to the range 35 to 83: 200 becomes 83 and -5 becomes 35.
  entry.setOctaveBase(200);
  EXPECT_EQ(state.octaveBase, 83);
  entry.setOctaveBase(-5);
  EXPECT_EQ(state.octaveBase, 35);
  // A length of 3 is not kept as given and ends up as 1.
  entry.setNoteLength(3);
  EXPECT_EQ(state.noteLength, 1);
}

TEST_F(NoteEntryTest, SigmaGoesInAtOnceAroundTheSelection) {
  state = {4, 59, kSharps};
  // Caret 2 with 2 selected covers "ab". That text stays, and "zΣ" follows it straight after.
  reset(U"1 ab 2", 2, 2);
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{'9', kShift}}), "1 abz\u03A3 2");
  reset(U"1", 1, 0);
  state.noteLength = 8;
  // PageUp at length 8 adds Σ at the caret with no length letter; the table shows Ctrl+PageUp
  // typing nothing.
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{vk::kPrior, 0}}), "1\u03A3");
}

TEST_F(NoteEntryTest, BoundKeysPressTheirPaletteButtonWithoutShift) {
  std::vector<int> pressed;
  entry.setPressPaletteButton([&](int item) { pressed.push_back(item); });
  keys.bind('K', 5);
  // The entry is written straight into the table here rather than through bind().
  keys.entries[vk::kOemSlash] = 3;
  keys.entries['J'] = -1;  // cleared by the dialog
  keys.bind('Q', 7);        // an octave key only chooses the octave
  reset();
  // Of all these keys only two presses are expected in total, and the first is item 5, from the
  // plain 'K'.
  type(KeyLayout::kNumberKeys,
       {{'K', 0}, {'K', kShift}, {'K', kCtrl}, {'J', 0}, {'Q', 0}, {'E', 0}, {'1', 0}});
  // The bound slash key still types its bar line as well.
  EXPECT_EQ(type(KeyLayout::kNumberKeys, {{vk::kOemSlash, 0}}), "1/ ");
  EXPECT_EQ(pressed, (std::vector<int>{5, 2}));
  // The piano layout presses none.
  type(KeyLayout::kKeyboard, {{'K', 0}});
  // The count stays at 2, so a bound 'K' in the piano layout adds no press.
  EXPECT_EQ(pressed.size(), 2u);
}

TEST(NoteEntryTexts, StatusLengthLettersAndLayouts) {
  lang::LanguageService lang;  // no file: every text is its key
  StatusInput in;
  in.state = {4, 59, kSharps};
  in.baseCaption = "Cantivo3.0 VerWL3.1.7.6";
  // Without a document path, both the status bar and the caption show the unsaved key, and a
  // closed MIDI input shows NoKeyboard.
  StatusTexts texts = statuchg(in, lang);
  EXPECT_EQ(texts.keyStatus, "|8|Mi|I|");
  EXPECT_EQ(texts.statusBar, "Status|8Note|MidPitch|InsSemitone|UnSaveDoc|NoKeyboard|");
  EXPECT_EQ(texts.caption, "UnSaveDoc - Cantivo3.0 VerWL3.1.7.6");
  in.state = {1, 36, kFlats};
  in.documentPath = "/home/u/song.cvd";
  in.midiInputOpen = true;
  texts = statuchg(in, lang);
  // At base 36 the pitch part of the key status is empty and the pitch field drops out of the
  // status bar, while the flat spelling shows R and RdcSemitone.
  EXPECT_EQ(texts.keyStatus, "|32||R|");
  // A document path replaces the unsaved key, and an open MIDI input shows KeyboardOK.
  EXPECT_EQ(texts.statusBar, "Status|32Note|RdcSemitone|/home/u/song.cvd|KeyboardOK|");

  // The letter is picked by length from the given string: 4 takes the first letter, 2 the second,
  // 1 the third, and 8 takes none.
  EXPECT_EQ(GetCTLWhenEdit(4, "zxc"), "z");
  EXPECT_EQ(GetCTLWhenEdit(2, "zxc"), "x");
  EXPECT_EQ(GetCTLWhenEdit(1, "zxc"), "c");
  EXPECT_EQ(GetCTLWhenEdit(8, "zxc"), "");
  // The three layouts cycle in a fixed order and wrap back to number keys.
  EXPECT_EQ(nextKeyLayout(KeyLayout::kNumberKeys), KeyLayout::kKeyboard);
  EXPECT_EQ(nextKeyLayout(KeyLayout::kKeyboard), KeyLayout::kFreeInput);
  EXPECT_EQ(nextKeyLayout(KeyLayout::kFreeInput), KeyLayout::kNumberKeys);
  // The menu key names the command that switches away from the current spelling.
  EXPECT_EQ(spellingMenuKey({8, 59, kSharps}), "ReduceSemitone");
  EXPECT_EQ(spellingMenuKey({8, 59, kFlats}), "IncreaseSemitone");
}

}  // namespace
}  // namespace cantivo::editor::note_entry
