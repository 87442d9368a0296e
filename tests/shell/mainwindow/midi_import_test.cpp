// File > Import MIDI in the running window: the dialog reads a file and the chosen tracks open
// as a new untitled document of score lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/lang/language_service.h"
#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"
#include "midi/midiload/load_midi_file.h"
#include "midi/midiload/midi_fixture.h"
#include "midi/midiload/midi_document.h"
#include "midi/midiload/midi_layout.h"
#include "midi/midiload_ui/frm_midi_load.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/font_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/midi_import_commands.h"
#include "support/test_files.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "shell/mainwindow/renamed_font.h"

namespace cantivo::shell {
namespace {

using midi::midiload::frmMidiLoad;

// Each test gets its own temporary program folder, the notation fonts plus one renamed copy, a
// shown main window holding one untitled document, and song.mid written beside them.
class MidiImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.filePath("home");
    seedProgramFolder(home);
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    // A second notation font: the score font under a name with the notation prefix.
    static const QStringList second =
        testing::registerRenamedFont(render::notationFontDir() + "/rododudarodo.ttf", "CVNF Second");
    // Because the local is static, the font is registered only on the first SetUp of the process,
    // and later tests check the same cached list; the family must come back under exactly the one
    // asked-for name.
    ASSERT_EQ(second, QStringList{"CVNF Second"});
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    // The sink swallows the window's messages, so no message box stops a test.
    window->setMessageSink([](const QString&, const QString&) {});
    window->show();
    // The untitled document is tab 0, so an import that succeeds leaves two tabs and makes index 1
    // current.
    ASSERT_TRUE(window->openUntitled());

    // Track 1 holds a name and no notes. Track 2 cycles five pitches and track 3 cycles seven,
    // each over sixteen notes of 480 ticks.
    midi::midiload::test::SmfBuilder file;
    file.track().name("Tempo").end();
    file.track().name("Piano left");
    const int left[] = {48, 50, 52, 53, 55};
    // The index i % 5 walks the left hand through 48, 50, 52, 53, 55 and back, so i = 15 gives 15
    // % 5 = 0 and the track ends on 48.
    for (int i = 0; i < 16; ++i) file.note(left[i % 5], 480);
    file.end();
    file.track().name("The MELODY");
    const int melody[] = {60, 62, 64, 65, 67, 69, 71};
    for (int i = 0; i < 16; ++i) file.note(melody[i % 7], 480);
    file.end();
    midiPath = dir.filePath("song.mid");
    test_support::writeFile(midiPath, QByteArray::fromStdString(file.bytes()));
  }
  // The window is destroyed before the cached fonts are released, and CANTIVO_HOME is removed so
  // the next test's setup starts without it.
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // The score-line records of the current working copy, in page and top order.
  std::vector<std::string> scoreLines() {
    std::vector<std::string> out;
    db::Database* file = window->workingCopy();
    if (!file) return out;
    db::Recordset mem(*file, document::memTable(),
                      db::Query{}.where("t", db::Op::kEq, 1).orderBy("p").orderBy("y"));
    for (; !mem.eof(); mem.moveNext()) {
      // Bar-count records also have t equal to 1 but are not score lines, so they are skipped
      // before the note flag is checked.
      if (mem.value("bak").toText() == document::kBarCountTag) continue;
      EXPECT_TRUE(mem.value("note").toBool());
      out.push_back(mem.value("datap").toText());
    }
    return out;
  }

  QTemporaryDir dir;
  QString home;
  QString midiPath;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
};

TEST_F(MidiImportCommandTest, TheFileMenuHoldsTheCommandBeforeExit) {
  QMenu* file = window->commands().menu("mnufile");
  ASSERT_NE(file, nullptr);
  const auto actions = file->actions();
  // indexOf gives -1 for an action that is not in the menu, so the ASSERT_GE below guards the
  // order comparison against a missing import command.
  const int import = int(actions.indexOf(window->commands().action("mnufileopenmidi")));
  const int exit = int(actions.indexOf(window->commands().action("mnufileexit")));
  ASSERT_GE(import, 0);
  EXPECT_LT(import, exit);
  EXPECT_EQ(window->commands().action("mnufileopenmidi")->text(), "Import &MIDI...");
}

TEST_F(MidiImportCommandTest, OkImportsTheMelodyTrackIntoANewModifiedTab) {
  QStringList listed;
  QString preselected;
  QStringList shownMessages;
  // The trigger below runs the dialog modally and returns only when it closes. The dialog is
  // therefore driven from a zero-delay timer that fires inside its event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<frmMidiLoad*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setFileChooser([&] { return midiPath; });
    dialog->setMessageSink([&](const QString& t) { shownMessages << t; });
    // cmdopenClick reads the path from the injected chooser and fills lstmidiload with one row per
    // track.
    dialog->cmdopenClick();
    for (int i = 0; i < dialog->lstmidiload->count(); ++i) listed << dialog->lstmidiload->item(i)->text();
    preselected = dialog->lstmidiload->currentItem()->text();
    dialog->cckxj->setChecked(true);  // four bars a line
    // Clicking OK closes the dialog and imports the checked tracks. The trigger then returns.
    dialog->cckxzf->click();
  });
  ASSERT_TRUE(window->commands().trigger("mnufileopenmidi"));

  EXPECT_TRUE(shownMessages.isEmpty());
  ASSERT_EQ(listed.size(), 3);
  // The Tempo track is listed with a count of zero characters and the no-notes mark.
  EXPECT_EQ(listed[0], "Track 1: Tempo (0 characters) (no notes)");
  EXPECT_EQ(preselected, listed[2]);
  EXPECT_TRUE(listed[2].startsWith("Track 3: The MELODY ("));
  auto& docs = window->documents();
  ASSERT_EQ(docs.count(), 2);
  // The import opens a new tab at index 1 and makes it current. It is untitled and modified
  // because nothing has saved it yet.
  EXPECT_EQ(docs.CurrentDocIndex(), 1);
  EXPECT_TRUE(docs.entries()[1].untitled);
  EXPECT_TRUE(docs.current().DocModified);
  const auto lines = scoreLines();
  ASSERT_EQ(lines.size(), 1u);
  // Sixteen melody notes cycling seven pitches fill four bars of four notes on one line. At i = 7
  // the pitch wraps back to 60 and is written 1, and at i = 15 it lands on 62, which gives the
  // final 2.
  EXPECT_EQ(lines[0], "1 2 3 4/5 6 7 1/2 3 4 5/6 7 1 2/");
}

// What sequencers write: a conductor track of names, tempo and metre first, the music after.
std::string conductorFirstFile() {
  midi::midiload::test::SmfBuilder file;
  file.track().name("Conductor");
  file.meta(0, 0x51, std::string("\x07\xA1\x20", 3));  // 120 beats a minute
  file.meta(0, 0x58, std::string("\x04\x02\x18\x08", 4));  // 4/4
  file.meta(0, 0x01, "Andante").end(1920);
  file.track().name("Flute");
  const int flute[] = {67, 65, 64, 62};
  for (int n : flute) file.note(n, 480);
  file.end();
  file.track().name("Harp");  // a second instrument that stays out by default
  // Subtracting 12 moves each Harp note one octave below the Flute note.
  for (int n : flute) file.note(n - 12, 480);
  file.end();
  return file.bytes();
}

TEST_F(MidiImportCommandTest, AConductorTrackIsMarkedAndTheFirstTrackWithNotesImportsByDefault) {
  const QString path = dir.filePath("conductor.mid");
  test_support::writeFile(path, QByteArray::fromStdString(conductorFirstFile()));
  QStringList listed;
  QList<Qt::CheckState> checks;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<frmMidiLoad*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setFileChooser([&] { return path; });
    dialog->setMessageSink([](const QString&) {});
    dialog->cmdopenClick();
    for (int i = 0; i < dialog->lstmidiload->count(); ++i) {
      listed << dialog->lstmidiload->item(i)->text();
      checks << dialog->lstmidiload->item(i)->checkState();
    }
    dialog->cckxzf->click();  // OK with every default
  });
  ASSERT_TRUE(window->commands().trigger("mnufileopenmidi"));
  ASSERT_EQ(listed.size(), 3);
  const QString noNotes = lang.GetLangText("Msg_TrackNoNotes");
  EXPECT_TRUE(listed[0].startsWith("Track 1: Conductor")) << listed[0].toStdString();
  EXPECT_TRUE(listed[0].endsWith(noNotes)) << listed[0].toStdString();
  EXPECT_FALSE(listed[1].contains(noNotes));
  EXPECT_FALSE(listed[2].contains(noNotes));
  // By default only Flute, the first track with notes, is checked. The conductor and Harp are left
  // out.
  EXPECT_EQ(checks, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
  auto& docs = window->documents();
  ASSERT_EQ(docs.count(), 2);
  const auto lines = scoreLines();
  ASSERT_EQ(lines.size(), 1u);
  // As in the melody test, where 62, 64, 65 and 67 were written 2, 3, 4 and 5, Flute's 67, 65, 64
  // and 62 come out as 5 4 3 2.
  EXPECT_EQ(lines[0], "5 4 3 2/");
}

TEST_F(MidiImportCommandTest, AFileThatIsNoFormatOneFileIsReportedAndListsNothing) {
  const QString bad = dir.filePath("zero.mid");
  // The builder gets 0 as its second argument, and the dialog refuses the resulting file with the
  // Err_MIDILoad text.
  test_support::writeFile(bad, QByteArray::fromStdString(
                                   midi::midiload::test::SmfBuilder(480, 0).track().note(60, 480).end().bytes()));
  QStringList shownMessages;
  int rows = -1;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<frmMidiLoad*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setFileChooser([&] { return bad; });
    dialog->setMessageSink([&](const QString& t) { shownMessages << t; });
    dialog->cmdopenClick();
    rows = dialog->lstmidiload->count();
    dialog->cckxzf->click();  // no track: nothing is imported
  });
  ASSERT_TRUE(window->commands().trigger("mnufileopenmidi"));
  ASSERT_EQ(shownMessages.size(), 1);
  EXPECT_EQ(shownMessages[0], lang.GetLangText("Err_MIDILoad"));
  EXPECT_EQ(rows, 0);
  // OK with no tracks listed opens nothing, so only the original tab remains.
  EXPECT_EQ(window->documents().count(), 1);
}

// Twenty-one tracks make a system taller than the page: nothing is placed, no tab is left, and
// the message says how many voice lines a page holds; sixteen used to leave page 0 empty.
TEST_F(MidiImportCommandTest, ASystemTallerThanThePageIsRefusedWithAMessage) {
  midi::midiload::test::SmfBuilder file;
  // Builds kMaxImportTracks tracks of eight notes each, at a pitch t % 12 above 60.
  for (int t = 0; t < midi::midiload::kMaxImportTracks; ++t) {
    file.track().name("Voice");
    for (int i = 0; i < 8; ++i) file.note(60 + t % 12, 480);
    file.end();
  }
  const QString many = dir.filePath("many.mid");
  test_support::writeFile(many, QByteArray::fromStdString(file.bytes()));
  midi::midiload::ImportTracks tracks;
  midi::midiload::ImportOptions options;
  options.path = many.toStdString();
  // Parsing without the dialog lets the test set each track's selected flag by index.
  ASSERT_TRUE(midi::midiload::ParseMidiFile(options.path, options, tracks));
  ASSERT_EQ(tracks.count, midi::midiload::kMaxImportTracks);
  for (int t = 0; t < tracks.count; ++t) tracks.tracks[std::size_t(t)].selected = true;
  QStringList shown;
  window->setMessageSink([&](const QString&, const QString& text) { shown.append(text); });
  const int tabs = window->documents().count();
  // The refused import adds no tab and sends exactly one message to the window's sink.
  EXPECT_FALSE(importMidiTracks(*window, tracks, options));
  EXPECT_EQ(window->documents().count(), tabs);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QLatin1String("21"))) << shown[0].toStdString();
  // Only the start of the message is matched, against the first twenty characters of the
  // Err_MIDISystemTooTall text.
  EXPECT_TRUE(shown[0].startsWith(lang.GetLangText("Err_MIDISystemTooTall").left(20))) << shown[0].toStdString();

  // As many tracks as a page holds import, the first system on page 0.
  const std::string font = notationFontName(*window).toStdString();
  // room is computed from the working copy's page layout in the window's notation font and the
  // window's measurer. It must lie strictly between 0 and the track count for the second half to
  // test a system that just fits.
  const int room = midi::midiload::VoicesPerPage(midi::midiload::pageLayoutOf(*window->workingCopy(), font),
                                                 window->measurer());
  ASSERT_GT(room, 0);
  ASSERT_LT(room, tracks.count);
  // Selects exactly the first room tracks and clears the rest.
  for (int t = 0; t < tracks.count; ++t) tracks.tracks[std::size_t(t)].selected = t < room;
  shown.clear();
  ASSERT_TRUE(importMidiTracks(*window, tracks, options));
  EXPECT_TRUE(shown.isEmpty());
  // Ordering by p and then y makes the first row the first system, and that system must sit on
  // page 0.
  db::Recordset first(*window->workingCopy(), document::memTable(),
                      db::Query{}.where("t", db::Op::kEq, 1).orderBy("p").orderBy("y"));
  ASSERT_FALSE(first.eof());
  EXPECT_EQ(first.value("p").toInt(), 0) << "no empty page before the first system";
}

// With eight bars a line, the sixteen notes of both tracks fit one record. Its two voice lines are
// joined by CRLF with track 2 first, and track 2's pitches 48 to 55 come out with a leading
// asterisk.
TEST_F(MidiImportCommandTest, BothTracksBecomeTwoVoiceLinesAndTheOptionsAreKept) {
  midi::midiload::ImportTracks tracks;
  midi::midiload::ImportOptions options;
  options.path = midiPath.toStdString();
  options.barsPerLine = 8;
  ASSERT_TRUE(midi::midiload::ParseMidiFile(options.path, options, tracks));
  tracks.tracks[1].selected = tracks.tracks[2].selected = true;
  ASSERT_TRUE(importMidiTracks(*window, tracks, options));
  const auto lines = scoreLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "*1 *2 *3 *4/*5 *1 *2 *3/*4 *5 *1 *2/*3 *4 *5 *1/\r\n"
                      "1 2 3 4/5 6 7 1/2 3 4 5/6 7 1 2/");
}

TEST_F(MidiImportCommandTest, TheRecordsTakeTheNotationFontAndTheEditorsColourChosenInTheWindow) {
  // The tool box: notation layer, another notation font; Edit > Font Colour: a green.
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  // Row 1 of the layer list is the notation layer, as the comment above says.
  layers->setCurrentRow(1);
  auto* fonts = window->findChild<QComboBox*>("cbowtype");
  ASSERT_NE(fonts, nullptr);
  // The notation fonts: the score font first, then the prefixed ones; never the mark fonts.
  QStringList offered;
  for (int i = 0; i < fonts->count(); ++i) offered << fonts->itemText(i);
  // Only the score font and the prefixed renamed font are offered.
  EXPECT_EQ(offered, (QStringList{"rododudarodo", "CVNF Second"}));
  const int other = int(offered.indexOf("CVNF Second"));
  ASSERT_GE(other, 0);
  const QString font = fonts->itemText(other);
  fonts->setCurrentIndex(other);
  // setCurrentIndex does not emit activated, because Qt emits that signal only for a user's
  // choice. The test emits it itself so the window takes the font.
  emit fonts->activated(other);
  // The colour dialog runs modally from the trigger. The lambda does nothing if the modal widget
  // is not a QColorDialog.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setCurrentColor(QColor(0x10, 0x80, 0x20));
    dialog->accept();
  });
  ASSERT_TRUE(window->commands().trigger("mnueditWColor"));

  midi::midiload::ImportTracks tracks;
  midi::midiload::ImportOptions options;
  options.path = midiPath.toStdString();
  ASSERT_TRUE(midi::midiload::ParseMidiFile(options.path, options, tracks));
  tracks.tracks[2].selected = true;
  ASSERT_TRUE(importMidiTracks(*window, tracks, options));
  // No ordering is needed here, because every score record is checked the same way.
  db::Recordset mem(*window->workingCopy(), document::memTable(), db::Query{}.where("t", db::Op::kEq, 1));
  int lines = 0;
  for (; !mem.eof(); mem.moveNext()) {
    if (mem.value("bak").toText() == document::kBarCountTag) continue;
    ++lines;
    EXPECT_EQ(QString::fromStdString(mem.value("fn").toText()), font);
    // Red 0x10, green 0x80 and blue 0x20, packed with red in the low byte, give 0x20 << 16 | 0x80
    // << 8 | 0x10, which is 0x208010.
    EXPECT_EQ(mem.value("fc").toInt(), 0x208010);  // Windows RGB: red in the low byte
  }
  EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace cantivo::shell
