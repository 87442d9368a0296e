/*
 * Tests WebPanel, which shows pages of an online library service in a text browser, with six
 * buttons and an upload form. The fixture writes an ini that points ServiceBaseUrl at a local HTTP
 * server, loads the English language file and shows the panel. A second local server plays an
 * outside site, so the tests can check that it gets no requests. RecordingHost records each link
 * the panel hands to the application and supplies the upload values. Tests click buttons or emit
 * anchorClicked, wait for the loaded signal, then compare host calls and server request logs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolButton>

#include "core/lang/language_service.h"
#include "shell/online/url_codec.h"
#include "shell/webpanel/web_panel.h"
#include "support/hang_guard.h"
#include "widgets/dialogs/html_nesting.h"
#include "support/hostile_documents.h"
#include "support/local_http_server.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::shell::webpanel {
namespace {

using cantivo::testing::LocalHttpServer;

class RecordingHost : public WebPanelHost {
 public:
  void scoreLink(const QUrl& url) override { calls << "score " + url.path(); }
  void uiLink(const QUrl& url) override { calls << "ui " + url.path(); }
  void openExternal(const QUrl& url) override { calls << "browser " + url.toString(); }
  online::UploadValues uploadValues() override { return values; }
  void uploadFailed() override { calls << "upload failed"; }
  QStringList calls;
  online::UploadValues values{QStringLiteral("%D5%C5"), QStringLiteral("Mo Li Hua"), QStringLiteral("folk"),
                              QStringLiteral("JIEPAI(4/4)=")};
};

class WebPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile ini(home_.filePath("cantivo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The user id is written percent-escaped. The upload test expects both this escaped text and
    // its decoded form in different fields.
    ini.write("[General]\nServiceBaseUrl=" + server_.url("/cv/").toEncoded() + "\nUserId=%D5%C5\n");
    ini.close();
    // Both time-outs equal the limit that waitLoaded waits, so a request cannot outlast the test's
    // wait unnoticed.
    services_.setTimeouts(kHangGuardMs, kHangGuardMs);
    lang_.LoadLanguageFile(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini");
    panel_ = std::make_unique<WebPanel>(services_, host_, lang_);
    panel_->resize(300, 500);
    panel_->show();
  }
  // Runs the event loop until the panel has shown a page.
  bool waitLoaded() {
    // The spy counts only signals emitted after its creation. Callers start a load and then wait,
    // and the load finishes later in the event loop.
    QSignalSpy spy(panel_.get(), &WebPanel::loaded);
    return spy.wait(kHangGuardMs);
  }
  // Emits anchorClicked directly, as a user's click would, so the link need not be in the shown
  // page.
  void click(const QString& link) { emit panel_->browser()->anchorClicked(QUrl(link)); }

  QTemporaryDir home_;
  LocalHttpServer server_;
  LocalHttpServer foreign_;
  online::OnlineServices services_{home_.filePath("cantivo.ini")};
  lang::LanguageService lang_;
  RecordingHost host_;
  std::unique_ptr<WebPanel> panel_;
};

// Buttons 0, 4 and 5 load cvlist, cvlist2 and cvupload. Button 2 then goes back twice, to cvlist2
// and then cvlist. Button 3 goes forward to cvlist2, and button 1 reloads it. Each history move
// fetches the page again, which gives seven requests in the log.
TEST_F(WebPanelTest, ButtonsShowTheLibrarysPagesAndTheHistoryGoesBackAndForth) {
  for (const char* page : {"/cv/cvlist.asp", "/cv/cvlist2.asp", "/cv/cvupload.asp"})
    server_.on(page, [page] { return LocalHttpServer::ok(QByteArray("<p>") + page + "</p>", "text/html"); });
  EXPECT_EQ(panel_->Imgweb(0)->toolTip(), lang_.GetLangText("Tip_Home"));
  EXPECT_EQ(panel_->Imgweb(5)->toolTip(), lang_.GetLangText("Tip_UpLoad"));
  for (int button = 0; button < 6; ++button) EXPECT_FALSE(panel_->Imgweb(button)->icon().isNull()) << button;
  for (int button : {0, 4, 5}) {
    QTest::mouseClick(panel_->Imgweb(button), Qt::LeftButton);
    ASSERT_TRUE(waitLoaded()) << button;
  }
  EXPECT_TRUE(panel_->browser()->toPlainText().contains("cvupload.asp"));
  QTest::mouseClick(panel_->Imgweb(2), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  QTest::mouseClick(panel_->Imgweb(2), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  EXPECT_EQ(panel_->currentUrl().path(), QStringLiteral("/cv/cvlist.asp"));
  QTest::mouseClick(panel_->Imgweb(3), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  QTest::mouseClick(panel_->Imgweb(1), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  EXPECT_EQ(server_.log(), (QStringList{"/cv/cvlist.asp", "/cv/cvlist2.asp", "/cv/cvupload.asp", "/cv/cvlist2.asp",
                                        "/cv/cvlist.asp", "/cv/cvlist2.asp", "/cv/cvlist2.asp"}));
  EXPECT_TRUE(panel_->browser()->toPlainText().contains("cvlist2.asp"));
}

// Deepest nesting of frames (tables) in a shown page.
int frameDepth(const QTextFrame* frame) {
  // Counts the levels below frame: a frame with no children gives 0, and one table inside it gives
  // 1.
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames()) deepest = std::max(deepest, 1 + frameDepth(child));
  return deepest;
}

// A page nested thousands deep is shown flattened (its text kept) instead of overflowing the
// stack of the browser's layout; a page of ordinary depth keeps every level.
TEST_F(WebPanelTest, DeeplyNestedPagesAreFlattenedBeforeTheyAreShown) {
  // A page exactly at kMaxHtmlTableNesting and one 3000 deep both end up shown exactly that many
  // levels deep. The text "deep" is kept in both.
  for (const int depth : {dialogs::kMaxHtmlTableNesting, 3000}) {
    server_.on("/cv/cvlist.asp", [depth] {
      return LocalHttpServer::ok(test_support::nestedTables(depth).toUtf8(), "text/html");
    });
    QTest::mouseClick(panel_->Imgweb(0), Qt::LeftButton);
    ASSERT_TRUE(waitLoaded()) << depth;
    EXPECT_TRUE(panel_->browser()->toPlainText().contains("deep")) << depth;
    const int shown = frameDepth(panel_->browser()->document()->rootFrame());
    EXPECT_EQ(shown, dialogs::kMaxHtmlTableNesting) << depth;
  }
}

// Relative links resolve against the shown page's address. Plain pages are fetched from the
// library. CVshow and CVUI pages, in any letter case, go to the host instead of being fetched.
// Other http pages go to the external browser. A score page on another server, javascript: and
// file: links do nothing at all. The outside server is never asked.
TEST_F(WebPanelTest, LinksGoToTheirPlaceAndOnlyTheLibraryIsAsked) {
  server_.on("/cv/cvlist.asp", [] { return LocalHttpServer::ok("<a href='cvlist2.asp'>more</a>", "text/html"); });
  server_.on("/cv/cvlist2.asp", [] { return LocalHttpServer::ok("<p>page two</p>", "text/html"); });
  foreign_.on("/news.html", [] { return LocalHttpServer::ok("news"); });
  panel_->showServicePage(QStringLiteral("cvlist.asp"));
  ASSERT_TRUE(waitLoaded());
  server_.clearLog();

  const QString foreignPage = foreign_.url("/news.html").toString();
  const QString foreignScore = foreign_.url("/cv/CVshow.asp?id=1").toString();
  const struct {
    QString link;
    QString call;      // what the host is asked for; "" for nothing
    QString fetched;   // what the library's server is asked for; "" for nothing
  } cases[] = {
      {"cvlist2.asp", "", "/cv/cvlist2.asp"},
      {"CVshow.asp?id=5", "score /cv/CVshow.asp", ""},
      {"cvSHOW.asp?id=6", "score /cv/cvSHOW.asp", ""},
      {"CVUI.asp?id=2", "ui /cv/CVUI.asp", ""},
      {foreignPage, "browser " + foreignPage, ""},
      {foreignScore, "", ""},
      {"javascript:alert(document.cookie)", "", ""},
      {"file:///etc/passwd", "", ""},
  };
  for (const auto& c : cases) {
    host_.calls.clear();
    server_.clearLog();
    click(c.link);
    if (!c.fetched.isEmpty()) ASSERT_TRUE(waitLoaded()) << c.link.toStdString();
    else QTest::qWait(50);  // a request, if one were sent, would reach the server meanwhile
    EXPECT_EQ(host_.calls, c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.link.toStdString();
    EXPECT_EQ(server_.log(), c.fetched.isEmpty() ? QStringList() : QStringList{c.fetched}) << c.link.toStdString();
  }
  EXPECT_TRUE(foreign_.log().isEmpty());
}

// The page names a stylesheet, script, images, an iframe and an @import, on both servers. None of
// them is fetched, not even logo.gif on the library's own server, so only the page itself is in
// the log.
TEST_F(WebPanelTest, APageFetchesNothingItNamesAndAFailureIsSaid) {
  const QByteArray foreign = foreign_.url("").toEncoded();
  const QByteArray ours = server_.url("/cv/").toEncoded();
  server_.on("/cv/cvlist.asp", [=] {
    return LocalHttpServer::ok("<html><head><link rel=stylesheet href='" + foreign + "/style.css'>"
                               "<script src='" + foreign + "/x.js'></script><style>@import url(" + ours +
                                   "a.css);</style></head><body><img src='" + foreign + "/p.png'><img src='logo.gif'>"
                                   "<iframe src='" + foreign + "/frame.html'></iframe><p>Scores</p></body></html>",
                               "text/html");
  });
  server_.on("/cv/cvlist2.asp", [] { return QByteArray(); });  // stalls
  panel_->showServicePage(QStringLiteral("cvlist.asp"));
  ASSERT_TRUE(waitLoaded());
  QTest::qWait(50);
  EXPECT_TRUE(panel_->browser()->toPlainText().contains("Scores"));
  EXPECT_TRUE(foreign_.log().isEmpty());
  EXPECT_EQ(server_.log(), QStringList{"/cv/cvlist.asp"});

  // With the first time-out cut to 300 ms, the stalled request fails well within waitLoaded's
  // limit. loaded is still emitted, with the Err_NetworkError text as the whole page.
  services_.setTimeouts(300, kHangGuardMs);  // the stall ends only by its time-out
  panel_->showServicePage(QStringLiteral("cvlist2.asp"));
  ASSERT_TRUE(waitLoaded());
  EXPECT_EQ(panel_->browser()->toPlainText(), lang_.GetLangText("Err_NetworkError"));
}

// The form is loaded and then reloaded, both with GET, and the host's values fill the same fields
// each time. Only pressing upload sends a POST to the form's action. The hidden token goes first
// and the fields follow in form order.
TEST_F(WebPanelTest, TheUploadFormIsFilledAndSentOnlyWhenUploadIsPressed) {
  // The reply to the upload comes from the upload address too, and shows no form.
  server_.on("/cv/cvupload.asp", [this] {
    if (server_.requests().last().target.contains("act=save"))
      return LocalHttpServer::ok("<p>Thank you</p>", "text/html");
    return LocalHttpServer::ok("<FORM action=cvupload.asp?act=save method=post><input type=hidden name=token value=7>"
                               "<input name=Username><input name=LRName><Input Name=GP_Title>"
                               "<input name=GP_copyright><textarea name=GP_data></textarea>"
                               "<input type=submit value=Go></FORM>",
                               "text/html; charset=gbk");
  });
  panel_->showServicePage(QStringLiteral("cvupload.asp"));
  ASSERT_TRUE(waitLoaded());
  ASSERT_TRUE(panel_->uploadForm()->isVisible());
  auto text = [this](const char* name) {
    QWidget* editor = panel_->fieldEditor(QLatin1String(name));
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(editor)) return area->toPlainText();
    return QStringLiteral("<none>");
  };
  // Username shows the escaped user id as plain text, while LRName shows its decoded form. The
  // hidden token gets no editor.
  const QStringList first{text("Username"), text("LRName"), text("GP_Title"), text("GP_copyright"), text("GP_data")};
  EXPECT_EQ(first, (QStringList{"%D5%C5", "张", "Mo Li Hua", "folk", "JIEPAI(4/4)="}));
  EXPECT_EQ(text("token"), QStringLiteral("<none>"));  // hidden, yet kept

  QTest::mouseClick(panel_->Imgweb(1), Qt::LeftButton);  // reload
  ASSERT_TRUE(waitLoaded());
  EXPECT_EQ((QStringList{text("Username"), text("LRName"), text("GP_Title"), text("GP_copyright"), text("GP_data")}),
            first);
  // Reloading refills the fields the same way, and no request has posted yet.
  for (const auto& request : server_.requests()) EXPECT_EQ(request.method, QByteArray("GET"));

  qobject_cast<QLineEdit*>(panel_->fieldEditor("GP_Title"))->setText(QStringLiteral("茉莉花"));
  // An edited text area goes with CR LF line breaks, as browsers send it.
  qobject_cast<QPlainTextEdit*>(panel_->fieldEditor("GP_data"))->setPlainText(QStringLiteral("JIEPAI(4/4)=\nDIAO(C)="));
  QTest::mouseClick(panel_->uploadButton(), Qt::LeftButton);
  ASSERT_TRUE(waitLoaded());
  ASSERT_EQ(server_.requests().size(), 3);
  const auto& post = server_.requests().last();
  EXPECT_EQ(post.method, QByteArray("POST"));
  EXPECT_EQ(post.target, QStringLiteral("/cv/cvupload.asp?act=save"));
  EXPECT_EQ(post.contentType, QByteArray("application/x-www-form-urlencoded"));
  // The body is encoded for the page's GBK charset. The "%" signs of the Username text become %25,
  // and LRName goes back as the original escapes. The title goes through FormEncode with GBK. The
  // text area's LF becomes CR LF (%0D%0A), and brackets, slash and "=" are escaped.
  EXPECT_EQ(post.body, "token=7&Username=%25D5%25C5&LRName=%D5%C5&GP_Title=" +
                           online::FormEncode(QStringLiteral("茉莉花"), "GBK") +
                           "&GP_copyright=folk&GP_data=JIEPAI%284%2F4%29%3D%0D%0ADIAO%28C%29%3D");
  EXPECT_TRUE(panel_->browser()->toPlainText().contains("Thank you"));
  // The reply holds no form, so the form is hidden.
  EXPECT_FALSE(panel_->uploadForm()->isVisible());
}

// The form's action points at the outside server, so pressing upload sends nothing to either
// server and the host gets uploadFailed.
TEST_F(WebPanelTest, AFormWhoseActionLeavesTheLibraryIsNotSent) {
  server_.on("/cv/cvupload.asp", [this] {
    return LocalHttpServer::ok("<form action='" + foreign_.url("/grab").toEncoded() +
                                   "' method=post><input name=GP_data></form>",
                               "text/html");
  });
  panel_->showServicePage(QStringLiteral("cvupload.asp"));
  ASSERT_TRUE(waitLoaded());
  QTest::mouseClick(panel_->uploadButton(), Qt::LeftButton);
  QTest::qWait(50);
  EXPECT_TRUE(foreign_.log().isEmpty());
  EXPECT_EQ(server_.log(), QStringList{"/cv/cvupload.asp"});
  EXPECT_EQ(host_.calls, QStringList{"upload failed"});
}

}  // namespace
}  // namespace cantivo::shell::webpanel
