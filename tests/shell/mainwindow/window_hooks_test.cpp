// The main window's answers to the hooks of loading, the font check, the inline editor and the
// language: each driven through the real window with a real document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/startup/command_line.h"
#include "shell/startup/command_server.h"
#include "widgets/busy/busy_panel.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::shell {
namespace {

constexpr char kLine[] = "1 2 3 1 / 3 4 5 0 \"";

struct Rec {
  int layer;
  double x, y, w, h;
  std::string text;
  bool note;
  std::string font;
};

// Records the texts the busy panel shows.
class ShownTexts : public QObject {
 public:
  explicit ShownTexts(busy::BusyPanel& panel) : panel_(panel) { panel.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) texts << panel_.labmsg->text();
    return false;
  }
  QStringList texts;

 private:
  busy::BusyPanel& panel_;
};

// Receives what the window would open in the desktop's browser.
class OpenedUrls : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

class WindowHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    home = dir.filePath("home");
    seedProgramFolder(home);
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  void start(bool collectMessages = true) {
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    if (collectMessages) {
      window->setMessageSink([this](const QString& title, const QString& text) { messages << title + "|" + text; });
    }
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  QString document(const QString& name, const std::vector<Rec>& records, bool locked = false) {
    const QString path = dir.filePath(name);
    testing::copyDocumentTemplate(path);
    auto db = db::Database::open(path.toStdString());
    {
      db::Recordset mem(db, document::memTable());
      for (const Rec& r : records) {
        testing::addRecord(mem, {.layer = r.layer, .x = r.x, .y = r.y, .w = r.w, .h = r.h, .text = r.text,
                                 .note = r.note, .bak = r.note ? "DQY" : "JJ", .font = r.font});
      }
    }
    if (locked) testing::lockDocument(db);
    return path;
  }

  std::string field(const std::string& text, const char* name) {
    db::Recordset mem(*window->workingCopy(), document::memTable(),
                      db::Query().where("datap", db::Op::kEq, text));
    return mem.eof() ? std::string("<gone>") : mem.value(name).toText();
  }

  // Dark pixels of the page image inside a record's box (twips at zoom 1).
  int inkIn(const Rec& r) const {
    const QImage page = window->pageImage();
    const QRect box(int(r.x / 15), int(r.y / 15), int(r.w / 15), int(r.h / 15));
    int ink = 0;
    for (int y = box.top(); y <= box.bottom() && y < page.height(); ++y)
      for (int x = box.left(); x <= box.right() && x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) ++ink;
    return ink;
  }

  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
};

TEST_F(WindowHooksTest, OpeningReplacesMissingFontsWithNoticeAndDrawsEveryRecord) {
  const bool arialInstalled = QFontDatabase::families().contains("Arial", Qt::CaseInsensitive);
  const std::vector<Rec> recs = {
      {0, 900, 600, 5000, 700, "Missing face", false, "NoSuchFontXYZ"},
      {0, 900, 1500, 5000, 700, "Foreign face", false, "Arial"},
      {1, 900, 2600, 11000, 900, kLine, true, "NoSuchFontXYZ Score"},
      {2, 900, 4000, 5000, 700, "Installed face", false, "Liberation Sans"},
  };
  start();
  ShownTexts busy(window->busyPanel());
  ASSERT_TRUE(window->openDocumentPath(document("fonts.cvd", recs)));

  // The busy panel shows the upgrade and the check; one notice names every missing font once.
  EXPECT_TRUE(busy.texts.contains(lang.GetLangText("Msg_DocConversion"))) << busy.texts.join(";").toStdString();
  EXPECT_TRUE(busy.texts.contains(lang.GetLangText("Msg_FontChecking"))) << busy.texts.join(";").toStdString();
  EXPECT_FALSE(window->busyPanel().isVisible());
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  const QString notice = messages[0];
  EXPECT_TRUE(notice.startsWith("Msg_FontChecking|"));
  EXPECT_TRUE(notice.contains("NoSuchFontXYZ,"));
  EXPECT_TRUE(notice.contains("NoSuchFontXYZ Score,"));
  EXPECT_EQ(notice.contains("Arial,"), !arialInstalled);
  EXPECT_FALSE(notice.contains("Liberation Sans"));

  // Text takes the system font, the score line the notation font; the installed font stays.
  const std::string sysFont = window->languageFonts().SysFont.toStdString();
  EXPECT_EQ(field("Missing face", "fn"), sysFont);
  EXPECT_EQ(field(kLine, "fn"), "rododudarodo");
  EXPECT_EQ(field("Foreign face", "fn"), arialInstalled ? "Arial" : sysFont);
  EXPECT_EQ(field("Installed face", "fn"), "Liberation Sans");
  for (const Rec& r : recs) EXPECT_GT(inkIn(r), 20) << r.text;

  // Switching tabs reloads without a second check.
  ASSERT_TRUE(window->openDocumentPath(document("other.cvd", {{0, 900, 600, 5000, 700, "Other", false, "NoSuchOther"}})));
  ASSERT_EQ(messages.size(), 2);
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  EXPECT_EQ(window->documents().CurrentDocIndex(), 0);
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(WindowHooksTest, FontNoticeLinksToTheOnlineLibraryWhenOneIsSetUp) {
  struct Case {
    QByteArray ini;
    bool linkShown;
  } cases[] = {{"[General]\nServiceBaseUrl=https://scores.example.org/cv/\n", true}, {"", false}};
  OpenedUrls opened;
  QDesktopServices::setUrlHandler("https", &opened, "open");
  for (const Case& c : cases) {
    QFile ini(home + "/cantivo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(c.ini);
    ini.close();
    opened.urls.clear();
    start(/*collectMessages=*/false);
    bool seen = false, shown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<dialogs::frmshowmsg*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = true;
      shown = box->labMore->isVisible();
      EXPECT_FALSE(box->chkbak->isEnabled());
      if (shown) QTest::mouseClick(box->labMore, Qt::LeftButton);
      box->cmdOK->click();
    });
    answer.start(20);
    ASSERT_TRUE(window->openDocumentPath(document(QString("link%1.cvd").arg(int(c.linkShown)),
                                                  {{0, 900, 600, 5000, 700, "x", false, "NoSuchFontXYZ"}})));
    answer.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, c.linkShown);
    EXPECT_EQ(opened.urls, c.linkShown ? QList<QUrl>{QUrl("https://scores.example.org/cv/")} : QList<QUrl>{});
    window.reset();
  }
  QDesktopServices::unsetUrlHandler("https");
}

TEST_F(WindowHooksTest, LanguageFontsAreCheckedAtStartUpAndKeptThroughALanguageChange) {
  const QStringList installed = QFontDatabase::families();
  const auto checked = [&](const QString& font) {
    return installed.join('|').contains(font) && !font.isEmpty() ? font : QStringLiteral("Times New Roman");
  };
  struct Case {
    const char* sysFont;  // nullptr: no such line
    QString expected;
  } cases[] = {{"NoSuchFontXYZ", "Times New Roman"}, {nullptr, "Times New Roman"}, {"Liberation Sans", checked("Liberation Sans")}};
  for (const Case& c : cases) {
    QFile file(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArrayList lines = file.readAll().split('\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
      if (!lines[i].startsWith("SysFont=")) continue;
      if (c.sysFont) lines[i] = QByteArray("SysFont=") + c.sysFont;
      else lines.removeAt(i);
    }
    QFile out(home + "/language.ini");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(lines.join('\n'));
    out.close();
    start();
    EXPECT_EQ(window->languageFonts().SysFont, c.expected) << (c.sysFont ? c.sysFont : "(none)");
    EXPECT_EQ(window->editing().context().sysFont, c.expected.toStdString());
    // Text in a missing font takes it, and is drawn.
    const Rec plain{0, 900, 600, 5000, 700, "Plain text", false, "MissingFontABC"};
    ASSERT_TRUE(window->openDocumentPath(document(QString("plain%1.cvd").arg(int(&c - cases)), {plain})));
    EXPECT_EQ(field("Plain text", "fn"), c.expected.toStdString());
    EXPECT_GT(inkIn(plain), 20);
    window.reset();
  }

  // Options > Language to Chinese: the title and style fonts come from it, checked.
  QFile::remove(home + "/language.ini");
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini", home + "/language.ini");
  start();
  setLanguageChooser(*window, [this] {
    QFile::remove(home + "/language.ini");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/\u7b80\u4f53\u4e2d\u6587/language.ini", home + "/language.ini");
  });
  ASSERT_TRUE(window->commands().trigger("mnuoptlang"));
  EXPECT_EQ(window->languageFonts().SysFont, checked("Noto Sans CJK SC"));
  EXPECT_EQ(window->languageFonts().TitleFont, checked("Noto Serif CJK SC"));
  EXPECT_EQ(window->languageFonts().StyleFont, checked("Noto Sans CJK SC"));
  // The page picture and the note tools carry the new language's tips.
  EXPECT_EQ(window->canvas()->toolTip(), lang.GetLangText("Tip_Page"));
  EXPECT_NE(lang.GetLangText("Tip_Tools"), "Tip_Tools");
  for (int tool : {0, 1, 2, 3, 4, 5, 9, 10, 11}) {
    auto* w = window->findChild<QWidget*>(QString("Image1_%1").arg(tool));
    ASSERT_NE(w, nullptr) << tool;
    EXPECT_EQ(w->toolTip(), lang.GetLangText("Tip_Tools")) << tool;
  }
}

TEST_F(WindowHooksTest, StartUpUntitledDocumentHasThePlaceholderTitle) {
  start();
  window->setStartDialogAnswer([] { return QString(); });
  serveStartupCommandLine(parseCommandLine(""), *window);
  ASSERT_EQ(window->documents().count(), 1);
  db::Recordset header(*window->workingCopy(), document::headerTable());
  EXPECT_EQ(header.value("name").toText(), "Title\r\nSubtitle");
  EXPECT_EQ(header.value("copyright").toText(), "Words:    Music:");
  EXPECT_EQ(window->canvas()->toolTip(), lang.GetLangText("Tip_Page"));
}

TEST_F(WindowHooksTest, TabClickAsksTheEditorToLetGoFirst) {
  const Rec score{1, 900, 1500, 11000, 2100, kLine, true, "rododudarodo"};
  start();
  ASSERT_TRUE(window->openDocumentPath(document("a.cvd", {{0, 900, 500, 6000, 900, "First", false, "Liberation Sans"}})));
  ASSERT_TRUE(window->openDocumentPath(document("b.cvd", {score})));
  testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  QTest::keyClicks(&box(), " 6");
  int asked = 0;
  GateAnswer answer = GateAnswer::kCancel;
  window->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  // Cancel keeps the document and the text under edit.
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window->documents().CurrentDocIndex(), 1);
  EXPECT_TRUE(box().isVisible());
  // Yes writes the text into the second document before the first is shown.
  answer = GateAnswer::kYes;
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(window->documents().CurrentDocIndex(), 0);
  QTest::mouseClick(window->tabStrip()->labTab(1), Qt::LeftButton);
  EXPECT_EQ(field(std::string(kLine) + " 6", "datap"), std::string(kLine) + " 6");
}

TEST_F(WindowHooksTest, CtrlInTheEditorShowsTheDefaultPointerWhileHeld) {
  start();
  ASSERT_TRUE(window->openDocumentPath(document("a.cvd", {{1, 900, 1500, 11000, 2100, kLine, true, "rododudarodo"}})));
  const auto before = window->tools().mouse().currentPointer();
  ASSERT_NE(before, editor::PointerKind::kDefault);
  testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  QTest::keyPress(&box(), Qt::Key_Control);
  EXPECT_EQ(window->tools().mouse().currentPointer(), editor::PointerKind::kDefault);
  QTest::keyRelease(&box(), Qt::Key_Control);
  EXPECT_EQ(window->tools().mouse().currentPointer(), before);
}

TEST_F(WindowHooksTest, TheManualIsShippedInTheProgramFolder) {
  qputenv("CANTIVO_SHARE", QByteArray(CANTIVO_SHARE_DIR));
  QString error;
  ASSERT_TRUE(platform::seedProgramFolder(&error)) << error.toStdString();
  QFile manual(home + "/help.html");
  ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(manual.readAll());
  for (const char* part : {"<title>", "Ctrl</kbd>+<kbd>Enter", "F1", "Insert", "Option"})
    EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
}

}  // namespace
}  // namespace cantivo::shell

#include "window_hooks_test.moc"
