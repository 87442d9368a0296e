/*
 * Tests EditorFonts, the font toolbar logic that keeps a font and size per layer, a recent-font
 * list and a notation font. It sends each change either to an open text editor or, as a field
 * command, to the selected records. All effects go out through the EditorFontHost interface, faked
 * here so that each call is counted or stored; DoTxttemp acts as a gate that can refuse a layer or
 * background change. Later sections route the commands into real records with undo, compare lazily
 * built font lists with given ones, and check that a layer chosen elsewhere moves only the
 * controls.
 */
#include "editor/fonts/editor_fonts.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

class FakeFontHost : public EditorFontHost {
 public:
  // gate answers DoTxttemp, so a test can refuse a change.
  bool DoTxttemp() override { return gate; }
  bool editorVisible() const override { return visible; }
  void setEditorFont(const QString& f) override { editorFont = f; }
  void setEditorSize(double s) override { editorSize = s; }
  void setEditorColour(int rgb) override { editorColour = rgb; }
  void toggleEditorBold() override { ++bolds; }
  void toggleEditorItalic() override { ++italics; }
  void ApplySelItemChg(const QString& c) override {
    // Commands sent while the lock is on are dropped, so they never reach the list.
    if (!locked) commands.append(c);
  }
  void setItemChangeLock(bool l) override { locked = l; }
  void setCurrentLayer(int layer, bool notation) override {
    currentLayer = layer;
    notationMode = notation;
  }
  void emptyEditor() override { ++empties; }
  // Counts every size check and answers with fits, so a test can make the open editor refuse a
  // size.
  bool GetTxtSize() override {
    ++sizings;
    return fits;
  }
  void showNotDrawable() override { ++notDrawable; }
  void setPageBackground(int rgb) override { background = rgb; }
  void toolFontChanged(const QString& f) override { toolFont = f; }

  // visible false means no editor is open, so changes go to the selection as commands.
  bool gate = true, visible = false, locked = false, notationMode = false, fits = true;
  QString editorFont;
  QString toolFont;
  double editorSize = 0;
  // -1 marks a colour or layer the host was never given.
  int editorColour = -1, bolds = 0, italics = 0, empties = 0, sizings = 0, notDrawable = 0;
  int currentLayer = -1, background = -1;
  QStringList commands;
};

class EditorFontsTest : public ::testing::Test {
 protected:
  EditorFontsTest()
      : state(EditorFontState::defaults("SysSans", {"Alpha", "Beta", "SysSans", "Gamma", "CVNF Round"})),
        fonts(state, host, [](const QString& f) { return f != "Broken"; }, "SysSans") {
    // The notation fonts are derived from the text list, here giving CVNF Round.
    state.NotationFontList = notationFontsOf(state.TextFontList);
  }
  EditorFontState state;
  FakeFontHost host;
  EditorFonts fonts;
};

TEST_F(EditorFontsTest, LayerSwitchForcesTheModeOfTheLayer) {
  const struct {
    int layer;
    EntryMode mode;
    bool buttons;
    const char* size;
  } cases[] = {{1, EntryMode::kNotation, false, "16"}, {2, EntryMode::kText, false, "11"},
               {3, EntryMode::kText, true, "11"}, {0, EntryMode::kText, false, "20"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(fonts.lstlayerClick(c.layer));
    EXPECT_EQ(fonts.currentLayer(), c.layer);
    EXPECT_EQ(fonts.mode(), c.mode) << c.layer;
    EXPECT_EQ(fonts.modeButtonsEnabled(), c.buttons) << c.layer;
    EXPECT_EQ(fonts.sizeText(), c.size) << c.layer;
    EXPECT_EQ(host.editorSize, QString(c.size).toDouble()) << c.layer;  // the editor types in it
    EXPECT_EQ(host.currentLayer, c.layer);
    EXPECT_EQ(host.notationMode, c.mode == EntryMode::kNotation);
  }
  // Each of the four switches empties the editor once.
  EXPECT_EQ(host.empties, 4);
  EXPECT_TRUE(host.commands.isEmpty());  // nothing reached the selection while switching
}

TEST_F(EditorFontsTest, TheComboFontReachesTheHostForRecordsOpenedNew) {
  // At the start the tool font is the system font; the notation layer's font rododudarodo replaces
  // it, and layer 2 brings it back.
  EXPECT_EQ(host.toolFont, "SysSans");
  ASSERT_TRUE(fonts.lstlayerClick(1));
  EXPECT_EQ(host.toolFont, "rododudarodo");
  ASSERT_TRUE(fonts.lstlayerClick(2));
  EXPECT_EQ(host.toolFont, "SysSans");
  fonts.cbowtypeClick("Beta");  // no editor open: the selection and the next new record take it
  EXPECT_EQ(host.toolFont, "Beta");
  // The separator is no font: picking it selects the system font.
  fonts.cbowtypeClick(kFontSeparator);
  EXPECT_EQ(host.toolFont, "SysSans");
}

TEST_F(EditorFontsTest, TheGateKeepsTheOldLayer) {
  ASSERT_TRUE(fonts.lstlayerClick(1));
  host.gate = false;
  // With the gate refusing, the switch returns false and nothing moves; empties stays at 1, from
  // the first switch.
  EXPECT_FALSE(fonts.lstlayerClick(2));
  EXPECT_EQ(fonts.currentLayer(), 1);
  EXPECT_EQ(fonts.mode(), EntryMode::kNotation);
  EXPECT_EQ(host.empties, 1);
}

TEST_F(EditorFontsTest, ARefusingGateKeepsTheOldBackground) {
  const int before = fonts.backColour();
  host.gate = false;
  // A refused gate leaves both the stored colour and the host page untouched, -1 meaning never
  // set.
  fonts.backColourChosen(0x123456);
  EXPECT_EQ(fonts.backColour(), before);
  EXPECT_EQ(host.background, -1);
  host.gate = true;
  fonts.backColourChosen(0x123456);
  EXPECT_EQ(fonts.backColour(), 0x123456);
  EXPECT_EQ(host.background, 0x123456);
}

TEST_F(EditorFontsTest, NotationFontsAreThePrefixedOnesOnly) {
  EXPECT_EQ(state.NotationFontList, (QStringList{"CVNF Round"}));
  // The mark fonts draw parts of the notation and are never a score line's font.
  EXPECT_EQ(notationFontsOf({"CVNF A", "ZAzi", "ZAzi_A", "ZUvo2", "rododudarodo", "Arial", "cvnf b"}),
            (QStringList{"CVNF A"}));
  // On the notation layer the list holds the layer's own font first, then the notation fonts;
  // "cvnf b" above shows that the prefix check is case-sensitive.
  ASSERT_TRUE(fonts.lstlayerClick(1));
  EXPECT_EQ(fonts.fontItems(), (QStringList{"rododudarodo", "CVNF Round"}));
  EXPECT_EQ(fonts.fontText(), "rododudarodo");
}

TEST_F(EditorFontsTest, RecentFontsComeFirstAndTheSeparatorPicksTheSystemFont) {
  // Gamma, picked twice, stays where it first went: the recent list keeps first-pick order without
  // duplicates.
  for (const char* f : {"Gamma", "Alpha", "Gamma", "Beta"}) fonts.cbowtypeClick(f);
  // Switching to text mode rebuilds the items as the recent fonts, the separator, then the full
  // text list.
  fonts.opCharClick(EntryMode::kText);
  EXPECT_EQ(fonts.fontItems(),
            (QStringList{"Gamma", "Alpha", "Beta", kFontSeparator, "Alpha", "Beta", "SysSans", "Gamma",
                         "CVNF Round"}));
  fonts.cbowtypeClick(kFontSeparator);
  EXPECT_EQ(fonts.fontText(), "SysSans");
  // A name that is part of a recent one is a font of its own.
  fonts.cbowtypeClick("Alph");
  EXPECT_EQ(state.RecentFontList, (QStringList{"Gamma", "Alpha", "Beta", "Alph"}));
}

TEST_F(EditorFontsTest, ChangesGoToTheEditorOrToTheSelection) {
  // No editor is open, so each change becomes a field command, with bold and italic sent as fb=not
  // and fi=not.
  fonts.cbowtypeClick("Beta");
  fonts.cmbfontSizeClick("24");
  fonts.fontColourChosen(255);
  fonts.SetFontBold();
  fonts.SetFontItalic();
  EXPECT_EQ(host.commands, (QStringList{"fn=Beta", "fs=24", "fc=255", "fb=not", "fi=not"}));
  // With the editor open, the same actions reach the host setters and add no commands.
  host.visible = true;
  fonts.cbowtypeClick("Alpha");
  fonts.cmbfontSizeClick("18");
  fonts.SetFontBold();
  EXPECT_EQ(host.commands.size(), 5);
  EXPECT_EQ(host.editorFont, "Alpha");
  EXPECT_EQ(host.editorSize, 18);
  EXPECT_EQ(host.bolds, 1);
  // A size the open editor refuses leaves the layer and the combo at the one before.
  host.fits = false;
  // GetTxtSize answering false rolls the size back to 18 in both the combo and the layer.
  fonts.cmbfontSizeClick("60");
  EXPECT_EQ(fonts.sizeText(), "18");
  EXPECT_EQ(state.LayerFonts[size_t(fonts.currentLayer())].size, 18);
}

TEST_F(EditorFontsTest, LayersRememberFontAndSizeButNotTheMarkFonts) {
  fonts.cmbfontSizeClick("24");
  fonts.cbowtypeClick("Beta");
  // ZAzi is a mark font, so it is not stored as layer 0's font and Beta remains.
  fonts.cbowtypeClick("ZAzi");
  ASSERT_TRUE(fonts.lstlayerClick(2));
  ASSERT_TRUE(fonts.lstlayerClick(0));
  EXPECT_EQ(fonts.sizeText(), "24");
  EXPECT_EQ(state.LayerFonts[0].name, "Beta");
  EXPECT_EQ(fonts.fontText(), "Beta");
}

TEST_F(EditorFontsTest, APrefixedFontInNotationModeBecomesTheNotationFontAndAnUndrawableOneWarns) {
  ASSERT_TRUE(fonts.lstlayerClick(1));
  // In notation mode the chosen font becomes the notation font and stays out of the recent list.
  fonts.cbowtypeClick("CVNF Round");
  EXPECT_EQ(state.NotationFontName, "CVNF Round");
  EXPECT_TRUE(state.RecentFontList.isEmpty());
  // Broken fails the drawable test: the host is told once, yet the name is still stored.
  fonts.cbowtypeClick("Broken");
  EXPECT_EQ(host.notDrawable, 1);
  EXPECT_EQ(state.NotationFontName, "Broken");  // still taken
}

TEST(GetFont, EmptyNamesBecomeTheSystemFontAndUnknownOnesTheFirstItem) {
  QString name;
  // An empty name is set to the system font and that font's index is returned; an unknown name, or
  // one differing only in case, gives index 0.
  EXPECT_EQ(getfont(name, {"A", "Sys"}, "Sys"), 1);
  EXPECT_EQ(name, "Sys");
  QString other = "Zed";
  EXPECT_EQ(getfont(other, {"A", "Sys"}, "Sys"), 0);
  QString caseDiffers = "sys";
  EXPECT_EQ(getfont(caseDiffers, {"A", "Sys"}, "Sys"), 0);
}

// Lists built on first need show the same as lists given at once.
TEST(EditorFontsLazyLists, TheListsAreBuiltOnFirstNeedAndShowWhatGivenListsShow) {
  const QStringList installed{"Alpha", "Beta", "SysSans", "CVNF Round"};
  int builds = 0;
  // Each call makes a fresh source whose fill counts builds and whose listed check answers from
  // installed.
  const auto source = [&] {
    return FontListSource{.fill =
                              [&](EditorFontState& s) {
                                ++builds;
                                s.TextFontList = installed;
                                s.NotationFontList = notationFontsOf(installed);
                              },
                          .listed = [&](const QString& f) { return installed.contains(f); }};
  };
  const auto drawable = [](const QString&) { return true; };
  const struct {
    const char* sysFont;
    int builtAtStart;  // a system font not listed shows the first family: the list is needed
  } cases[] = {{"SysSans", 0}, {"Missing", 1}};
  for (const auto& c : cases) {
    builds = 0;
    // The eager instance gets full lists up front and gives the expected display for the lazy one.
    EditorFontState given = EditorFontState::defaults(c.sysFont, installed);
    given.NotationFontList = notationFontsOf(installed);
    FakeFontHost givenHost;
    EditorFonts eager(given, givenHost, drawable, c.sysFont);
    EditorFontState state = EditorFontState::defaults(c.sysFont, {});
    FakeFontHost host;
    EditorFonts fonts(state, host, drawable, c.sysFont, source());
    // A listed system font needs no list at the start; Missing is not listed, so the first family
    // must be shown and the list is built at once.
    EXPECT_EQ(builds, c.builtAtStart) << c.sysFont;
    EXPECT_EQ(fonts.fontListBuilt(), c.builtAtStart == 1);
    EXPECT_EQ(fonts.fontText(), eager.fontText()) << c.sysFont;
    EXPECT_EQ(host.toolFont, givenHost.toolFont);
    fonts.buildFontList();
    // A second build call does nothing: builds stays at 1.
    fonts.buildFontList();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(fonts.fontItems(), eager.fontItems());
    EXPECT_EQ(fonts.fontText(), eager.fontText());
  }
  // The notation layer lists the notation fonts: switching to it builds the lists.
  builds = 0;
  EditorFontState state = EditorFontState::defaults("SysSans", {});
  FakeFontHost host;
  EditorFonts fonts(state, host, drawable, "SysSans", source());
  ASSERT_EQ(builds, 0);
  // Showing the notation layer needs the notation list, so switching to it triggers the one build.
  ASSERT_TRUE(fonts.lstlayerClick(1));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(fonts.fontItems(), (QStringList{"rododudarodo", "CVNF Round"}));
}

}  // namespace
}  // namespace cantivo::editor

// The commands reach two selected records of a real working copy, one undo step each.
#include "document/records/records_fixture.h"
#include "editor/selection_records/selection_records.h"

namespace cantivo::editor {
namespace {

// Passes each field command to the real ApplySelItemChg, so it lands on the selected records
// through the store.
class SelectionFontHost : public FakeFontHost {
 public:
  SelectionFontHost(SelectionSet& s, SelectionStore& store) : selection(s), store(store) {}
  void ApplySelItemChg(const QString& c) override { editor::ApplySelItemChg(selection, store, c); }
  SelectionSet& selection;
  SelectionStore& store;
};

class EditorFontsOnRecordsTest : public document::records_testing::RecordsTest {};

TEST_F(EditorFontsOnRecordsTest, EachCommandChangesBothSelectedRecordsInOneUndoStep) {
  const auto a = add({.t = 0, .fn = "Old"});
  const auto b = add({.t = 0, .fn = "Old"});
  SelectionSet selection;
  selection.ToggleSelRec(a, {0, 0, 1000, 300}, 0);
  selection.ToggleSelRec(b, {0, 400, 1000, 700}, 0);
  // The store writes through the fixture's record operations and undo log.
  RecordSelectionStore store(*ops, undo, host);
  SelectionFontHost fontHost(selection, store);
  EditorFontState state = EditorFontState::defaults("Sys", {"Sys", "Beta"});
  EditorFonts fonts(state, fontHost, {}, "Sys");

  fonts.cbowtypeClick("Beta");
  fonts.cmbfontSizeClick("24");
  fonts.fontColourChosen(255);
  fonts.SetFontBold();
  fonts.SetFontItalic();
  for (const auto id : {a, b}) {
    EXPECT_EQ(field(id, "fn"), "Beta");
    EXPECT_EQ(field(id, "fs"), "24");
    EXPECT_EQ(field(id, "fc"), "255");
    // After the toggles, both records read True for bold and italic.
    EXPECT_EQ(field(id, "fb"), "True");
    EXPECT_EQ(field(id, "fi"), "True");
  }
  // Five commands make five undo snapshots, not ten, so each command covers both records in one
  // step.
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 5u);
}

}  // namespace
}  // namespace cantivo::editor

namespace cantivo::editor {
namespace {

TEST(EditorFontsSync, ALayerChosenElsewhereMovesTheControlsOnly) {
  EditorFontState state = EditorFontState::defaults("Sys", {"Sys"});
  FakeFontHost host;
  EditorFonts fonts(state, host, {}, "Sys");
  // syncLayer updates the layer, mode and size text as a switch would.
  fonts.syncLayer(1);
  EXPECT_EQ(fonts.currentLayer(), 1);
  EXPECT_EQ(fonts.mode(), EntryMode::kNotation);
  EXPECT_EQ(fonts.sizeText(), "16");
  fonts.syncLayer(3);
  EXPECT_TRUE(fonts.modeButtonsEnabled());
  // Unlike lstlayerClick it empties nothing and tells the host nothing: the host layer stays -1
  // and no editor font is set.
  EXPECT_EQ(host.empties, 0);
  EXPECT_EQ(host.currentLayer, -1);
  EXPECT_TRUE(host.editorFont.isEmpty());
}

}  // namespace
}  // namespace cantivo::editor
