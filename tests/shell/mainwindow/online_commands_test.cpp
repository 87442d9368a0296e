/*
 * Tests the main window's online features against a local HTTP server named in cantivo.ini as
 * ServiceBaseUrl, with a second server on another host for outside links. The fixture seeds a
 * program folder and points the service at server_. It records every window message and every URL
 * handed to the external opener, opens an untitled document, and serves that document's text form
 * at CVshow.asp so score links open it in a new tab. Tests cover the web panel and notice bar with
 * their link routing, bounded layout of huge pages, the editor's gate before a score link, notax
 * links and hand-overs, upload forms, the about box's manual link, the update check, and the agent
 * name sent on every request.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <algorithm>

#include "core/lang/language_service.h"
#include "document/textform/text_form.h"
#include "platform/files/program_folder.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/online_commands.h"
#include "shell/online/url_codec.h"
#include "shell/webpanel/web_panel.h"
#include "skin/base64/base64.h"
#include "skin/packages/skin_packages.h"
#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/local_http_server.h"
#include "support/picture_bytes.h"
#include "widgets/busy/about_boxes.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/dialogs/html_nesting.h"
#include "program_folder_fixture.h"

namespace cantivo::shell {
namespace {

using cantivo::testing::LocalHttpServer;

// Encodes a 4x4 PNG of one colour as base64 bytes; the skin test joins these into a package.
QByteArray pictureBase64(QRgb color) {
  return skin::StringToBytes(skin::Base64Encode(test_support::pictureBytes(color, "PNG", {4, 4})));
}

// Returns an empty array when the file cannot be opened, so a missing file never equals a
// non-empty package.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window over a private program folder whose library is the test server.
class OnlineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.filePath("home");
    seedProgramFolder(home_);
    QFile ini(home_ + "/cantivo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The service base is server_'s /cv/ path. The UserId is written as it stands and shows up in
    // the notice query and the upload fields below.
    ini.write("[General]\nServiceBaseUrl=" + server_.url("/cv/").toEncoded() + "\nUserId=%D5%C5\n");
    ini.close();
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang_.LoadLanguageFile(home_ + "/language.ini");
    window_ = std::make_unique<frmmain>(lang_);
    // Each message is recorded as "title: text" so a test can compare both parts in one string.
    window_->setMessageSink([this](const QString& title, const QString& text) { messages_ << title + ": " + text; });
    // Both timeouts use the hang guard, so a stalled request fails the test rather than hanging
    // it.
    window_->online().setTimeouts(kHangGuardMs, kHangGuardMs);
    // Outside URLs are recorded and reported as opened, and no browser is started.
    setExternalOpener(*window_, [this](const QUrl& url) {
      opened_ << url;
      return true;
    });
    window_->show();
    ASSERT_TRUE(window_->openUntitled());
    // score_ is the untitled document's own text form, served for CVshow.asp, so each followed
    // score link opens an identical document in a new tab.
    score_ = QByteArray::fromStdString(document::DBToTXT(*window_->workingCopy()));
    server_.on("/cv/CVshow.asp", [this] { return LocalHttpServer::ok(score_); });
  }
  void TearDown() override {
    window_.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  webpanel::WebPanel& panel() { return *webPanel(*window_); }
  bool waitLoaded() {
    // Waits up to the hang guard for the panel's next loaded signal after the call.
    QSignalSpy spy(&panel(), &webpanel::WebPanel::loaded);
    return spy.wait(kHangGuardMs);
  }
  // Emits anchorClicked as the browser does when a link is clicked.
  void click(const QString& link) { emit panel().browser()->anchorClicked(QUrl(link)); }
  // authority() is host and port with no scheme, which is the form notax links take below.
  QString hostAndPort() const { return server_.url("").authority(); }

  QTemporaryDir dir_;
  QString home_;
  LocalHttpServer server_;
  // foreign_ never gets a handler; its log only shows whether any request reached it.
  LocalHttpServer foreign_;
  lang::LanguageService lang_;
  std::unique_ptr<frmmain> window_;
  QStringList messages_;
  QList<QUrl> opened_;
  QByteArray score_;
};

TEST_F(OnlineWindowTest, StartUpShowsTheListingAndTheNoticesAndTheirLinksAreRouted) {
  server_.on("/cv/cvlist.asp", [] {
    return LocalHttpServer::ok("<h3>Scores</h3><a href='CVshow.asp?id=8'>Jasmine</a>", "text/html");
  });
  server_.on("/cv/cvad.asp", [this] {
    return LocalHttpServer::ok("<a href='cvlist2.asp'>New this week</a> <a href='" + foreign_.url("/ad").toEncoded() +
                                   "'>elsewhere</a>",
                               "text/html");
  });
  server_.on("/cv/cvlist2.asp", [] { return LocalHttpServer::ok("<p>This week</p>", "text/html"); });
  // The panel is hidden first so the test can see that loading shows it again.
  window_->setPanelVisible(Panel::kResourcesBox, false);
  QSignalSpy spy(&panel(), &webpanel::WebPanel::loaded);
  // loadWebPanels fetches cvlist.asp into the panel and cvad.asp into the notice bar.
  loadWebPanels(*window_);
  ASSERT_TRUE(spy.wait(kHangGuardMs));
  EXPECT_TRUE(window_->panelVisible(Panel::kResourcesBox));
  EXPECT_TRUE(panel().browser()->toPlainText().contains("Jasmine"));
  auto* notices = window_->findChild<dialogs::SafeTextBrowser*>(QStringLiteral("wbad"));
  ASSERT_NE(notices, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return notices->toPlainText().contains("New this week"); }, kHangGuardMs));
  // The notice request carries the configured UserId and the program version as its query.
  EXPECT_TRUE(server_.log().contains(QStringLiteral("/cv/cvad.asp?id=%D5%C5&Ver=WL3.1.7.6")));

  // A library page of the notice bar opens in the web panel; another site in the browser.
  window_->setPanelVisible(Panel::kResourcesBox, false);
  // The relative link resolves against the library base, so it loads in the web panel.
  emit notices->anchorClicked(QUrl("cvlist2.asp"));
  ASSERT_TRUE(waitLoaded());
  EXPECT_TRUE(window_->panelVisible(Panel::kResourcesBox));
  EXPECT_TRUE(panel().browser()->toPlainText().contains("This week"));
  emit notices->anchorClicked(foreign_.url("/ad"));
  // The link to the other host goes to the external opener and is never fetched by the window.
  EXPECT_EQ(opened_, QList<QUrl>{foreign_.url("/ad")});
  EXPECT_TRUE(foreign_.log().isEmpty());
}

// Deepest nesting of frames (tables) in a shown page.
int frameDepth(const QTextFrame* frame) {
  // Each child frame adds one level through the recursion, so a page without tables gives 0 and
  // three tables nested inside one another give 3.
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames()) deepest = std::max(deepest, 1 + frameDepth(child));
  return deepest;
}

// A notice page nested thousands deep is shown flattened, as the panel's pages are, instead of
// overflowing the stack of the browser's layout.
TEST_F(OnlineWindowTest, TheNoticeBarShowsADeeplyNestedPageFlattened) {
  server_.on("/cv/cvlist.asp", [] { return LocalHttpServer::ok("<p>Scores</p>", "text/html"); });
  server_.on("/cv/cvad.asp",
             [] { return LocalHttpServer::ok(test_support::nestedTables(3000).toUtf8(), "text/html"); });
  loadWebPanels(*window_);
  auto* notices = window_->findChild<dialogs::SafeTextBrowser*>(QStringLiteral("wbad"));
  ASSERT_NE(notices, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices->toPlainText().contains("deep"); }, kHangGuardMs));
  // Three thousand nested tables are shown cut down to kMaxHtmlTableNesting levels.
  EXPECT_EQ(frameDepth(notices->document()->rootFrame()), dialogs::kMaxHtmlTableNesting);
  notices->resize(400, 60);
  // repaint lays the page out and paints it at once, so the depth is exercised here and not later.
  notices->repaint();  // laid out and painted
  EXPECT_TRUE(server_.log().contains(QStringLiteral("/cv/cvad.asp?id=%D5%C5&Ver=WL3.1.7.6")));
}

// The widest table of a shown page, in columns, and its cells.
std::pair<int, qint64> widestTable(const QTextFrame* frame) {
  // Returns the most columns of any table at any depth, and the most rows times columns of any
  // single table. The product is taken in qint64 so it cannot overflow int; for example, three
  // rows of a 65535-column span would already make 196605 cells.
  std::pair<int, qint64> widest{0, 0};
  for (const QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<const QTextTable*>(child)) {
      widest.first = std::max(widest.first, table->columns());
      widest.second = std::max(widest.second, qint64(table->rows()) * table->columns());
    }
    const auto inner = widestTable(child);
    widest = {std::max(widest.first, inner.first), std::max(widest.second, inner.second)};
  }
  return widest;
}

// The longest run of letters of a shown page without a break opportunity.
qsizetype longestWord(const QString& text) {
  qsizetype longest = 0, run = 0;
  for (const QChar c : text) {
    // A run is reset by whitespace or U+200B, the zero-width space; for example, "ab cd" followed
    // by U+200B and "efg" gives 3.
    run = (c.isSpace() || c == QChar(0x200B)) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// A listing of rows of cells each spanning 65535 columns, and a notice of one long word: the
// panel lays its page out within the columns and cells a table may take, the notice bar its
// word in lines of a bounded length.
TEST_F(OnlineWindowTest, WideCellsAndLongWordsAreLaidOutWithinTheirBudget) {
  server_.on("/cv/cvlist.asp", [] {
    return LocalHttpServer::ok(QByteArray("<table>") + QByteArray("<tr><td colspan=65535>x</td></tr>").repeated(3) +
                                   "</table><p>Scores</p>",
                               "text/html");
  });
  // The word is four times the word limit, so it must be shown in at least four runs.
  const QByteArray word(4 * dialogs::kMaxHtmlWordLength, 'w');
  server_.on("/cv/cvad.asp", [word] { return LocalHttpServer::ok("<p>" + word + "</p>", "text/html"); });
  loadWebPanels(*window_);
  auto* panel = window_->findChild<dialogs::SafeTextBrowser*>(QStringLiteral("webBrowser"));
  auto* notices = window_->findChild<dialogs::SafeTextBrowser*>(QStringLiteral("wbad"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(notices, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->toPlainText().contains("Scores"); }, kHangGuardMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return notices->toPlainText().contains("www"); }, kHangGuardMs));
  const auto [columns, cells] = widestTable(panel->document()->rootFrame());
  // The 65535-column span is cut to kMaxHtmlSpan columns.
  EXPECT_EQ(columns, dialogs::kMaxHtmlSpan);
  EXPECT_LE(cells, dialogs::kMaxHtmlPageCells);
  EXPECT_EQ(longestWord(notices->toPlainText()), dialogs::kMaxHtmlWordLength);
  // With the zero-width spaces removed the word comes back unchanged, so only break points were
  // added to it.
  EXPECT_EQ(QString(notices->toPlainText()).remove(QChar(0x200B)), QString::fromLatin1(word));
}

TEST_F(OnlineWindowTest, AScoreLinkPassesTheEditorsGateFirst) {
  auto& session = window_->editing().session();
  // A visible editor holding text makes a score link ask the gate question first.
  session.visible = true;
  session.text = "1 2 3";
  int asked = 0;
  GateAnswer answer = GateAnswer::kCancel;
  window_->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  // With kCancel the question is asked once, no request is sent and no tab is added.
  panel().followLink(server_.url("/cv/CVshow.asp?id=8"));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(server_.log().isEmpty()) << "Cancel at the gate sends nothing";
  EXPECT_EQ(window_->documents().count(), 1);

  answer = GateAnswer::kNo;
  // The path spelled in other letter cases still goes through the gate and is fetched. No handler
  // exists for that spelling yet, so the second tab opens only after the handler is added below.
  panel().followLink(server_.url("/cv/cvSHOW.ASP?id=8"));
  EXPECT_EQ(server_.log(), QStringList{"/cv/cvSHOW.ASP?id=8&Ver=WL3.1.7.6"});
  server_.on("/cv/cvSHOW.ASP", [this] { return LocalHttpServer::ok(score_); });
  panel().followLink(server_.url("/cv/cvSHOW.ASP?id=9"));
  EXPECT_EQ(window_->documents().count(), 2);
  EXPECT_EQ(window_->pageIndex(), 0);
  window_->commands().refresh();
  // The downloaded document opens at page 0 with nothing to undo or redo.
  EXPECT_FALSE(window_->commands().action("mnudeitundo")->isEnabled());
  EXPECT_FALSE(window_->commands().action("mnueditredo")->isEnabled());
}

TEST_F(OnlineWindowTest, NotaxLinksOfTheCommandLineAndTheHandOverTakeTheBasesScheme) {
  QByteArray package;
  // The package is nineteen pictures, each ending in CRLF. The server replies with "SKIN" followed
  // by the package, and Default.skn must hold only the package.
  for (int i = 0; i < 19; ++i) package += pictureBase64(qRgb(0, 0, 200)) + "\r\n";
  server_.on("/cv/CVUI.asp", [&] { return LocalHttpServer::ok("SKIN" + package); });

  // serveLink takes host and path without a scheme. A CVshow link opens a score tab and a CVUI
  // link installs the skin.
  window_->serveLink(hostAndPort() + "/cv/CVshow.asp?id=3");
  EXPECT_EQ(window_->documents().count(), 2);
  window_->serveLink(hostAndPort() + "/cv/CVUI.asp?id=4");
  EXPECT_EQ(readAll(platform::programPath("Default.skn")), package);
  EXPECT_EQ(server_.log(), (QStringList{"/cv/CVshow.asp?id=3&Ver=WL3.1.7.6", "/cv/CVUI.asp?id=4&Ver=WL3.1.7.6"}));

  // A hand-over takes the same way once the window is ready.
  window_->startupDone();
  window_->handOverArrived("NOTAX://" + hostAndPort() + "/cv/CVshow.asp?id=5");
  EXPECT_EQ(window_->documents().count(), 3);

  // A link that names another host is never asked for.
  server_.clearLog();
  messages_.clear();
  // Neither the link naming foreign_'s host nor the one with user info before foreign_'s authority
  // reaches a server. Between them they produce one message and no tab.
  window_->serveLink(foreign_.url("/cv/CVshow.asp?id=6").authority() + "/cv/CVshow.asp?id=6");
  window_->serveLink("evil@" + foreign_.url("").authority() + "/cv/CVUI.asp");
  EXPECT_TRUE(foreign_.log().isEmpty());
  EXPECT_TRUE(server_.log().isEmpty());
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_EQ(window_->documents().count(), 3);
}

TEST_F(OnlineWindowTest, TheUploadPageSendsTheCurrentDocumentInItsTextForm) {
  server_.on("/cv/cvupload.asp", [] {
    return LocalHttpServer::ok("<form method=post action=cvupload.asp?act=save><input name=Username>"
                               "<input name=GP_Title><textarea name=GP_data></textarea></form>",
                               "text/html; charset=utf-8");
  });
  // A relative page name loads from the library into the web panel.
  emit window_->webPanelRequested(QStringLiteral("cvupload.asp"));
  ASSERT_TRUE(waitLoaded());
  ASSERT_EQ(server_.requests().size(), 1);
  // The upload button fills the page's form and sends it to the form's action.
  QTest::mouseClick(panel().uploadButton(), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  ASSERT_EQ(server_.requests().size(), 2);
  const auto& post = server_.requests().last();
  EXPECT_EQ(post.method, QByteArray("POST"));
  EXPECT_EQ(post.target, QStringLiteral("/cv/cvupload.asp?act=save"));
  const QString text = QString::fromStdString(document::DBToTXT(*window_->workingCopy()));
  // GP_data holds the working copy's text form, encoded as UTF-8 form data.
  EXPECT_TRUE(post.body.endsWith("&GP_data=" + online::FormEncode(text, "UTF-8"))) << post.body.toStdString();
  // Every % of the configured UserId is encoded again as %25.
  EXPECT_TRUE(post.body.startsWith("Username=%25D5%25C5&GP_Title=")) << post.body.toStdString();
}

// An upload page with a search form before the upload form: the upload form's fields are shown
// and filled, and it goes to its own action with its own method; the search form is never sent.
// An upload whose reply fails is said.
TEST_F(OnlineWindowTest, TheUploadFormAmongOthersGoesToItsOwnActionWithItsOwnMethod) {
  const struct {
    const char* page;
    QByteArray method;
    // The second case's upload form has no method, so it is sent as GET with the fields in the
    // query.
    const char* target;  // path, and for GET the start of the query
    bool fails;
  } cases[] = {
      {"<form action=search.asp method=get><input name=q value=old></form>"
       "<form action='cvsave.asp?act=save' method=post><input name=Username><input name=GP_Title>"
       "<textarea name=GP_data></textarea><input type=submit value=Send></form>",
       "POST", "/cv/cvsave.asp?act=save", false},
      {"<form action=search.asp method=post><input name=q></form>"
       "<form action='cvsave.asp?act=save'><input name=Username><input name=GP_Title>"
       "<textarea name=GP_data></textarea></form>",
       "GET", "/cv/cvsave.asp?Username=", false},
      {"<form action=search.asp method=get><input name=q></form>"
       "<form action=gone.asp method=post><input name=Username><input name=GP_Title>"
       "<textarea name=GP_data></textarea></form>",
       "POST", "/cv/gone.asp", true},
  };
  const QString text = QString::fromStdString(document::DBToTXT(*window_->workingCopy()));
  const QByteArray data = "&GP_data=" + online::FormEncode(text, "UTF-8");
  server_.on("/cv/cvsave.asp", [] { return LocalHttpServer::ok("<p>Thank you</p>", "text/html"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The reference capture is valid while c's iteration runs, which is when this page is
    // requested.
    server_.on("/cv/cvupload.asp", [&c] { return LocalHttpServer::ok(c.page, "text/html; charset=utf-8"); });
    server_.clearLog();
    messages_.clear();
    emit window_->webPanelRequested(QStringLiteral("cvupload.asp"));
    ASSERT_TRUE(waitLoaded());
    // The search form's q field is never shown, while the upload form's fields are.
    EXPECT_EQ(panel().fieldEditor(QStringLiteral("q")), nullptr);
    ASSERT_NE(panel().fieldEditor(QStringLiteral("GP_data")), nullptr);
    QTest::mouseClick(panel().uploadButton(), Qt::LeftButton);
    ASSERT_TRUE(waitLoaded());
    // Each round makes exactly two requests: the page load and the form send.
    ASSERT_EQ(server_.requests().size(), 2);
    const auto& sent = server_.requests().last();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_TRUE(sent.target.startsWith(QLatin1String(c.target))) << sent.target.toStdString();
    // For GET the fields are read from the target after its first '?'.
    const QByteArray fields = c.method == "POST" ? sent.body : sent.target.mid(sent.target.indexOf('?') + 1).toLatin1();
    EXPECT_TRUE(fields.startsWith("Username=%25D5%25C5&GP_Title=")) << fields.left(80).toStdString();
    EXPECT_TRUE(fields.endsWith(data)) << fields.right(80).toStdString();
    // gone.asp has no handler, so that send fails and one network error message is shown.
    EXPECT_EQ(messages_, c.fails ? QStringList{"Msg_OprTips: " + lang_.GetLangText("Err_NetworkError")} : QStringList{});
  }
}

// Receives the file addresses the window hands to the desktop.
class DesktopFileUrls : public QObject {
  Q_OBJECT
 public:
  // Registering a handler for the "file" scheme makes QDesktopServices::openUrl call open for file
  // URLs instead of the desktop. The destructor removes the handler again.
  DesktopFileUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~DesktopFileUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

// Ctrl+K shows the about box; a click on its "Manual" link, delivered as the window system
// delivers it, opens the manual of the program folder in the desktop's browser, or says that it
// is missing.
TEST_F(OnlineWindowTest, TheAboutBoxsManualLinkOpensTheProgramFoldersManual) {
  const QString manual = platform::programPath(QStringLiteral("help.html"));
  // The manual is copied into the program folder so the link has a file to open.
  ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/help.html", manual));
  DesktopFileUrls desktop;
  const auto clickManual = [this] {
    // The shortcut belongs to the active window.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    bool shown = false;
    // Ctrl+K opens the about box modally, so it is driven from a zero-delay timer.
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<busy::frmshow*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = true;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
      const QPoint at = box->labManual->mapTo(box, box->labManual->rect().center());
      // The click goes to the box's window at the centre of the label, as the window system
      // delivers clicks, so the label's own link handling runs.
      QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
      // Rejecting closes the box, which lets keyClick return.
      box->reject();
    });
    QTest::keyClick(window_->canvas(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(shown);
  };
  messages_.clear();
  clickManual();
  EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  ASSERT_TRUE(QFile::remove(manual));
  desktop.urls.clear();
  clickManual();
  EXPECT_TRUE(desktop.urls.isEmpty());
  // With the file gone, nothing is opened and the message names the missing path on a second line.
  EXPECT_EQ(messages_, QStringList{"Msg_Tips: " + lang_.GetLangText("Err_FileNotExist") + "\n" + manual});
}

TEST_F(OnlineWindowTest, TheHelpMenuChecksForUpdatesAndShowsTheMessageAsText) {
  QMenu* help = window_->commands().menu(QStringLiteral("mnuhelp"));
  ASSERT_NE(help, nullptr);
  for (const char* id : {"mnuhelpabout(0)", "mnuhelpabout(1)", "mnuhelpabout(2)"})
    EXPECT_TRUE(help->actions().contains(window_->commands().action(QLatin1String(id)))) << id;
  EXPECT_EQ(window_->commands().action("mnuhelpabout(2)")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  EXPECT_EQ(window_->commands().action("mnuhelpabout(1)")->text(), lang_.GetLangText("CheckUpdate"));

  QByteArray reply = "MSG<b>3.2</b> is out";
  // A null reply makes the handler return an empty QByteArray; the case list marks it as a stall.
  server_.on("/cv/cvnewver.asp", [&] { return reply.isNull() ? QByteArray() : LocalHttpServer::ok(reply); });
  const QString failed = "Msg_OprTips: " + lang_.GetLangText("Err_NetworkError");
  // Only a reply starting with MSG is shown, as the text after that prefix. Other text, an empty
  // body, a 64 KiB body and a stall each give the network error.
  const struct {
    QByteArray reply;
    QString message;
  } cases[] = {
      {"MSG<b>3.2</b> is out", "Msg_OprTips: <b>3.2</b> is out"},
      {"You have the newest version", failed},
      {"", failed},
      {"MSG" + QByteArray(64 * 1024, 'x'), failed},
      {QByteArray(), failed},  // stalls
  };
  for (const auto& c : cases) {
    messages_.clear();
    reply = c.reply;
    // The stall case gets a 300 ms first timeout so it ends quickly.
    window_->online().setTimeouts(c.reply.isNull() ? 300 : kHangGuardMs, kHangGuardMs);  // a stall only times out
    window_->commands().trigger(QStringLiteral("mnuhelpabout(1)"));
    EXPECT_EQ(messages_, QStringList{c.message}) << c.reply.left(40).toStdString();
  }
  // The first check sends act=chkver together with the program version.
  EXPECT_EQ(server_.log().first(), QStringLiteral("/cv/cvnewver.asp?act=chkver&ver=WL3.1.7.6"));
}

// The library's server sees one agent name on every request of the window: the pages of the web
// panel and the notice bar, a score download, a form sent, the update check.
TEST_F(OnlineWindowTest, EveryRequestNamesTheProgramsAgent) {
  server_.on("/cv/cvlist.asp", [] { return LocalHttpServer::ok("<p>Scores</p>", "text/html"); });
  server_.on("/cv/cvad.asp", [] { return LocalHttpServer::ok("<p>News</p>", "text/html"); });
  server_.on("/cv/cvnewver.asp", [] { return LocalHttpServer::ok("MSG3.2"); });
  server_.on("/cv/cvupload.asp", [] {
    return LocalHttpServer::ok("<form method=post action=cvupload.asp?act=save><input name=Username></form>",
                               "text/html");
  });
  QSignalSpy loaded(&panel(), &webpanel::WebPanel::loaded);
  loadWebPanels(*window_);
  ASSERT_TRUE(loaded.wait(kHangGuardMs));
  // Waits until both the panel's request and the notice bar's request are logged.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.log().size() >= 2; }, kHangGuardMs));
  panel().followLink(server_.url("/cv/CVshow.asp?id=8"));
  window_->commands().trigger(QStringLiteral("mnuhelpabout(1)"));
  emit window_->webPanelRequested(QStringLiteral("cvupload.asp"));
  ASSERT_TRUE(waitLoaded());
  QTest::mouseClick(panel().uploadButton(), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());

  QStringList paths;
  for (const auto& request : server_.requests()) {
    paths << QUrl(request.target).path() + " " + request.method;
    // Every logged request must carry the same agent string.
    EXPECT_EQ(QString::fromLatin1(request.userAgent), "Dorvane") << request.target.toStdString();
  }
  // The paths are sorted because the order in which the panel, the notice bar and the other
  // requests arrive is not fixed.
  paths.sort();
  EXPECT_EQ(paths, (QStringList{"/cv/CVshow.asp GET", "/cv/cvad.asp GET", "/cv/cvlist.asp GET",
                                "/cv/cvnewver.asp GET", "/cv/cvupload.asp GET", "/cv/cvupload.asp POST"}));
}

}  // namespace
}  // namespace cantivo::shell

#include "online_commands_test.moc"
