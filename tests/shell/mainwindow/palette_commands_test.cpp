/*
 * Drives the main window's palette buttons and symbol library against a three-page document opened
 * from a private program folder. It checks where the buttons sit, that each picture matches a
 * fresh painting, and what clicks, right clicks and shortcut keys write into the open score line.
 * Further cases check that graphic and picture insertions each add one row and one undo step, that
 * the beat-digit dialog's answer is inserted, and how the library reacts to a removed or newly
 * made gallery folder. Each case reaches the window through the fixture's helpers: openScoreLine
 * puts the caret in the editor, editorText flushes events before reading, and rows filters the mem
 * table by text prefix.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QToolButton>
#include <QUrl>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/code/utf.h"
#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/palettes/palette_tables.h"
#include "editor/palettes_ui/palette_button.h"
#include "editor/palettes_ui/palette_pictures.h"
#include "editor/palettes_ui/symbol_library.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "platform/keys/windows_key_codes.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainlayout/panels.h"
#include "shell/mainlayout/twips.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "shell/mainwindow/palette_commands.h"
#include "support/test_files.h"
#include "support/wmf_file.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

// The three-page fixture in a window whose program folder has two symbol sets.
class PaletteCommandsTest : public ::testing::Test {
 protected:
  // The gallery folders are written before seedProgramFolder and the window are made, so the
  // library finds them while the window is built; Three gets three 60 by 20 pictures whose names
  // differ in case.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.filePath("home");
    for (const char* name : {"b.wmf", "a.WMF", "c.wmf"}) {
      test_support::writeFile(home_ + "/wmf/Three/" + name, test_support::blankWmf(60, 20));
    }
    // Thirty pictures named p00 to p29, zero-padded to two digits, give a set larger than the 26
    // slots checked at the end of the picture-set test.
    for (int i = 0; i < 30; ++i) {
      test_support::writeFile(home_ + QStringLiteral("/wmf/Thirty/p%1.wmf").arg(i, 2, 10, QLatin1Char('0')),
                              test_support::blankWmf(10, 10));
    }
    seedProgramFolder(home_);
    // Font registration must succeed before the window draws notation; a failure stops the case
    // here.
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang_.LoadLanguageFile(home_ + "/language.ini");
    window_ = std::make_unique<frmmain>(lang_);
    // Messages shown to the user are dropped, while the keys the editor reports go to ui_, which
    // the tests check for error keys.
    window_->setMessageSink([](const QString&, const QString&) {});
    window_->editing().setRecordUi(&ui_);
    window_->show();
    const QString path = dir_.filePath("song.cvd");
    render::output::testing::makeThreePageDocument(path, home_);
    ASSERT_TRUE(window_->openDocumentPath(path));
    // Every test reaches buttons and the library through this pointer, so a null one stops the
    // setup.
    palettes_ = palettes(*window_);
    ASSERT_NE(palettes_, nullptr);
  }
  void TearDown() override {
    // The window is destroyed before the font cache is released, and CANTIVO_HOME, set by
    // seedProgramFolder, is cleared so it does not carry into the next case.
    window_.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  // The score line of the second page in the editor, the caret at its end.
  void openScoreLine() {
    window_->showPage(1);
    // The point on page index 1 falls on the score line; the asserts confirm the editor opened in
    // notation mode.
    window_->editing().openRecordAt(QPointF(2000, 3700));
    ASSERT_TRUE(window_->editing().session().visible);
    ASSERT_TRUE(window_->editing().context().notationMode);
    const std::u32string text = window_->editing().editor().edit().text;
    // The widget state is rewritten with the same text, the caret at text.size() and no selection,
    // so later insertions append to the line.
    window_->editing().editor().setFromWidget({text, text.size(), 0});
  }
  void select(std::size_t from, std::size_t length) {
    window_->editing().editor().setFromWidget({window_->editing().editor().edit().text, from, length});
  }
  std::string editorText() {
    // Pending events are processed first so the editor's text reflects work that waits on the
    // event loop.
    QApplication::processEvents();
    return textcode::u32ToUtf8(window_->editing().editor().edit().text);
  }
  void click(QWidget* button, Qt::MouseButton mouse = Qt::LeftButton) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, mouse);
    QApplication::processEvents();
  }
  int undoPosition() { return window_->documents().current().undo.UndoPosition; }
  struct Row {
    int layer;
    double x, y, w, h;
    std::string text;
  };
  // Walks every row of the working copy's mem table and keeps those whose datap text starts with
  // prefix, since rfind(prefix, 0) only matches at position 0; layer t and box x, y, w, h are
  // copied for the layer and width checks.
  std::vector<Row> rows(const std::string& prefix) {
    std::vector<Row> out;
    db::Recordset mem(*window_->workingCopy(), document::memTable(), db::Query());
    for (; !mem.eof(); mem.moveNext()) {
      const std::string text = mem.value("datap").toText();
      if (text.rfind(prefix, 0) != 0) continue;
      out.push_back({int(mem.value("t").toInt()), mem.value("x").toDouble(), mem.value("y").toDouble(),
                     mem.value("w").toDouble(), mem.value("h").toDouble(), text});
    }
    return out;
  }
  editor::palettes_ui::SymbolLibrary& library() { return *palettes_->library(); }
  // Returns the row of the exact name in the set list, or -1 when absent, which tests use to see
  // that a folder is gone or new.
  int setRow(const QString& name) {
    const auto items = library().lstSS()->findItems(name, Qt::MatchExactly);
    return items.isEmpty() ? -1 : library().lstSS()->row(items.front());
  }

  QTemporaryDir dir_;
  QString home_;
  lang::LanguageService lang_;
  testing::MessageKeys ui_;
  std::unique_ptr<frmmain> window_;
  WindowPalettes* palettes_ = nullptr;
};

TEST_F(PaletteCommandsTest, ButtonsSitInTheirWindows) {
  EXPECT_EQ(palettes_->button(18)->parentWidget(), window_->panel(Panel::kBottomBox));
  EXPECT_EQ(palettes_->button(53)->parentWidget(), window_->panel(Panel::kMouseBox));
  // The hidden holder's buttons are reached only through the library's slots.
  EXPECT_EQ(palettes_->button(6), nullptr);
  // Row 0 of the set list is the general set, ahead of the gallery folders.
  EXPECT_EQ(library().lstSS()->item(0)->text(), "General");
  // Buttons of the Insert menu's commands are enabled, so is the beat digits' with its dialog.
  EXPECT_TRUE(palettes_->button(22)->isEnabled());
  EXPECT_TRUE(palettes_->button(39)->isEnabled());
  EXPECT_TRUE(palettes_->button(88)->isEnabled());
}

// The symbol bar's and the library's pictures are made on a thread while the window is built:
// as the window shows, every button has its own.
TEST_F(PaletteCommandsTest, EveryButtonHasItsPictureAsTheWindowShows) {
  const QString folder = QDir(platform::installedResourceDir()).filePath(QStringLiteral("palette"));
  // Compares the pixmap the button shows at its icon size with a fresh paintButtonPicture of the
  // given index from the installed palette folder; the index goes into each failure message.
  const auto expectOwnPicture = [&](editor::palettes_ui::PaletteButton* b, int index) {
    const QImage shown = b->icon().pixmap(b->iconSize()).toImage();
    EXPECT_FALSE(shown.isNull()) << index;
    EXPECT_EQ(shown, editor::palettes_ui::paintButtonPicture(index, b->iconSize(), folder).toImage()) << index;
  };
  // Found as children: the palettes' own look-ups would bring the pictures in themselves.
  const auto bar = window_->panel(Panel::kBottomBox)->findChildren<editor::palettes_ui::PaletteButton*>();
  // The bar must hold exactly as many buttons as the symbol bar holder lists, so none is missing
  // or made twice.
  ASSERT_EQ(std::size_t(bar.size()), editor::palettes::buttonsOf(editor::palettes::Holder::kSymbolBar).size());
  for (editor::palettes_ui::PaletteButton* b : bar) expectOwnPicture(b, b->index());
  const auto slotButtons = window_->panel(Panel::kLeftBox)->findChildren<editor::palettes_ui::PaletteButton*>();
  ASSERT_EQ(slotButtons.size(), editor::palettes::kSlotCount);
  // Slot buttons carry slot indices, so CompactMap turns each into the palette index whose picture
  // it must show.
  for (editor::palettes_ui::PaletteButton* b : slotButtons) {
    expectOwnPicture(b, editor::palettes::CompactMap[std::size_t(b->index())]);
  }
}

// The mouse-input window starts hidden; its buttons are made as the Window menu first shows it.
TEST_F(PaletteCommandsTest, TheMouseInputButtonsAppearWithTheirWindow) {
  window_->show();
  QWidget* mouse = window_->panel(Panel::kMouseBox);
  ASSERT_NE(mouse, nullptr);
  // Before the menu shows it, the box is hidden and holds no palette buttons.
  ASSERT_FALSE(mouse->isVisible());
  EXPECT_TRUE(mouse->findChildren<editor::palettes_ui::PaletteButton*>().isEmpty());
  QString item;
  // Scans all kWindowMenuItems for the item whose panel is the mouse box; the action is named by
  // that item's index.
  for (int i = 0; i < kWindowMenuItems; ++i) {
    if (windowMenuPanel(i) == Panel::kMouseBox) item = QStringLiteral("mnuwindowitem%1").arg(i);
  }
  ASSERT_FALSE(item.isEmpty());
  window_->commands().action(item)->trigger();
  ASSERT_TRUE(mouse->isVisible());
  const auto buttons = mouse->findChildren<editor::palettes_ui::PaletteButton*>();
  EXPECT_EQ(std::size_t(buttons.size()),
            editor::palettes::buttonsOf(editor::palettes::Holder::kMouseInput).size());
  for (editor::palettes_ui::PaletteButton* b : buttons) {
    EXPECT_TRUE(b->isVisible()) << b->index();
    EXPECT_FALSE(b->icon().isNull()) << b->index();
    // A made button is enabled exactly when the palette reports its index available, and the
    // palettes' lookup returns the same widget.
    EXPECT_EQ(b->isEnabled(), palettes_->palette().available(b->index())) << b->index();
    EXPECT_EQ(palettes_->button(b->index()), b);
  }
  // A second showing makes none again.
  window_->commands().action(item)->trigger();
  window_->commands().action(item)->trigger();
  EXPECT_EQ(mouse->findChildren<editor::palettes_ui::PaletteButton*>().size(), buttons.size());
}

TEST_F(PaletteCommandsTest, ClicksWriteIntoTheOpenScoreLine) {
  // Each click appends at the caret, which openScoreLine left at the line's end, so every expected
  // text is the old line plus the new characters.
  openScoreLine();
  const std::string line = editorText();
  window_->editing().noteEntryState().noteLength = 4;
  click(palettes_->button(18));
  EXPECT_EQ(editorText(), line + "B<");
  click(palettes_->button(64));
  EXPECT_EQ(editorText(), line + "B<B;");
  // The general set's slot 0 stands for the bar line button: a bar line and a blank.
  click(library().slotButton(0));
  EXPECT_EQ(editorText(), line + "B<B;\" ");
  // A right click with the new text selected takes the sharp out of it.
  select(line.size(), 6);
  click(palettes_->button(18), Qt::RightButton);
  EXPECT_EQ(editorText(), line + "BB;\" ");
  // None of the clicks reported an error key.
  EXPECT_TRUE(ui_.keys.isEmpty());
}

TEST_F(PaletteCommandsTest, SignButtonsNeedTheOpenEditor) {
  // Without openScoreLine the editor is closed; across both clicks exactly one Err_NoInTextBox key
  // is recorded.
  click(palettes_->button(18));
  click(palettes_->button(81));
  EXPECT_EQ(ui_.keys, QStringList{"Err_NoInTextBox"});
}

TEST_F(PaletteCommandsTest, ShortcutKeysPressPaletteButtons) {
  openScoreLine();
  const std::string line = editorText();
  // F1 + 10 is the F11 key code, bound here to palette button 36, so the F11 press on TxtTemp must
  // act as a click on it.
  window_->editing().shortcutKeys().bind(platform::vk::kF1 + 10, 36);
  window_->editing().noteEntryState().noteLength = 4;
  // The last character is selected before the key press; the expected result keeps the whole line
  // and adds two characters after it.
  select(line.size() - 1, 1);
  QTest::keyClick(&window_->editing().TxtTemp(), Qt::Key_F11);
  EXPECT_EQ(editorText(), line + "z\u2190");
}

TEST_F(PaletteCommandsTest, GraphicLineTakesOneSnapshotAndOneUndoTakesItAway) {
  // The session position is set before the click, and the click must leave exactly one row with
  // the prefix on the symbols layer.
  window_->editing().session().Left = 1500;
  window_->editing().session().Top = 1500;
  const int undo = undoPosition();
  click(palettes_->button(26));
  const std::vector<Row> added = rows(">yueduanxian4");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].layer, document::kLayerSymbols);
  // One undo step for the insertion, and the session text stays empty, so nothing went into an
  // editor.
  EXPECT_EQ(undoPosition(), undo + 1);
  EXPECT_TRUE(window_->editing().session().text.empty());
  // A single undo removes the row again.
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnudeitundo")));
  EXPECT_TRUE(rows(">yueduanxian4").empty());
}

TEST_F(PaletteCommandsTest, BeatDigitsGoInOnceTheirDialogIsBound) {
  QStringList asked;
  // The stub records the start value it is offered and answers one fixed character, which must
  // then appear in the line.
  palettes_->setBeatDigitAsk([&](const QString& start) -> std::optional<QString> {
    asked << start;
    return QStringLiteral("\u2551");
  });
  EXPECT_TRUE(palettes_->button(88)->isEnabled());
  openScoreLine();
  const std::string line = editorText();
  click(palettes_->button(88));
  // The dialog was asked once, starting from 6.
  EXPECT_EQ(asked, QStringList{"6"});
  EXPECT_EQ(editorText(), line + "i\u2551");
}

TEST_F(PaletteCommandsTest, PictureSetSlotsAddGalleryPicturesSizedByTheBoxes) {
  // Three is found below row 0, the general set.
  const int three = setRow("Three");
  ASSERT_GT(three, 0);
  library().lstSSClick(three);
  // Slot 0 shows a.WMF though b.wmf was written first, so slots follow name order; slot 3 of a
  // three-picture set is empty.
  EXPECT_EQ(library().slotButton(0)->toolTip(), "Three\\a.WMF");
  EXPECT_EQ(library().slotButton(3)->toolTip(), "");
  // Text that is not a positive number is put back to 16, while 30 is kept.
  library().txtEmfW()->setText("abc");
  EXPECT_EQ(library().txtEmfW()->text(), "16");
  library().txtEmfW()->setText("0");
  EXPECT_EQ(library().txtEmfW()->text(), "16");
  library().txtEmfW()->setText("30");

  // Clicking the empty slot adds no row and no undo step.
  const int undo = undoPosition();
  click(library().slotButton(3));
  EXPECT_TRUE(rows(">img3").empty());
  EXPECT_EQ(undoPosition(), undo);

  // With zoomX at 1, the 60-pixel-wide picture's width must equal pixelsToTwips(30) within half a
  // unit.
  window_->editing().context().zoomX = 1;
  click(library().slotButton(2));
  const std::vector<Row> added = rows(">img3");
  ASSERT_EQ(added.size(), 1u);
  // The row text is the prefix followed by the set-relative path shown in the slot's tooltip.
  EXPECT_EQ(added[0].text, ">img3Three\\c.wmf");
  // The wider side takes EMFW pixels.
  EXPECT_NEAR(added[0].w - added[0].x, pixelsToTwips(30), 0.5);
  EXPECT_TRUE(ui_.keys.isEmpty());

  // Only the first 26 pictures of a larger set.
  library().lstSSClick(setRow("Thirty"));
  // Index 25, the last of the 26 slots, shows p25 from the padded names.
  EXPECT_EQ(library().slotButton(25)->toolTip(), "Thirty\\p25.wmf");
}

TEST_F(PaletteCommandsTest, AVanishedSymbolFolderIsReportedAndTheListRebuilt) {
  // The count is taken before the folder is removed; clicking its stale row reports
  // Err_DirNotFound, drops that row and falls back to the general set.
  const int count = library().lstSS()->count();
  const int three = setRow("Three");
  ASSERT_TRUE(QDir(home_ + "/wmf/Three").removeRecursively());
  library().lstSSClick(three);
  EXPECT_EQ(ui_.keys, QStringList{"Err_DirNotFound"});
  EXPECT_EQ(library().lstSS()->count(), count - 1);
  EXPECT_EQ(setRow("Three"), -1);
  EXPECT_TRUE(library().generalSet());
}

// Receives the addresses the window asks the desktop to open.
class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  // Every URL handed over is kept in order so the test can count and compare them.
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST_F(PaletteCommandsTest, LibraryButtonsOpenTheGalleryFolderAndReadTheFoldersAgain) {
  QWidget* left = window_->panel(Panel::kLeftBox);
  auto* open = left->findChild<QToolButton*>(QStringLiteral("imgnote22"));
  auto* reread = left->findChild<QToolButton*>(QStringLiteral("imgnote23"));
  ASSERT_NE(open, nullptr);
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(open->toolTip(), lang_.GetLangText("Tip_OpenDir"));

  OpenedUrls opened;
  // File URLs go to opened only while the button is clicked, and the handler is removed right
  // after so later code opens nothing through it.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
  open->click();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(opened.urls.size(), 1);
  // canonicalPath on both sides makes the comparison ignore symlinks and spelling differences in
  // the temporary path.
  EXPECT_EQ(QDir(opened.urls[0].toLocalFile()).canonicalPath(), QDir(home_ + "/wmf").canonicalPath());

  // A folder made while the program runs shows after the reread, and the general set is chosen.
  ASSERT_EQ(setRow("Later"), -1);
  ASSERT_TRUE(QDir().mkpath(home_ + "/wmf/Later"));
  // Three is chosen before the reread so the last check shows the reread switches back to the
  // general set.
  library().lstSSClick(setRow("Three"));
  reread->click();
  EXPECT_NE(setRow("Later"), -1);
  EXPECT_TRUE(library().generalSet());
}

}  // namespace
}  // namespace cantivo::shell

#include "palette_commands_test.moc"
