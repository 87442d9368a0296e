/*
 * Tests the main window's MIDI commands: exporting a MIDI file, playing all of a document or its
 * selection through the play bar, stopping, and the instruments dialog. The fixture builds frmmain
 * over a copied data file and English language file, finds its MidiCommands child by object name
 * and replaces that child's callbacks. Messages, overwrite questions and save-path questions are
 * then recorded and answered from fields, and each play gets a fake player built with 8000.
 * makeDocument writes a document with a header name and one score record on each of pages 0 and 1,
 * and exported files are read back through the midicsv tool. NothingToPlayTest instead uses the
 * real player and runs the play bar through menu-bar clicks and real mouse clicks.
 */
#include "shell/mainwindow/midi_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QMenu>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include "document/schema/document_schema.h"
#include "midi/events/play_cursor.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/synth/fake_midi_player.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "core/lang/language_service.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/menu_clicks.h"
#include "shell/mainwindow/page_canvas.h"
#include "support/hang_guard.h"

namespace cantivo::shell {
namespace {

// A program folder of its own, an opened document with score lines on pages 0 and 1, and the
// MIDI commands' questions, messages and player replaced.
class MidiCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All paths are under the temporary directory, so each test has its own program folder.
        home = dir.filePath("home");
        QDir().mkpath(home);
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home + "/data.dat");
        QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini", home + "/language.ini");
        // CANTIVO_HOME points the program at this folder; TearDown unsets it.
        qputenv("CANTIVO_HOME", home.toUtf8());
        lang.LoadLanguageFile(home + "/language.ini");
        window = std::make_unique<frmmain>(lang);
        // Window messages are dropped here; the MIDI commands report through midi->message
        // instead.
        window->setMessageSink([](const QString&, const QString&) {});
        // MidiCommands is found by its object name among the window's children, and without it no
        // test can run.
        midi = window->findChild<MidiCommands*>(QStringLiteral("MidiCommands"));
        ASSERT_NE(midi, nullptr);
        midi->message = [this](const QString& text) { messages.append(text); };
        // Records each file name asked about and answers with overwrite, which is false unless a
        // test sets it.
        midi->askOverwrite = [this](const QString& name) {
            asked.append(name);
            return overwrite;
        };
        // Records the proposed name and answers with savePath, which stays empty, meaning
        // cancelled, unless a test sets it.
        midi->askSavePath = [this](const QString& proposed) {
            proposedNames.append(proposed);
            return savePath;
        };
        // The real factory is kept so tests that need the real player can put it back.
        realPlayer = midi->makePlayer;
        midi->makePlayer = [this] {
            // Each play builds a new fake, and player points at the latest one; it stays null
            // until the first play.
            auto fake = std::make_unique<synth::FakeMidiFilePlayer>(8000);
            player = fake.get();
            return fake;
        };
        window->show();
    }
    void TearDown() override {
        window.reset();
        render::draw::TextFont::releaseCachedFonts();
        qunsetenv("CANTIVO_HOME");
        // Only the sound font test sets CANTIVO_SOUNDFONTS, but it is cleared after every test.
        qunsetenv("CANTIVO_SOUNDFONTS");
    }

    QString makeDocument() {
        const QString doc = dir.filePath("song.cvd");
        document::createEmptyDocument(doc.toStdString());
        auto db = db::Database::open(doc.toStdString());
        db::Recordset header(db, document::headerTable());
        header.edit();
        // The header name holds a colon, a question mark and line breaks; the export proposes "My
        // Song" from it.
        header.set("name", std::string("My: Song?\r\n\r\n\r\nj\r\n\r\n"));
        header.update();
        // One score record per page: page 0 at y 1500 and page 1 at y 900.
        addScore(db, 0, 1500, "1 2 3 1 / 3 4 5 0 /");
        addScore(db, 1, 900, "5 6 5 4 / q135w : 1 0 /");
        return doc;
    }
    static void addScore(db::Database& db, int page, double y, const char* text) {
        db::Recordset mem(db, document::memTable());
        mem.addNew();
        mem.set("p", page);
        mem.set("t", 1);
        mem.set("x", 900.0);
        mem.set("y", y);
        mem.set("w", 11000.0);
        // h is set to y + 600, for example 2100 for the record at y 1500.
        mem.set("h", y + 600);
        mem.set("datap", std::string(text));
        // Both records are written with note true; the text-record test writes false instead.
        mem.set("note", true);
        mem.set("fn", std::string("rododudarodo"));
        mem.set("fs", 16);
        mem.update();
    }
    static QString csvOf(const QString& file) {
        // Needs the midicsv program on the path. If it does not finish in time or exits non-zero,
        // the calling test fails through EXPECT, and whatever output there is still comes back.
        QProcess midicsv;
        midicsv.start(QStringLiteral("midicsv"), {file});
        EXPECT_TRUE(midicsv.waitForFinished(kHangGuardMs));
        EXPECT_EQ(midicsv.exitCode(), 0);
        return QString::fromUtf8(midicsv.readAllStandardOutput());
    }

    QTemporaryDir dir;
    QString home;
    lang::LanguageService lang;
    std::unique_ptr<frmmain> window;
    MidiCommands* midi = nullptr;
    synth::FakeMidiFilePlayer* player = nullptr;
    std::function<std::unique_ptr<synth::MidiFilePlayer>()> realPlayer;
    QStringList messages, asked, proposedNames;
    QString savePath;
    bool overwrite = false;
};

TEST_F(MidiCommandsTest, CommandsSitInTheFileAndPlayMenus) {
    // Each command is registered and sits in its menu, with texts from the English language file.
    CommandTable& table = window->commands();
    for (const char* id : {"mnufileMID", "mnuplaycur", "mnuplaysel", "mnuplaystop"})
        ASSERT_NE(table.action(QLatin1String(id)), nullptr) << id;
    EXPECT_TRUE(table.menu("mnufile")->actions().contains(table.action("mnufileMID")));
    EXPECT_TRUE(table.menu("mnuplay")->actions().contains(table.action("mnuplaycur")));
    EXPECT_EQ(table.action("mnufileMID")->text(), QStringLiteral("Export MIDI File"));
    EXPECT_EQ(table.action("mnuplaystop")->text(), QStringLiteral("&Stop"));
}

TEST_F(MidiCommandsTest, ExportMidiWritesTheChosenFile) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    savePath = dir.filePath("out.mid");
    ASSERT_TRUE(window->commands().trigger("mnufileMID"));
    // The save question is offered the header name with the colon, the question mark and the line
    // breaks gone.
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("My Song")});
    // out.mid does not exist yet, so no overwrite question is asked.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const QString csv = csvOf(savePath);
    // In midicsv's format this is track 1, time 0, a note-on on channel 0 for note 60 at velocity
    // 127.
    EXPECT_TRUE(csv.contains("1, 0, Note_on_c, 0, 60, 127"));
    // 7 + 4 + 3 + 1 = 15 note-ons, which needs the records of both pages.
    EXPECT_EQ(csv.count("Note_on_c, 0, "), 7 + 4 + 3 + 1);  // both pages
    // The page walk is over once the command returns.
    EXPECT_FALSE(midi->PlayWalkBusy());
}

// The walk shows every page at zoom 1 and saves each page's picture for the play bar, as the
// window draws it, then shows the first page again. The pictures go when their walk is done
// with: after an export at once, after playing when the bar closes.
TEST_F(MidiCommandsTest, TheWalkShowsEveryPageAndSavesItsPictureUntilItsEnd) {
    // The notation fonts are registered so the page pictures and the canvas are drawn with them.
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    const midi::PlayFiles files = midi->playFiles();
    const auto pictures = [&] {
        return QDir(QString::fromStdString(files.folder)).entryList({QStringLiteral("m*.tmp")}, QDir::Files);
    };
    // The test starts at zoom 2 on page 1, so the walk can be seen to leave page 0 at zoom 1.
    window->setZoomFactor({2, 2});
    window->showPage(1);
    savePath = dir.filePath("out.mid");
    ASSERT_TRUE(window->commands().trigger("mnufileMID"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(window->pageIndex(), 0);
    EXPECT_EQ(window->zoomFactor().x, 1);
    // An export leaves no m*.tmp picture behind.
    EXPECT_EQ(pictures(), QStringList());

    std::vector<QImage> saved;
    // While the play bar would run, the saved page pictures are read as BMP files and converted to
    // RGB32 so they can be compared with the canvas's picture.
    midi->runPlayBar = [&](midi::frmplaybar&) {
        for (int page = 0; page < 2; ++page)
            saved.push_back(QImage(QString::fromStdString(files.pageImagePath(page)), "BMP").convertToFormat(QImage::Format_RGB32));
    };
    ASSERT_TRUE(window->commands().trigger("mnuplaycur"));
    ASSERT_EQ(saved.size(), 2u);
    for (int page = 0; page < 2; ++page) {
        ASSERT_FALSE(saved[size_t(page)].isNull()) << page;
        window->showPage(page);
        // The canvas picture for the same page, converted the same way and compared pixel for
        // pixel.
        const QImage shown = window->canvas()->Piczoom().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(saved[size_t(page)].size(), shown.size()) << page;
        EXPECT_TRUE(saved[size_t(page)] == shown) << "page " << page << " as the window draws it";
    }
    // The two pages' pictures differ, so the equal comparisons above did not pass on two identical
    // pictures.
    EXPECT_FALSE(saved[0] == saved[1]);
    // After playing, the pictures are gone as well.
    EXPECT_EQ(pictures(), QStringList());
}

TEST_F(MidiCommandsTest, ExportMidiAsksBeforeReplacingAFile) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    savePath = dir.filePath("old.mid");
    {
        // An existing 7-byte file, "keep me", is put at the save path.
        QFile old(savePath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
    }
    // With overwrite false, the question is asked once with the bare file name, and the file keeps
    // its 7 bytes.
    window->commands().trigger("mnufileMID");
    EXPECT_EQ(asked, QStringList{QStringLiteral("old.mid")});
    EXPECT_EQ(QFileInfo(savePath).size(), 7);
    overwrite = true;
    // Answered yes, the export replaces the file with one well over the old size.
    window->commands().trigger("mnufileMID");
    EXPECT_GT(QFileInfo(savePath).size(), 366);
}

TEST_F(MidiCommandsTest, ExportMidiCancelledOrFailingLeavesNoFile) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    window->commands().trigger("mnufileMID");  // cancelled: empty path
    EXPECT_TRUE(messages.isEmpty());
    // A folder that does not exist makes the write fail.
    savePath = dir.filePath("missing/out.mid");
    window->commands().trigger("mnufileMID");
    ASSERT_EQ(messages.size(), 1);
    // The one message starts with the Err_MIDFileIsOpened text and names the path.
    EXPECT_TRUE(messages[0].startsWith(lang.GetLangText("Err_MIDFileIsOpened")));
    EXPECT_TRUE(messages[0].contains(savePath));
    EXPECT_FALSE(QFile::exists(savePath));
}

TEST_F(MidiCommandsTest, PlayAllFollowsTheMusicFromPageToPageAndCleansUp) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    const midi::PlayFiles files = midi->playFiles();
    bool ran = false;
    midi->runPlayBar = [&](midi::frmplaybar& bar) {
        ran = true;
        ASSERT_NE(player, nullptr);
        // The player was opened on the play data file.
        EXPECT_EQ(player->openedPath, files.dataPath());
        // The play files are there while the bar is open.
        const auto cursor = midi::readCursorFile(files.cursorPath());
        ASSERT_TRUE(cursor);
        EXPECT_GT(cursor->size(), 1200u);  // both lines
        EXPECT_TRUE(QFile::exists(QString::fromStdString(files.pageImagePath(1))));

        // 1000 into the fake's 8000, the play line shows on page 0 at the first record's y: 1500
        // twips / 15 = 100 pixels.
        player->advance(1000);
        bar.controller().StatusUpdate();
        EXPECT_TRUE(midi->linePlayPos()->isVisible());
        EXPECT_EQ(bar.controller().pageOnShow(), 0);
        EXPECT_EQ(midi->linePlayPos()->y(), 1500 / 15);
        EXPECT_NE(bar.labmsg()->text(), QStringLiteral("0/0"));

        // Another 5000, 6000 in all, reaches the second record: page 1 shows and the line is at
        // 900 / 15 = 60 pixels.
        player->advance(5000);  // into the second record, on page 1
        bar.controller().StatusUpdate();
        EXPECT_EQ(bar.controller().pageOnShow(), 1);
        EXPECT_EQ(midi->linePlayPos()->y(), 900 / 15);

        // Stop is pressed, then one status update and the pending events let the bar close.
        bar.controller().buttonDown(midi::PlayBarView::kStop);
        bar.controller().StatusUpdate();
        QCoreApplication::processEvents();
        EXPECT_FALSE(bar.isVisible());
    };
    ASSERT_TRUE(window->commands().trigger("mnuplaycur"));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // After the bar closes, the play line hides, page 0 shows again, and the data, cursor and page
    // picture files are removed.
    EXPECT_FALSE(midi->linePlayPos()->isVisible());
    EXPECT_EQ(window->pageIndex(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.dataPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.cursorPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.pageImagePath(0))));
}

TEST_F(MidiCommandsTest, PlayAllReportsAPlayerThatCannotOpenTheFile) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    // With a fake that fails to open, the bar never runs, one message is shown, and the data file
    // written for the play is removed.
    midi->makePlayer = [] {
        auto fake = std::make_unique<synth::FakeMidiFilePlayer>();
        fake->failOpen = true;
        return fake;
    };
    bool ran = false;
    midi->runPlayBar = [&](midi::frmplaybar&) { ran = true; };
    window->commands().trigger("mnuplaycur");
    EXPECT_FALSE(ran);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(midi->playFiles().dataPath())));
}

// Play through FluidSynth: the sound font is the one cantivo.ini names, else the General MIDI font
// of the sound font folder; with none the message names the package to install, not the file.
TEST_F(MidiCommandsTest, PlayFindsTheSoundFontOrNamesThePackageThatInstallsOne) {
    const QString installed = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    // Needs the installed TimGM6mb sound font; without it the test stops at once.
    ASSERT_TRUE(QFile::exists(installed)) << "the timgm6mb-soundfont package is not installed";
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    // The real player is used, and the sound font folder is an empty folder under dir.
    midi->makePlayer = realPlayer;
    QDir(dir.path()).mkpath(QStringLiteral("sf2"));
    qputenv("CANTIVO_SOUNDFONTS", dir.filePath(QStringLiteral("sf2")).toUtf8());
    int played = 0;
    // Waits, at most kHangGuardMs, for the bar's label to move on, updating the status every 20
    // ms, then presses Stop.
    midi->runPlayBar = [&](midi::frmplaybar& bar) {
        const QString start = bar.labmsg()->text();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangGuardMs);
        while (bar.labmsg()->text() == start && std::chrono::steady_clock::now() < end) {
            QTest::qWait(20);
            bar.controller().StatusUpdate();
        }
        EXPECT_NE(bar.labmsg()->text(), start) << "the music does not move on";
        bar.controller().buttonDown(midi::PlayBarView::kStop);
        ++played;
    };
    // Each run starts from zero plays and no messages.
    const auto playAll = [&] {
        played = 0;
        messages.clear();
        window->commands().trigger("mnuplaycur");
    };

    // A default-GM.sf2 in the folder is found: one play and no message.
    ASSERT_TRUE(QFile::link(installed, dir.filePath(QStringLiteral("sf2/default-GM.sf2"))));
    playAll();
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // With the folder empty and no ini entry, nothing plays; the one message is the
    // Err_NoSoundFont text, which names the package, not the load error.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("sf2/default-GM.sf2"))));
    playAll();
    EXPECT_EQ(played, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], lang.GetLangText("Err_NoSoundFont"));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("timgm6mb-soundfont"))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(lang.GetLangText("Err_MIDILoad")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(midi->playFiles().dataPath())));

    // A sound font named in cantivo.ini, relative to the program folder.
    ASSERT_TRUE(QFile::link(installed, home + "/mine.sf2"));
    QFile ini(home + "/cantivo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // SoundFont=mine.sf2 is resolved against home, where the link was made.
    ini.write("SoundFont=mine.sf2\r\n");
    ini.close();
    playAll();
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(MidiCommandsTest, PlaySelectionPlaysTheSelectedRecordsOnly) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    // Only record id 2 is selected, and its first cursor entry must be on page 1.
    midi->selectedRecords = [] { return std::vector<std::int64_t>{2}; };
    std::size_t records = 0;
    midi->runPlayBar = [&](midi::frmplaybar&) {
        const auto cursor = midi::readCursorFile(midi->playFiles().cursorPath());
        ASSERT_TRUE(cursor);
        records = cursor->size();
        EXPECT_EQ(cursor->front().page, 1);
    };
    window->commands().trigger("mnuplaysel");
    EXPECT_GT(records, 0u);
    EXPECT_LT(records, 1000u);  // one line of the two
    // The page walk is over once the selection has played.
    EXPECT_FALSE(midi->PlayWalkBusy());

    // Nothing selected: nothing played.
    records = 0;
    // An empty selection never opens the bar, so records stays 0.
    midi->selectedRecords = [] { return std::vector<std::int64_t>{}; };
    window->commands().trigger("mnuplaysel");
    EXPECT_EQ(records, 0u);
}

// What a play command with nothing to play showed: the bar, its time, whether it stayed open
// until Stop was pressed and whether Stop closed it.
struct EmptyPlay {
  bool shown = false;
  // Whether the data and cursor files both existed when the bar was first seen.
  bool filesWhileOpen = false;
  // Whether the bar was still visible just before Stop was clicked.
  bool openUntilStop = false;
  // The bar's time label at that moment.
  QString label;
  // Set when the bar was still open 3 seconds after the Stop click and had to be rejected.
  bool leftOpenByStop = false;
};

// Runs the play commands with the real player, through the menu bar, on documents that have
// nothing to play.
class NothingToPlayTest : public MidiCommandsTest {
 protected:
  void SetUp() override {
    MidiCommandsTest::SetUp();
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")))
        << "the timgm6mb-soundfont package is not installed";
    // The real player: a file without notes is over before the bar first looks at it.
    midi->makePlayer = realPlayer;
    // The window must be active for the menu-bar clicks to reach it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // clickMenuItem returns only after any modal dialog the item opens has closed, because that
  // dialog runs inside the click.
  void menuItem(const char* menuId, const char* commandId) { testing::clickMenuItem(*window, menuId, commandId); }

  // Runs the play command from the Play menu; the bar is left through a few status updates,
  // then its Stop button is clicked as the window system delivers a click. A bar still open
  // after that is closed by hand, so that the test ends.
  EmptyPlay playAndStop(const char* commandId) {
    EmptyPlay seen;
    const midi::PlayFiles files = midi->playFiles();
    QElapsedTimer since;
    bool stopped = false;
    // The watcher fires every 20 ms inside the modal bar's event loop and goes through three
    // steps: first sight of the bar, the Stop click, then a 3-second guard.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* bar = qobject_cast<midi::frmplaybar*>(QApplication::activeModalWidget());
      // Ticks before the bar is up, or after it closes, do nothing.
      if (!bar) return;
      if (!seen.shown) {
        seen.shown = true;
        seen.filesWhileOpen = QFile::exists(QString::fromStdString(files.dataPath())) &&
                              QFile::exists(QString::fromStdString(files.cursorPath()));
        since.start();
        return;
      }
      if (!stopped) {
        // Five status-update intervals go by before Stop is clicked.
        if (since.elapsed() < 5 * midi::PlayBarController::kUpdateIntervalMs) return;
        seen.openUntilStop = bar->isVisible();
        seen.label = bar->labmsg()->text();
        stopped = true;
        since.restart();
        const QWidget* stop = bar->imgMIDI(midi::PlayBarView::kStop);
        // The click goes through the bar's window handle, so the event arrives as the window
        // system would deliver it.
        QTest::mouseClick(bar->windowHandle(), Qt::LeftButton, Qt::NoModifier, stop->geometry().center());
        return;
      }
      if (since.elapsed() > 3000) {
        seen.leftOpenByStop = true;
        bar->reject();
      }
    });
    watch.start(20);
    // The menu click returns only once the bar has closed, and the timer is stopped after that.
    menuItem("mnuplay", commandId);
    watch.stop();
    return seen;
  }

  void expectStopClosedTheBar(const EmptyPlay& seen) {
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.filesWhileOpen);
    EXPECT_TRUE(seen.openUntilStop);
    // With nothing to play, the label reads 00:00/00:00.
    EXPECT_EQ(seen.label, QStringLiteral("00:00/00:00"));
    EXPECT_FALSE(seen.leftOpenByStop);
    // No modal widget is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(midi->playFiles().dataPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(midi->playFiles().cursorPath())));
    EXPECT_FALSE(midi->linePlayPos()->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  }
};

TEST_F(NothingToPlayTest, PlayAllOfANewDocumentOpensTheBarAndStopClosesIt) {
  // File > New, its properties dialog cancelled.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  menuItem("mnufile", "mnufilenew");
  ASSERT_NE(window->workingCopy(), nullptr);
  // Its title records are there, no score line.
  for (db::Recordset mem(*window->workingCopy(), document::memTable()); !mem.eof(); mem.moveNext())
    ASSERT_FALSE(mem.value("note").toBool());
  // The window is made active again before the Play menu is used.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  expectStopClosedTheBar(playAndStop("mnuplaycur"));
}

TEST_F(NothingToPlayTest, PlaySelectionOfATextRecordOpensTheBarAndStopClosesIt) {
  const QString doc = dir.filePath("text.cvd");
  document::createEmptyDocument(doc.toStdString());
  {
    auto db = db::Database::open(doc.toStdString());
    db::Recordset mem(db, document::memTable());
    mem.addNew();
    mem.set("p", 0);
    mem.set("t", 0);
    mem.set("x", 900.0);
    mem.set("y", 1500.0);
    mem.set("w", 6000.0);
    mem.set("h", 2400.0);
    mem.set("datap", std::string("1 2 3 4"));
    // A text record, written with note false.
    mem.set("note", false);
    mem.set("fn", std::string("Liberation Sans"));
    mem.set("fs", 16);
    mem.update();
  }
  ASSERT_TRUE(window->openDocumentPath(doc));
  // The text layer and the pointer tool, then a click on the record selects it.
  auto* layers = window->findChild<QListWidget*>(QStringLiteral("lstlayer"));
  ASSERT_NE(layers, nullptr);
  // Clicking layer 0 makes it the current layer.
  QTest::mouseClick(layers->viewport(), Qt::LeftButton, Qt::NoModifier, layers->visualItemRect(layers->item(0)).center());
  ASSERT_EQ(window->editing().context().CurrentLayer, 0);
  // Tool button 23 is the pointer tool.
  QTest::mouseClick(window->toolbar().button(23), Qt::LeftButton);
  const auto zoom = window->zoomFactor();
  // The point at 1000 by 1600 twips lies inside the record, which starts at x 900 and y 1500; it
  // is turned into canvas pixels at the current zoom.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(int(1000 * zoom.x / kTwipsPerPixel), int(1600 * zoom.y / kTwipsPerPixel)));
  ASSERT_EQ(window->editing().selection().selectedIds().size(), 1u);
  expectStopClosedTheBar(playAndStop("mnuplaysel"));
}

TEST_F(MidiCommandsTest, InstrumentChangesAreSnapshotsThatMarkTheDocumentModified) {
    ASSERT_TRUE(window->openDocumentPath(makeDocument()));
    ASSERT_NE(window->commands().action("mnuOptYueQi"), nullptr);
    EXPECT_TRUE(window->commands().menu("mnuopt")->actions().contains(window->commands().action("mnuOptYueQi")));
    EXPECT_FALSE(window->documents().current().DocModified);
    bool shown = false;
    midi->runInstruments = [&](midi::frmYueQi& dialog) {
        shown = true;
        // Picks entries 3 and 40 and adds them, as a user would in the dialog.
        dialog.cboyueqi->setCurrentIndex(3);
        dialog.cboeffect->setCurrentIndex(40);
        dialog.cmdaddClick();
    };
    ASSERT_TRUE(window->commands().trigger("mnuOptYueQi"));
    EXPECT_TRUE(shown);
    // The change marks the document modified and lands in the tract table with q = 40, the effect
    // entry chosen.
    EXPECT_TRUE(window->documents().current().DocModified);
    db::Recordset tract(*window->workingCopy(), document::tractTable());
    ASSERT_FALSE(tract.eof());
    EXPECT_EQ(tract.value("q").toInt(), 40);
}

TEST_F(MidiCommandsTest, NothingToPlayWithoutADocument) {
    // With no document open, play and export return false, while stop still returns true.
    EXPECT_FALSE(window->commands().trigger("mnuplaycur"));
    EXPECT_FALSE(window->commands().trigger("mnufileMID"));
    EXPECT_TRUE(window->commands().trigger("mnuplaystop"));
}

}  // namespace
}  // namespace cantivo::shell
