// A song written end to end in the real main window, as a user writes it: the language chosen at
// the first start, a new document with its properties, a score line typed with the number keys,
// a lyric line, undo and redo, a record nudged with the arrow keys, Save As, the recent files,
// MIDI export, printing to PDF, a PNG picture, the MIDI file imported again, and Close All.
// Menus and buttons are clicked and keys typed on the widgets that have the focus; the modal
// dialogs are answered on their own controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "core/lang/language_service.h"
#include "document/pages/bar_counts.h"
#include "document/properties_ui/frm_picsiz.h"
#include "document/recent_ui/frm_open_recent_file.h"
#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "editor/fonts_ui/font_tool_box.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "midi/midiload_ui/frm_midi_load.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/menu_clicks.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "shell/startup/command_line.h"
#include "shell/startup/command_server.h"
#include "widgets/dialogs/frm_lang.h"
#include "support/hang_guard.h"

namespace cantivo::shell {
namespace {

constexpr double kTwipsPerPixel = 15;

// The modal dialogs the steps open, answered in the order expected. A dialog that nobody
// expected is noted and closed, so the test fails on it instead of waiting for ever.
class ModalAnswers : public QObject {
 public:
  ModalAnswers() {
    connect(&poll_, &QTimer::timeout, this, &ModalAnswers::look);
    poll_.start(5);
  }
  template <class Dialog>
  void expect(std::function<void(Dialog*)> answer) {
    queue_.push_back([answer](QWidget* top) {
      auto* dialog = qobject_cast<Dialog*>(top);
      if (!dialog) return false;
      answer(dialog);
      return true;
    });
  }
  bool allAnswered() const { return queue_.empty(); }
  QStringList unexpected;

 private:
  static QString describe(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) return QStringLiteral("message box: ") + box->text();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + "\"";
  }
  static void close(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  }
  void look() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) return;
    for (const QPointer<QWidget>& s : seen_)
      if (s == top) return;
    seen_.append(top);
    QPointer<QWidget> guard(top);
    if (queue_.empty()) {
      unexpected << describe(top);
      QTimer::singleShot(0, top, [guard] { if (guard) close(guard); });
      return;
    }
    auto answer = queue_.front();
    queue_.pop_front();
    // Answered from a timer of its own: an answer that opens a further dialog waits inside
    // its click while this poll goes on.
    QTimer::singleShot(0, top, [this, guard, answer] {
      if (!guard) return;
      if (!answer(guard)) {
        unexpected << QStringLiteral("not the dialog expected: ") + describe(guard);
        close(guard);
      }
    });
  }

  QTimer poll_;
  std::deque<std::function<bool(QWidget*)>> queue_;
  QList<QPointer<QWidget>> seen_;
};

// Keys typed on the widget that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key, mods);
}
void type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, text);
}

void click(QWidget* w, QPoint at = QPoint()) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

// A line edit's text replaced as a user does it: click, select all, type.
void retype(QLineEdit* edit, const QString& text) {
  click(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// An item of a drop-down list chosen with the arrow keys; false when it is not there.
bool choose(QComboBox* combo, const QString& text) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
  return combo->currentText() == text;
}

// A file dialog answered with a path typed into its name box, in the filter given (when not
// empty), and Enter.
void answerFileDialog(QFileDialog* dialog, const QString& path, const QString& filterPrefix = QString()) {
  if (!filterPrefix.isEmpty()) {
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (filters) {
      filters->setFocus();
      QTest::keyClick(filters, Qt::Key_Home);
      for (int i = 0; i < filters->count() && !filters->currentText().startsWith(filterPrefix); ++i)
        QTest::keyClick(filters, Qt::Key_Down);
    }
  }
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    dialog->reject();
    return;
  }
  retype(name, path);
  QTest::keyClick(name, Qt::Key_Return);
}

// The notes of a score text: each note token (its prefix letters and degree) and each dash,
// without blanks and bar lines.
QStringList notesOf(const QString& scoreText) {
  QStringList notes;
  static const QRegularExpression token(QStringLiteral("[A-Za-z89*]*[0-7]|:"));
  for (auto it = token.globalMatch(scoreText); it.hasNext();) notes << it.next().captured();
  return notes;
}

struct MidiNote {
  int pitch;
  int start;
  int length;
  bool operator==(const MidiNote&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MidiNote& n) {
  return out << "{" << n.pitch << " at " << n.start << " for " << n.length << "}";
}

struct MidiReadBack {
  std::vector<MidiNote> notes;  // channel 0
  int tempo = 0;                // microseconds a quarter
  int division = 0;
  bool ok = false;
};

// A MIDI file as midicsv reads it back.
MidiReadBack readMidi(const QString& path) {
  MidiReadBack out;
  QProcess midicsv;
  midicsv.start(QStringLiteral("midicsv"), {path});
  if (!midicsv.waitForFinished(kHangGuardMs) || midicsv.exitCode() != 0) return out;
  std::map<int, int> sounding;  // pitch -> start
  for (const QString& line : QString::fromUtf8(midicsv.readAllStandardOutput()).split('\n')) {
    const QStringList f = line.split(QStringLiteral(", "));
    if (f.size() < 3) continue;
    const QString kind = f[2].trimmed();
    if (kind == QLatin1String("Header") && f.size() >= 6) out.division = f[5].trimmed().toInt();
    if (kind == QLatin1String("Tempo") && f.size() >= 4 && out.tempo == 0) out.tempo = f[3].trimmed().toInt();
    if ((kind == QLatin1String("Note_on_c") || kind == QLatin1String("Note_off_c")) && f.size() >= 6) {
      if (f[3].trimmed().toInt() != 0) continue;
      const int time = f[1].trimmed().toInt();
      const int pitch = f[4].trimmed().toInt();
      const bool on = kind == QLatin1String("Note_on_c") && f[5].trimmed().toInt() > 0;
      if (on) {
        sounding[pitch] = time;
      } else if (auto s = sounding.find(pitch); s != sounding.end()) {
        out.notes.push_back({pitch, s->second, time - s->second});
        sounding.erase(s);
      }
    }
  }
  std::sort(out.notes.begin(), out.notes.end(), [](const MidiNote& a, const MidiNote& b) { return a.start < b.start; });
  out.ok = true;
  return out;
}

QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(kHangGuardMs)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The rightmost column with ink between two rows of a picture, -1 for none.
int rightmostInk(const QImage& picture, int top, int bottom) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  int right = -1;
  for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
    for (int x = image.width() - 1; x > right; --x)
      if (qGray(image.pixel(x, y)) < 128) right = x;
  return right;
}

// Text committed by an input method on the widget that has the focus, as a Chinese input
// method hands over what was composed; blanks come from the space bar.
void compose(const QString& text) {
  for (const QChar c : text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (c == QLatin1Char(' ')) {
      QTest::keyClick(focus, Qt::Key_Space);
      continue;
    }
    QInputMethodEvent commit;
    commit.setCommitString(QString(c));
    QApplication::sendEvent(focus, &commit);
  }
}

// The stretches of columns with ink between two rows of a picture, each as its first and last
// column; stretches closer than `gap` columns are one. Only stretches at least `minWidth` wide.
std::vector<std::pair<int, int>> inkColumns(const QImage& picture, int top, int bottom, int gap, int minWidth) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<std::pair<int, int>> runs;
  int blank = gap;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()) && !ink; ++y) ink = qGray(image.pixel(x, y)) < 160;
    if (!ink) {
      ++blank;
      continue;
    }
    if (blank >= gap || runs.empty()) runs.emplace_back(x, x);
    runs.back().second = x;
    blank = 0;
  }
  std::erase_if(runs, [&](const std::pair<int, int>& r) { return r.second - r.first + 1 < minWidth; });
  return runs;
}

struct RecordRow {
  std::int64_t id = 0;
  int layer = 0;
  int page = 0;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  std::string bak;
  std::string font;
  bool note = false;
};

std::vector<RecordRow> rowsOf(db::Database& db) {
  std::vector<RecordRow> rows;
  db::Recordset mem(db, document::memTable(), db::Query().orderBy("p").orderBy("y"));
  for (; !mem.eof(); mem.moveNext()) {
    rows.push_back({mem.value("bh").toInt(), int(mem.value("t").toInt()), int(mem.value("p").toInt()),
                    mem.value("x").toDouble(), mem.value("y").toDouble(), mem.value("w").toDouble(),
                    mem.value("h").toDouble(), mem.value("datap").toText(), mem.value("bak").toText(),
                    mem.value("fn").toText(), mem.value("note").toBool()});
  }
  return rows;
}

// A copy of the row of a layer with a text.
std::optional<RecordRow> findRow(const std::vector<RecordRow>& rows, int layer, const std::string& text) {
  for (const RecordRow& r : rows)
    if (r.layer == layer && r.text == text) return r;
  return std::nullopt;
}

constexpr char kTitle[] = "Jasmine Flower";
constexpr char kLyric[] = "hao yi duo mei li de mo li hua";
// 2/4 in F: | 3 35 | 61 16 | 5 56 | 5 - | with the two high 1s, eighths underlined.
constexpr char kTyped[] = "3 z3z5/ z68z1 8z1z6/ 5 z5z6/ 5:/";

class SongEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    home = dir.filePath(QStringLiteral("home"));
    seedProgramFolder(home);
    // A first start: the language files are there, the chosen one is not yet.
    const QString share = QStringLiteral(CANTIVO_SHARE_DIR);
    for (const QString& language : QDir(share + "/lang").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QDir().mkpath(home + "/lang/" + language);
      for (const QString& file : QDir(share + "/lang/" + language).entryList(QDir::Files))
        QFile::copy(share + "/lang/" + language + "/" + file, home + "/lang/" + language + "/" + file);
    }
    QFile::remove(home + "/language.ini");
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // The step's dialogs were all answered and nothing else came up.
  void stepDone(const char* step) {
    EXPECT_TRUE(answers.allAnswered()) << step << ": a dialog expected did not come";
    EXPECT_TRUE(answers.unexpected.isEmpty()) << step << ": " << answers.unexpected.join("; ").toStdString();
    EXPECT_TRUE(messages.isEmpty()) << step << ": " << messages.join("; ").toStdString();
    answers.unexpected.clear();
    messages.clear();
    // The offscreen platform gives the activation back to no window when a dialog closes; a
    // window manager gives it to the main window.
    if (window && window->isVisible() && !window->isActiveWindow()) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << step;
    }
  }

  // The start-up of the program: the window, the start dialog over it, then the window shows.
  void startWindow() {
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString& title, const QString& text) { messages << title + ": " + text; });
    window->resize(1400, 950);
    serveStartupCommandLine(parseCommandLine(QString()), *window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->startupDone();
  }

  // A menu of the menu bar opened with the mouse and one of its items clicked.
  void menuItem(const char* menuId, const char* commandId) { testing::clickMenuItem(*window, menuId, commandId); }

  void toolButton(int index) {
    ToolButton* b = window->toolbar().button(index);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << index;
    click(b);
  }

  editor::FontToolBox* toolBox() { return window->findChild<editor::FontToolBox*>(); }
  void chooseLayer(int layer) {
    QListWidget* layers = toolBox()->lstlayer;
    click(layers->viewport(), layers->visualItemRect(layers->item(layer)).center());
    ASSERT_EQ(window->editing().context().CurrentLayer, layer);
  }

  // A page point in twips on the canvas.
  QPoint onCanvas(double xTwips, double yTwips) {
    const auto& c = window->editing().context();
    return QPoint(int(xTwips * c.zoomX / kTwipsPerPixel), int(yTwips * c.zoomY / kTwipsPerPixel));
  }
  void clickPage(double xTwips, double yTwips) { click(window->canvas(), onCanvas(xTwips, yTwips)); }

  std::vector<RecordRow> rows() { return rowsOf(*window->workingCopy()); }
  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  ModalAnswers answers;
  QStringList messages;
};

TEST_F(SongEndToEndTest, ASongWrittenSavedExportedPrintedAndImportedAgain) {
  const QString song = dir.filePath(QStringLiteral("jasmine.cvd"));

  // Start: the language chooser of a first start; English is clicked and confirmed.
  answers.expect<dialogs::frmlang>([](dialogs::frmlang* chooser) {
    QListWidget* list = chooser->lstLang;
    for (int i = 0; i < list->count(); ++i)
      if (chooser->entries().value(i).name == QLatin1String("English"))
        click(list->viewport(), list->visualItemRect(list->item(i)).center());
    click(chooser->cmdOK);
  });
  dialogs::LoadLanguageAtStart(lang, nullptr);
  ASSERT_TRUE(QFileInfo(home + "/language.ini").isFile());
  EXPECT_EQ(lang.GetLangText(QStringLiteral("Msg_Save")), QStringLiteral("Save"));
  // The start dialog closed without a choice leaves an untitled document.
  answers.expect<document::frmOpenrecentFile>([](document::frmOpenrecentFile* start) {
    QTest::keyClick(start, Qt::Key_Escape);
  });
  startWindow();
  ASSERT_EQ(window->documents().count(), 1);
  stepDone("start");

  // File > New, and its properties: the title, 1=F, 2/4, tempo 72.
  answers.expect<document::frmpicsiz>([](document::frmpicsiz* props) {
    retype(props->txtname, QLatin1String(kTitle));
    EXPECT_TRUE(choose(props->cbodiao, QStringLiteral("F")));
    EXPECT_TRUE(choose(props->cbojiepai, QStringLiteral("2")));
    EXPECT_TRUE(choose(props->cbojiepai2, QStringLiteral("4")));
    retype(props->txtspeed, QStringLiteral("72"));
    click(props->cmdok);
  });
  menuItem("mnufile", "mnufilenew");
  stepDone("new");
  ASSERT_EQ(window->documents().count(), 2);
  {
    db::Recordset header(*window->workingCopy(), document::headerTable());
    EXPECT_EQ(QString::fromStdString(header.value("name").toText()).section("\r\n", 0, 0), kTitle);
    EXPECT_EQ(header.value("diao").toInt(), 7);     // F of the key list
    EXPECT_EQ(header.value("jiepai").toInt(), 11);  // 2 of 1..12, 4 of 2, 4, 8, 16
    EXPECT_EQ(header.value("speed").toInt(), 72);
  }
  std::vector<RecordRow> now = rows();
  ASSERT_TRUE(findRow(now, 0, kTitle));
  double titleBottom = 0;
  bool keyShown = false;
  for (const RecordRow& r : now) {
    if (r.page == 0 && r.layer == 0) titleBottom = std::max(titleBottom, r.h);
    keyShown = keyShown || r.text.rfind("1=F", 0) == 0;
  }
  EXPECT_TRUE(keyShown);

  // A new score line: the score layer, a click on the empty page under the titles, the phrase
  // typed through note entry and Ctrl+Enter.
  chooseLayer(1);
  EXPECT_TRUE(window->editing().context().notationMode);
  const double pageMiddle = window->settings().PageWidth / 2;
  const double scoreTop = titleBottom + 600;
  clickPage(pageMiddle, scoreTop);
  ASSERT_TRUE(box().isVisible());
  ASSERT_EQ(QApplication::focusWidget(), &box());
  type("3 ");
  press(Qt::Key_F2);
  type("35/6r1 1e6/");
  press(Qt::Key_F1);
  type("5 ");
  press(Qt::Key_F2);
  type("56/");
  press(Qt::Key_F1);
  type("5;/");
  EXPECT_EQ(box().toPlainText().trimmed(), kTyped);
  press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  now = rows();
  const std::optional<RecordRow> score = findRow(now, 1, kTyped);
  ASSERT_TRUE(score.has_value()) << "the score line as typed";
  EXPECT_TRUE(score->note);
  EXPECT_EQ(score->font, "rododudarodo");  // the font the tool box shows for score lines
  const RecordRow scoreLine = *score;
  stepDone("score line");

  // A lyric line under it.
  chooseLayer(2);
  clickPage(pageMiddle, scoreLine.h + 400);
  ASSERT_TRUE(box().isVisible());
  ASSERT_EQ(QApplication::focusWidget(), &box());
  type(QLatin1String(kLyric));
  press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  now = rows();
  const std::optional<RecordRow> lyricRow = findRow(now, 2, kLyric);
  ASSERT_TRUE(lyricRow.has_value());
  EXPECT_GT(lyricRow->y, scoreLine.y);
  const RecordRow lyric = *lyricRow;
  stepDone("lyric line");

  // Undo takes the lyric away, Redo brings it back.
  menuItem("mnuedit", "mnudeitundo");
  EXPECT_FALSE(findRow(rows(), 2, kLyric));
  EXPECT_TRUE(findRow(rows(), 1, kTyped));
  menuItem("mnuedit", "mnueditredo");
  ASSERT_TRUE(findRow(rows(), 2, kLyric));
  stepDone("undo and redo");

  // Options > align the lyrics with the notes: the syllables spread under the phrase.
  const auto lyricBand = [&] {
    const std::optional<RecordRow> r = findRow(rows(), 2, kLyric);
    if (!r) {
      ADD_FAILURE() << "the lyric is gone";
      return std::pair<int, int>(0, 0);
    }
    const double zoom = window->editing().context().zoomY;
    return std::pair<int, int>(int(r->y * zoom / kTwipsPerPixel), int(r->h * zoom / kTwipsPerPixel) + 1);
  };
  auto [bandTop, bandBottom] = lyricBand();
  const int plainRight = rightmostInk(window->pageImage(), bandTop, bandBottom);
  menuItem("mnuopt", "mnuoptDQSY");
  stepDone("align lyrics");
  EXPECT_TRUE(window->commands().action(QStringLiteral("mnuoptDQSY"))->isChecked());
  std::tie(bandTop, bandBottom) = lyricBand();
  const int alignedRight = rightmostInk(window->pageImage(), bandTop, bandBottom);
  EXPECT_GT(alignedRight, plainRight + 100) << "the last syllable sits under the tenth note";
  const std::optional<RecordRow> aligned = findRow(rows(), 2, kLyric);
  ASSERT_TRUE(aligned.has_value());
  EXPECT_GE(aligned->x, scoreLine.x);
  EXPECT_LE(aligned->w, scoreLine.w);

  // The lyric picked with the select tool and moved down three steps with the arrow key.
  toolButton(23);
  const RecordRow before = *findRow(rows(), 2, kLyric);
  clickPage((before.x + before.w) / 2, (before.y + before.h) / 2);
  ASSERT_EQ(window->editing().selection().selectedIds(), std::vector<editor::SelRecordId>{before.id});
  ASSERT_EQ(QApplication::focusWidget(), window->canvas());
  for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
  const std::optional<RecordRow> moved = findRow(rows(), 2, kLyric);
  ASSERT_TRUE(moved.has_value());
  EXPECT_DOUBLE_EQ(moved->y, before.y + 30);
  EXPECT_DOUBLE_EQ(moved->h, before.h + 30);
  EXPECT_DOUBLE_EQ(moved->x, before.x);
  const RecordRow lyricMoved = *moved;
  stepDone("arrow keys");

  // Save As under a name of our own; the tab follows the file.
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, song); });
  menuItem("mnufile", "mnufilesaveasjp");
  stepDone("save as");
  ASSERT_TRUE(QFileInfo(song).isFile());
  EXPECT_EQ(window->documents().DocumentPath(), song);
  EXPECT_FALSE(window->documents().current().DocModified);

  // Closed, then opened again from the recent files of the File menu.
  menuItem("mnufile", "mnufileclose0");
  stepDone("close");
  for (const auto& e : window->documents().entries()) EXPECT_NE(e.lstOpenFile, song);
  QAction* recent = window->commands().action(QStringLiteral("mnufilesp(2)"));
  ASSERT_NE(recent, nullptr);
  menuItem("mnufile", "mnufilesp(2)");
  EXPECT_TRUE(recent->text().contains(song)) << recent->text().toStdString();
  stepDone("reopen");
  ASSERT_EQ(window->documents().DocumentPath(), song);
  EXPECT_TRUE(findRow(rows(), 1, kTyped));
  EXPECT_TRUE(findRow(rows(), 2, kLyric));

  // Export MIDI: the phrase in F, its eighths and quarters and the closing half, at 72.
  const QString midiFile = dir.filePath(QStringLiteral("jasmine.mid"));
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, midiFile); });
  menuItem("mnufile", "mnufileMID");
  stepDone("export MIDI");
  const MidiReadBack midi = readMidi(midiFile);
  ASSERT_TRUE(midi.ok);
  EXPECT_EQ(midi.division, 480);
  EXPECT_EQ(midi.tempo, 833333);
  const int q = 480, e = 240;
  const std::vector<int> pitches{69, 69, 72, 74, 77, 77, 74, 72, 72, 74, 72};
  const std::vector<int> lengths{q, e, e, e, e, e, e, q, e, e, 2 * q};
  std::vector<MidiNote> expected;
  int at = 0;
  for (size_t i = 0; i < pitches.size(); ++i) {
    expected.push_back({pitches[i], at, lengths[i]});
    at += lengths[i];
  }
  EXPECT_EQ(midi.notes, expected);

  // Print: the current page to a PDF file, one page.
  const QString pdf = dir.filePath(QStringLiteral("jasmine.pdf"));
  answers.expect<render::print_ui::frmPrnSetup>([](render::print_ui::frmPrnSetup* d) { click(d->Command1); });
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, pdf); });
  menuItem("mnufile", "mnuprintcurPage");
  stepDone("print");
  EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
  const QString printedText = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(printedText.contains(QLatin1String("Jasmine")) && printedText.contains(QLatin1String("hua")))
      << printedText.toStdString();

  // Save As a PNG picture of the page.
  const QString png = dir.filePath(QStringLiteral("jasmine.png"));
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, png, QStringLiteral("PNG")); });
  menuItem("mnufile", "mnufilesaveasjp");
  stepDone("export PNG");
  QImageReader picture(png);
  EXPECT_EQ(picture.format(), QByteArray("png"));
  const QImage page = picture.read();
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(double(page.width()) / page.height(), 210.0 / 297.0, 0.01);
  {
    const double zoom = double(page.width()) / (window->settings().PageWidth / kTwipsPerPixel);
    const int top = int(scoreLine.y * zoom / kTwipsPerPixel), bottom = int(scoreLine.h * zoom / kTwipsPerPixel) + 1;
    EXPECT_GT(rightmostInk(page, top, bottom), page.width() / 2) << "the score line is in the picture";
  }
  EXPECT_EQ(window->documents().DocumentPath(), song);  // a picture leaves the document's name

  // Import the exported file into a new tab: in 2/4, lowered from F, the same notes.
  answers.expect<midi::midiload::frmMidiLoad>([&](midi::midiload::frmMidiLoad* d) {
    answers.expect<QFileDialog>([&](QFileDialog* open) { answerFileDialog(open, midiFile); });
    click(d->cmdopen);
    EXPECT_TRUE(choose(d->cbojiepai, QStringLiteral("2")));
    EXPECT_TRUE(choose(d->cbojiepai2, QStringLiteral("4")));
    EXPECT_TRUE(choose(d->cbodiao2, QStringLiteral("F")));
    click(d->optsjdiao1);
    click(d->cckxzf);
  });
  menuItem("mnufile", "mnufileopenmidi");
  stepDone("import MIDI");
  ASSERT_EQ(window->documents().count(), 3);
  EXPECT_TRUE(window->documents().entries().back().untitled);
  QString imported;
  for (const RecordRow& r : rows())
    if (r.layer == 1 && r.bak != document::kBarCountTag) imported += QString::fromStdString(r.text);
  EXPECT_EQ(notesOf(imported), notesOf(QLatin1String(kTyped))) << imported.toStdString();
  for (const RecordRow& r : rows()) {
    if (r.layer != 1 || r.bak == document::kBarCountTag) continue;
    const double zoom = window->editing().context().zoomY;
    EXPECT_GT(rightmostInk(window->pageImage(), int(r.y * zoom / kTwipsPerPixel), int(r.h * zoom / kTwipsPerPixel) + 1),
              window->pageImage().width() / 2)
        << "the imported line is engraved";
  }

  // Close All: the import is let go unsaved; the song stays on disk as it was saved.
  answers.expect<QMessageBox>([](QMessageBox* ask) { click(ask->button(QMessageBox::No)); });
  menuItem("mnufile", "mnufileclose1");
  stepDone("close all");
  for (const auto& e : window->documents().entries()) EXPECT_TRUE(e.untitled);
  auto saved = db::Database::open(song.toStdString());
  const std::vector<RecordRow> kept = rowsOf(saved);
  EXPECT_TRUE(findRow(kept, 0, kTitle));
  EXPECT_TRUE(findRow(kept, 1, kTyped));
  const std::optional<RecordRow> keptLyric = findRow(kept, 2, kLyric);
  ASSERT_TRUE(keptLyric.has_value());
  EXPECT_DOUBLE_EQ(keptLyric->y, lyricMoved.y);
  db::Recordset header(saved, document::headerTable());
  EXPECT_EQ(header.value("diao").toInt(), 7);
  EXPECT_EQ(header.value("speed").toInt(), 72);
  (void)lyric;
}

// A Chinese song in the English window, whose fonts are Latin: the title given in the New
// dialog, a free text and a lyric line composed in the inline editor are all drawn, the editor's
// box holds the engraved text, and the aligned syllables sit under their notes.
TEST_F(SongEndToEndTest, AChineseSongInTheEnglishWindowIsDrawnAndAligned) {
  const QString title = QStringLiteral("\u8309\u8389\u82b1");  // jasmine flower
  const QString lyric = QStringLiteral("\u597d \u4e00 \u6735 \u7f8e \u4e3d \u7684 \u8309 \u8389 \u82b1");
  // A Jiangsu folk song: sweet and lovely, its branches full of flowers.
  const QString freeText = QStringLiteral("\u6c5f\u82cf\u6c11\u6b4c \u82ac\u82b3\u7f8e\u4e3d\u6ee1\u679d\u6860");
  answers.expect<dialogs::frmlang>([](dialogs::frmlang* chooser) {
    QListWidget* list = chooser->lstLang;
    for (int i = 0; i < list->count(); ++i)
      if (chooser->entries().value(i).name == QLatin1String("English"))
        click(list->viewport(), list->visualItemRect(list->item(i)).center());
    click(chooser->cmdOK);
  });
  dialogs::LoadLanguageAtStart(lang, nullptr);
  ASSERT_EQ(lang.GetLangText(QStringLiteral("TitleFont")), QStringLiteral("Liberation Serif"));
  answers.expect<document::frmOpenrecentFile>([](document::frmOpenrecentFile* start) {
    QTest::keyClick(start, Qt::Key_Escape);
  });
  startWindow();
  stepDone("start");

  answers.expect<document::frmpicsiz>([&](document::frmpicsiz* props) {
    click(props->txtname);
    QTest::keyClick(props->txtname, Qt::Key_A, Qt::ControlModifier);
    compose(title);
    EXPECT_EQ(props->txtname->text(), title);
    EXPECT_TRUE(choose(props->cbojiepai, QStringLiteral("3")));
    EXPECT_TRUE(choose(props->cbojiepai2, QStringLiteral("4")));
    click(props->cmdok);
  });
  menuItem("mnufile", "mnufilenew");
  stepDone("new");
  const double zoom = window->editing().context().zoomY;
  const auto px = [&](double twips) { return int(twips * zoom / kTwipsPerPixel); };
  const double em = 1.3 * zoom;  // pixels of em per point
  std::vector<RecordRow> now = rows();
  const std::optional<RecordRow> titleRow = findRow(now, 0, title.toStdString());
  ASSERT_TRUE(titleRow.has_value());
  EXPECT_EQ(titleRow->font, "Liberation Serif");
  {
    // The title spread over its box: three characters of 20 points, each about an em wide.
    const auto ink = inkColumns(window->pageImage(), px(titleRow->y), px(titleRow->h) + 1, 6, 4);
    ASSERT_EQ(ink.size(), 3u) << "the title box has ink";
    for (const auto& [left, right] : ink) {
      EXPECT_GT(right - left, int(0.7 * 20 * em));
      EXPECT_LT(right - left, int(1.05 * 20 * em));
    }
  }
  double titleBottom = 0;
  for (const RecordRow& r : now)
    if (r.page == 0 && r.layer == 0) titleBottom = std::max(titleBottom, r.h);

  // A free text: the editor's box is as wide as the engraved text and one letter more.
  chooseLayer(0);
  clickPage(2000, titleBottom + 300);
  ASSERT_TRUE(box().isVisible());
  compose(freeText);
  const int editorWidth = box().width();
  press(Qt::Key_Return, Qt::ControlModifier);
  const std::optional<RecordRow> textRow = findRow(rows(), 0, freeText.toStdString());
  ASSERT_TRUE(textRow.has_value());
  {
    const auto ink = inkColumns(window->pageImage(), px(textRow->y), px(textRow->h) + 1, 6, 4);
    ASSERT_FALSE(ink.empty()) << "the free text has ink";
    const int inkWidth = ink.back().second - ink.front().first + 1;
    EXPECT_LE(inkWidth, editorWidth);
    // The layer types in its own size, 20 points.
    EXPECT_GE(inkWidth, editorWidth - int(1.2 * 20 * em)) << "the box fits the text, one letter to spare";
    EXPECT_NEAR(px(textRow->w - textRow->x), editorWidth, 2);
  }
  stepDone("free text");

  // Nine notes, then the nine syllables under them.
  chooseLayer(1);
  const double pageMiddle = window->settings().PageWidth / 2;
  clickPage(pageMiddle, textRow->h + 600);
  ASSERT_TRUE(box().isVisible());
  type("1 2 3/5 6 5/3 2 1/");
  press(Qt::Key_Return, Qt::ControlModifier);
  std::optional<RecordRow> scoreLine;
  for (const RecordRow& r : rows())
    if (r.layer == 1 && r.bak != document::kBarCountTag && r.note) scoreLine = r;
  ASSERT_TRUE(scoreLine.has_value());
  stepDone("score line");

  chooseLayer(2);
  clickPage(pageMiddle, scoreLine->h + 400);
  ASSERT_TRUE(box().isVisible());
  compose(lyric);
  EXPECT_EQ(box().toPlainText(), lyric);
  press(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(findRow(rows(), 2, lyric.toStdString()));
  menuItem("mnuopt", "mnuoptDQSY");
  stepDone("aligned lyric");

  const RecordRow aligned = *findRow(rows(), 2, lyric.toStdString());
  const std::optional<RecordRow> score = [&]() -> std::optional<RecordRow> {
    for (const RecordRow& r : rows())
      if (r.id == scoreLine->id) return r;
    return std::nullopt;
  }();
  ASSERT_TRUE(score.has_value());
  const QImage page = window->pageImage();
  const auto syllables = inkColumns(page, px(aligned.y), px(aligned.h) + 1, 4, 4);
  // The digits, without the thin bar lines.
  const auto notes = inkColumns(page, px(score->y), px(aligned.y), 2, 3);
  ASSERT_EQ(syllables.size(), 9u);
  ASSERT_EQ(notes.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const double syllable = (syllables[i].first + syllables[i].second) / 2.0;
    const double note = (notes[i].first + notes[i].second) / 2.0;
    EXPECT_NEAR(syllable, note, 1.5) << "syllable " << i;
  }

  // The page saved as a PNG picture (at the window's zoom) and printed to PDF shows the title
  // and the syllables where the screen does; the PDF holds them as text.
  const auto sameInk = [&](const QImage& other, double scale, const char* what) {
    for (const auto& [top, bottom] : {std::pair{titleRow->y, titleRow->h}, std::pair{aligned.y, aligned.h}}) {
      const auto onScreen = inkColumns(page, px(top), px(bottom) + 1, 6, 4);
      const auto there = inkColumns(other, int(px(top) * scale), int(px(bottom) * scale) + 1, 6, 4);
      ASSERT_EQ(there.size(), onScreen.size()) << what << " at " << top;
      for (size_t i = 0; i < there.size(); ++i) {
        EXPECT_NEAR(there[i].first, onScreen[i].first * scale, 2.0) << what << " " << i;
        EXPECT_NEAR(there[i].second, onScreen[i].second * scale, 2.0) << what << " " << i;
      }
    }
  };
  const QString png = dir.filePath(QStringLiteral("jasmine.png"));
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, png, QStringLiteral("PNG")); });
  menuItem("mnufile", "mnufilesaveasjp");
  stepDone("export PNG");
  const QImage exported(png);
  ASSERT_EQ(exported.size(), page.size());
  sameInk(exported, 1, "picture");

  const QString pdf = dir.filePath(QStringLiteral("jasmine.pdf"));
  answers.expect<render::print_ui::frmPrnSetup>([](render::print_ui::frmPrnSetup* d) { click(d->Command1); });
  answers.expect<QFileDialog>([&](QFileDialog* d) { answerFileDialog(d, pdf); });
  menuItem("mnufile", "mnuprintcurPage");
  stepDone("print");
  runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("printed"))});
  const QImage printed(dir.filePath(QStringLiteral("printed.png")));
  ASSERT_FALSE(printed.isNull());
  sameInk(printed, double(printed.width()) / page.width(), "print");
  // The spread characters come out in the reader's order. Qt's writer maps a glyph two
  // characters share to the lower one (the Kangxi radical for "one"), which compatibility
  // normalisation takes back.
  const QString printedText =
      runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).normalized(QString::NormalizationForm_KC);
  // remove() returns a reference into its temporary: the text is kept for the loop.
  const QString expected = QString(title + lyric).remove(QLatin1Char(' '));
  for (const QChar c : expected) EXPECT_TRUE(printedText.contains(c)) << QString(c).toStdString();
}

}  // namespace
}  // namespace cantivo::shell
