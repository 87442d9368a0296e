/*
 * Tests the online layer against a local HTTP server: URL decoding and query escaping, the choice
 * of charset for reply text, service page addresses, whole-or-nothing text fetches, one waiting
 * request at a time, link routing, reply prefixes, UI package installation and upload form
 * scanning. OnlineTest points CANTIVO_HOME at a temporary folder and writes a cantivo.ini there
 * whose ServiceBaseUrl is the server's "/cv/" and whose UserId holds escapes. services_ reads that
 * file, so the base URL sets which origin counts as the service's own. Both time-outs are short,
 * and only stalled replies get the longer stall time-out.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/files/program_folder.h"
#include "shell/online/link_routes.h"
#include "shell/online/online_services.h"
#include "shell/online/service_replies.h"
#include "shell/online/ui_download.h"
#include "shell/online/upload_form.h"
#include "shell/online/url_codec.h"
#include "skin/base64/base64.h"
#include "skin/packages/skin_packages.h"
#include "support/hang_guard.h"
#include "support/local_http_server.h"
#include "support/picture_bytes.h"

namespace cantivo::shell::online {
namespace {

using cantivo::testing::LocalHttpServer;

// GB18030 is a superset of GBK, so the Chinese characters used here encode to the same double-byte
// form a GBK page would send.
QByteArray gbk(const QString& text) {
  QStringEncoder encoder("GB18030");
  return encoder.encode(text);
}

// Makes the parent folders first so files deep in a fresh program folder can be written; the
// ASSERT only returns from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Each %XX becomes a byte, and a byte of 0x80 or more pairs with the next escaped byte into one
// GBK character. For "%4z" the 'z' counts as 0, giving 0x40, "@". A high byte with no full escape
// after it gives U+FFFD. A short escape such as "%4" or a trailing "%" stays as literal text, and
// '+' is not turned into a space.
TEST(UrlDecode, EscapesDecodeAndTheWalkStopsAtTheEnd) {
  const QString replacement(QChar(0xFFFD));
  const struct {
    const char* in;
    QString out;
  } cases[] = {
      {"plain text", QStringLiteral("plain text")},
      {"%41", QStringLiteral("A")},
      {"%D6%D0", QStringLiteral("中")},
      {"%D6%D0%CE%C4", QStringLiteral("中文")},
      {"a+b%20c", QStringLiteral("a+b c")},
      {"%4z", QStringLiteral("@")},  // a letter that is no hex digit counts as 0
      {"%D6", replacement},          // a high escape with nothing after it
      {"%D6x", replacement + QStringLiteral("x")},
      {"%D6%3", replacement + QStringLiteral("%3")},
      {"%4", QStringLiteral("%4")},
      {"x%", QStringLiteral("x%")},
      {"%D6%D0%41", QStringLiteral("中A")},
  };
  // fromLatin1 maps each input byte to one character, so the decoder sees the escapes exactly as
  // written.
  for (const auto& c : cases) EXPECT_EQ(UrlDecode(QString::fromLatin1(c.in)), c.out) << c.in;
}

// Space, '&', '=' and '#' are escaped, an existing %XX is kept as it is, and non-ASCII text is
// written as UTF-8 escapes. A '%' without two hex digits after it becomes "%25", as in "100%".
TEST(QueryValue, WhatWouldChangeTheQueryIsEscapedAndEscapesStay) {
  EXPECT_EQ(QueryValue(QStringLiteral("a b&id=2#x")), QStringLiteral("a%20b%26id%3D2%23x"));
  EXPECT_EQ(QueryValue(QStringLiteral("%D5%C5")), QStringLiteral("%D5%C5"));
  EXPECT_EQ(QueryValue(QStringLiteral("张")), QStringLiteral("%E5%BC%A0"));
  EXPECT_EQ(QueryValue(QStringLiteral("100%")), QStringLiteral("100%25"));
}

// The declared charset is used when Qt knows it. Otherwise bytes that are valid UTF-8 are read as
// UTF-8 with a leading BOM dropped, and anything else is read as GBK.
TEST(ReplyText, TheDeclaredCharsetElseUtf8ElseGbk) {
  const QString chinese = QStringLiteral("中文乐谱");
  EXPECT_EQ(ReplyText(gbk(chinese), QStringLiteral("text/html; charset=GBK")), chinese);
  EXPECT_EQ(ReplyText(gbk(chinese), QStringLiteral("text/html")), chinese);
  EXPECT_EQ(ReplyText(chinese.toUtf8(), QStringLiteral("text/html; charset=\"utf-8\"")), chinese);
  EXPECT_EQ(ReplyText(chinese.toUtf8(), QString()), chinese);
  EXPECT_EQ(ReplyText("\xEF\xBB\xBF" + chinese.toUtf8(), QString()), chinese);
  // A charset nobody knows falls back to the rule.
  EXPECT_EQ(ReplyText(gbk(chinese), QStringLiteral("text/html; charset=x-unknown-7")), chinese);
}

// The reply handlers registered on server_ and foreign_ decide what each path answers; their logs
// show which paths were actually requested.
class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // programPath and the services' ini both resolve under this temporary folder, so no test
    // touches a real program folder.
    qputenv("CANTIVO_HOME", home_.path().toLocal8Bit());
    // The UserId keeps "%D5%C5" as it is and escapes its spaces and '&', as the notice page query
    // checks ("%D5%C5%20%26%20co").
    writeFile(home_.filePath("cantivo.ini"),
              "[General]\nServiceBaseUrl=" + server_.url("/cv/").toEncoded() + "\nUserId=%D5%C5 & co\n");
    // With the hang guard as both time-outs, a server that never answers cannot hold a test for
    // long.
    services_.setTimeouts(kHangGuardMs, kHangGuardMs);
  }
  void TearDown() override { qunsetenv("CANTIVO_HOME"); }
  // A stall is only ever ended by the time-out; every other reply ends on what it receives.
  void timeOutFor(bool stalls) {
    services_.setTimeouts(stalls ? kStallTimeoutMs : kHangGuardMs, kHangGuardMs);
  }
  static constexpr int kStallTimeoutMs = 300;

  QTemporaryDir home_;
  LocalHttpServer server_;
  LocalHttpServer foreign_;
  // home_ is declared first, so the temporary folder already exists when this path is taken.
  OnlineServices services_{home_.filePath("cantivo.ini")};
};

// Pages are formed on the configured base. Rewriting the ini to a non-HTTP base after construction
// turns the services offline and the pages empty, so the settings are read again rather than kept
// from construction.
TEST_F(OnlineTest, ServicePagesAreTheBaseAndTheirQueriesAreEncoded) {
  EXPECT_EQ(services_.servicePage(kHomePage), server_.url("/cv/cvlist.asp"));
  EXPECT_EQ(services_.noticePage(QStringLiteral("WL3.1.7.6")).toString(QUrl::FullyEncoded),
            server_.url("/cv/cvad.asp?id=%D5%C5%20%26%20co&Ver=WL3.1.7.6").toString(QUrl::FullyEncoded));
  EXPECT_EQ(services_.updateCheckPage(QStringLiteral("WL3.1.7.6")),
            server_.url("/cv/cvnewver.asp?act=chkver&ver=WL3.1.7.6"));
  writeFile(home_.filePath("cantivo.ini"), "[General]\nServiceBaseUrl=ftp://example.org/cv/\n");
  EXPECT_FALSE(services_.online());
  EXPECT_TRUE(services_.servicePage(kHomePage).isEmpty());
}

TEST_F(OnlineTest, HttpGetTextReadsTheReplyWholeOrGivesNothing) {
  const QString chinese = QStringLiteral("中文");
  server_.on("/cv/gbk", [&] { return LocalHttpServer::ok(gbk(chinese), "text/html; charset=gbk"); });
  server_.on("/cv/utf8", [&] { return LocalHttpServer::ok(chinese.toUtf8(), "text/html; charset=utf-8"); });
  // 3,000 bytes in three chunks; a double-byte character sits across byte 1,024.
  const QByteArray three = QByteArray(1023, 'a') + gbk(QStringLiteral("中")) + QByteArray(3000 - 1025, 'b');
  server_.onPieces("/cv/chunks", [&] { return LocalHttpServer::chunked({three.left(1024), three.mid(1024, 1024), three.mid(2048)}); });
  server_.on("/cv/announced", [] {
    // The header announces 2,000,000 bytes but only five arrive before the close, so the
    // incomplete reply yields empty text.
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\nConnection: close\r\n\r\nsmall");
  });
  // An unsized body one byte over 64 KiB gives empty text for kUpdate, while exactly 64 KiB on
  // "/cv/update" is read whole.
  server_.on("/cv/endless", [] { return LocalHttpServer::unsized(QByteArray(64 * 1024 + 1, 'x')); });
  server_.on("/cv/update", [] { return LocalHttpServer::unsized(QByteArray(64 * 1024, 'x')); });
  // An empty handler result makes the server send nothing, so only the time-out can end this
  // request.
  server_.on("/cv/stall", [] { return QByteArray(); });
  // This redirect leads to foreign_, whose log must stay empty; "/cv/moved" stays on the same
  // origin and is followed.
  server_.on("/cv/away", [&] { return LocalHttpServer::redirect(foreign_.url("/cv/gbk")); });
  server_.on("/cv/moved", [&] { return LocalHttpServer::redirect(server_.url("/cv/utf8")); });
  foreign_.on("/cv/gbk", [&] { return LocalHttpServer::ok(gbk(chinese)); });

  ASSERT_EQ(three.size(), 3000);
  const struct {
    const char* path;
    ReplyKind kind;
    QString text;
  } cases[] = {
      {"/cv/gbk", ReplyKind::kPage, chinese},
      {"/cv/utf8", ReplyKind::kPage, chinese},
      {"/cv/chunks", ReplyKind::kPage, QString(1023, u'a') + QStringLiteral("中") + QString(3000 - 1025, u'b')},
      {"/cv/missing", ReplyKind::kPage, QString()},
      {"/cv/announced", ReplyKind::kPage, QString()},
      {"/cv/endless", ReplyKind::kUpdate, QString()},
      {"/cv/update", ReplyKind::kUpdate, QString(64 * 1024, u'x')},
      {"/cv/stall", ReplyKind::kPage, QString()},
      {"/cv/away", ReplyKind::kPage, QString()},
      {"/cv/moved", ReplyKind::kPage, chinese},
  };
  for (const auto& c : cases) {
    // Only the stall case gets the 300 ms wait, so a missing or short reply elsewhere fails on
    // what it receives rather than on time.
    timeOutFor(QLatin1String(c.path) == QLatin1String("/cv/stall"));
    EXPECT_EQ(services_.HttpGetText(server_.url(c.path), c.kind), c.text) << c.path;
    // The services must be idle again after every outcome, including time-outs and refusals.
    EXPECT_FALSE(services_.busy());
  }
  // Another origin is never asked, neither by a redirect nor directly.
  EXPECT_EQ(services_.HttpGetText(foreign_.url("/cv/gbk")), QString());
  EXPECT_TRUE(foreign_.log().isEmpty());
  // "/cv/utf8" is requested twice, once directly and once through the "/cv/moved" redirect.
  EXPECT_EQ(server_.log().count(QStringLiteral("/cv/utf8")), 2);
}

TEST_F(OnlineTest, OneWaitingRequestAtATime) {
  server_.on("/cv/stall", [] { return QByteArray(); });
  server_.on("/cv/utf8", [] { return LocalHttpServer::ok("second"); });
  platform::net::HttpReply inner;
  // The second request is asked for while the first is still waiting for its stall to time out.
  services_.setTimeouts(5000, kHangGuardMs);
  QTimer::singleShot(20, [&] { inner = services_.fetch(server_.url("/cv/utf8"), ReplyKind::kPage); });
  const platform::net::HttpReply outer = services_.fetch(server_.url("/cv/stall"), ReplyKind::kPage);
  EXPECT_EQ(outer.failure, platform::net::HttpFailure::kTimeout);
  // The second fetch is refused at once and never sent, as the log holds only the stalled path.
  EXPECT_EQ(inner.failure, platform::net::HttpFailure::kRefused);
  EXPECT_EQ(server_.log(), QStringList{QStringLiteral("/cv/stall")});
}

// Relative links and links on the base origin go to the panel. A name of cvshow.asp in any case,
// even inside the query, routes to a score, and cvui.asp routes to a UI package. Score or package
// links on any other host or port are refused. Other http pages, including the base host over
// another scheme, go to the browser, and non-web schemes are refused.
TEST(LinkRoutes, LinksGoWhereTheirOriginAndNameSay) {
  OnlineSettings settings;
  settings.ServiceBaseUrl = QUrl(QStringLiteral("http://lib.example:8080/cv/"));
  const QUrl page(QStringLiteral("http://lib.example:8080/cv/cvlist.asp"));
  const struct {
    const char* link;
    LinkRoute route;
  } cases[] = {
      {"cvlist2.asp?p=2", LinkRoute::kPanel},
      {"/other/page.asp", LinkRoute::kPanel},
      {"CVshow.asp?id=3", LinkRoute::kScore},
      {"cvSHOW.ASP?id=3", LinkRoute::kScore},
      {"http://lib.example:8080/x/go?to=cvshow.asp", LinkRoute::kScore},
      {"CVUI.asp?id=9", LinkRoute::kUiPackage},
      {"http://other.example/CVshow.asp?id=3", LinkRoute::kRefused},
      {"http://lib.example/cv/CVUI.asp", LinkRoute::kRefused},  // another port
      {"http://other.example/news.html", LinkRoute::kBrowser},
      {"https://lib.example:8080/cv/cvlist.asp", LinkRoute::kBrowser},
      {"javascript:alert(1)", LinkRoute::kRefused},
      {"file:///etc/passwd", LinkRoute::kRefused},
      {"mailto:a@b.example", LinkRoute::kRefused},
  };
  for (const auto& c : cases) EXPECT_EQ(routeLink(QUrl(QString::fromLatin1(c.link)), page, settings), c.route) << c.link;
  // Without a base URL nothing counts as the service's origin, so even a bare score name is
  // refused.
  EXPECT_EQ(routeLink(QUrl("CVshow.asp"), page, OnlineSettings{}), LinkRoute::kRefused);

  // "NOTAX://" links take the base's scheme.
  settings.ServiceBaseUrl = QUrl(QStringLiteral("https://lib.example/cv/"));
  // notaxAddress takes the scheme from the base, here https, and the rest of the address from the
  // text.
  EXPECT_EQ(notaxAddress(QStringLiteral("lib.example/cv/CVshow.asp?id=3"), settings),
            QUrl(QStringLiteral("https://lib.example/cv/CVshow.asp?id=3")));
  // Text before an '@' is read as user info, so the host becomes the other one and the route is
  // refused.
  EXPECT_EQ(routeLink(notaxAddress(QStringLiteral("evil@other.example/cv/CVshow.asp"), settings), QUrl(), settings),
            LinkRoute::kRefused);
  // Without a base there is no scheme to take, so the address is empty.
  EXPECT_TRUE(notaxAddress(QStringLiteral("lib.example/cv/CVshow.asp"), OnlineSettings{}).isEmpty());
}

// "SKIN", "DESKTOP" and "MSG" match only in upper case and are stripped from the returned text;
// empty or lower-case replies yield nothing.
TEST(ServiceReplies, PrefixesAreExact) {
  EXPECT_EQ(parseUiPackageReply("SKINabc")->text, QByteArray("abc"));
  EXPECT_EQ(parseUiPackageReply("SKINabc")->kind, skin::UiPackageKind::kSkin);
  EXPECT_EQ(parseUiPackageReply("DESKTOPxyz")->kind, skin::UiPackageKind::kDesktop);
  EXPECT_EQ(parseUiPackageReply("DESKTOPxyz")->text, QByteArray("xyz"));
  EXPECT_FALSE(parseUiPackageReply("skinabc"));
  EXPECT_FALSE(parseUiPackageReply(""));
  EXPECT_EQ(*updateMessage(QStringLiteral("MSGVersion 3.2 is out")), QStringLiteral("Version 3.2 is out"));
  EXPECT_FALSE(updateMessage(QStringLiteral("msg no")));
  EXPECT_FALSE(updateMessage(QString()));
}

using test_support::pictureBytes;

// Goes through the skin's own Base64 encoder so the lines are in the form the installer reads
// back.
QByteArray base64(const QByteArray& bytes) { return skin::StringToBytes(skin::Base64Encode(bytes)); }

// One CRLF-terminated Base64 picture per line; 19 lines form the valid skin package used below.
QByteArray skinPackage(int lines, QRgb color) {
  QByteArray text;
  for (int i = 0; i < lines; ++i) text += base64(pictureBytes(color)) + "\r\n";
  return text;
}

// Every file of the program folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString& root) {
  // Keyed by full path; files that cannot be opened are left out. Comparing two snapshots proves a
  // refused download changed no byte in the folder.
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) files.insert(path, f.readAll());
  }
  return files;
}

// Existing skin pictures and a 19-line Default.skn in colour (1,2,3) are seeded so any partial
// install would show as a changed file.
TEST_F(OnlineTest, DownLoadUIInstallsAWholePackageAndNothingElse) {
  const QString skinFolder = platform::programPath(QLatin1String(skin::kSkinFolderName));
  for (const char* name : skin::kSkinImageNames) writeFile(skinFolder + QLatin1String(name), pictureBytes(qRgb(1, 2, 3)));
  writeFile(platform::programPath(QStringLiteral("Default.skn")), skinPackage(19, qRgb(1, 2, 3)));

  QByteArray reply;
  // A null reply makes the handler send nothing, which becomes a stall.
  server_.on("/cv/CVUI.asp", [&] { return reply.isNull() ? QByteArray() : LocalHttpServer::ok(reply); });
  int busyShown = 0;
  int busyHidden = 0;
  // The first two hooks count busy shows and hides; the third is the real installer, so a valid
  // package really lands in the folder.
  const UiDownloadHooks hooks{[&] { ++busyShown; }, [&] { ++busyHidden; }, &skin::InstallUiPackage};
  const QUrl link = server_.url("/cv/CVUI.asp?id=4");

  QByteArray eighteen = skinPackage(19, qRgb(9, 9, 9));
  eighteen.chop(eighteen.size() - eighteen.lastIndexOf("\r\n", eighteen.size() - 3) - 2);
  QByteArray badLine = skinPackage(19, qRgb(9, 9, 9));
  badLine.replace(0, 4, "!!!!");
  const QByteArray notAPicture =
      skinPackage(18, qRgb(9, 9, 9)) + base64("just some text, no picture at all") + "\r\n";
  const struct {
    const char* what;
    QByteArray reply;
  } refused[] = {
      {"lower-case prefix", "skin" + skinPackage(19, qRgb(9, 9, 9))},
      {"18 lines", "SKIN" + eighteen},
      {"a line that is no Base64", "SKIN" + badLine},
      {"a line that is no picture", "SKIN" + notAPicture},
      {"a desktop that is no picture", "DESKTOP" + base64("nothing")},
      {"no prefix", "<html>busy</html>"},
      {"a stall", QByteArray()},
  };
  for (const auto& c : refused) {
    const QMap<QString, QByteArray> before = folderFiles(home_.path());
    reply = c.reply;
    // Only the null reply stalls, so it alone gets the stall time-out.
    timeOutFor(c.reply.isNull());
    EXPECT_FALSE(DownLoadUI(services_, link, QStringLiteral("WL3.1.7.6"), hooks)) << c.what;
    EXPECT_EQ(folderFiles(home_.path()), before) << c.what;
  }
  // The busy hooks run once for each refused attempt, the stall included, and every show is
  // matched by a hide.
  EXPECT_EQ(busyShown, int(std::size(refused)));
  EXPECT_EQ(busyHidden, busyShown);
  // The version is appended to the package link's query as "Ver".
  EXPECT_EQ(server_.log().last(), QStringLiteral("/cv/CVUI.asp?id=4&Ver=WL3.1.7.6"));

  // Valid replies replace the package and its pictures.
  timeOutFor(false);
  reply = "SKIN" + skinPackage(19, qRgb(200, 0, 0));
  ASSERT_TRUE(DownLoadUI(services_, link, QStringLiteral("WL3.1.7.6"), hooks));
  // Default.skn holds the reply without its "SKIN" prefix.
  EXPECT_EQ(folderFiles(home_.path()).value(platform::programPath(QStringLiteral("Default.skn"))), reply.mid(4));
  // The first skin picture now carries the downloaded colour, so the pictures are written out as
  // well as the package text.
  EXPECT_EQ(QImage(skinFolder + QLatin1String(skin::kSkinImageNames[0])).pixel(0, 0), qRgb(200, 0, 0));
  reply = "DESKTOP" + base64(pictureBytes(qRgb(0, 90, 0)));
  ASSERT_TRUE(DownLoadUI(services_, link, QStringLiteral("WL3.1.7.6"), hooks));
  EXPECT_TRUE(QFileInfo::exists(platform::programPath(QStringLiteral("DeskTop.dsk"))));
  EXPECT_EQ(QImage(platform::programPath(QLatin1String(skin::kDesktopPicture))).pixel(0, 0), qRgb(0, 90, 0));

  // A package link of another origin is never asked for.
  server_.clearLog();
  // A package link on another origin fails before any request is made.
  EXPECT_FALSE(DownLoadUI(services_, foreign_.url("/cv/CVUI.asp?id=4"), QStringLiteral("WL3.1.7.6"), hooks));
  EXPECT_TRUE(foreign_.log().isEmpty());
}

// Script text and HTML comments hide the inputs inside them. Inputs after the closing FORM form a
// second entry with found false. Attribute quoting and case vary throughout the page.
TEST(UploadForm, TheScannerFindsTheFieldsOfAnUntidyPage) {
  const QString page = QStringLiteral(
      "<HTML><script>var s = '<input name=evil value=1>';</script><!-- <input name=old> -->"
      "<p>Upload</p><Form Action='cvsave.asp' METHOD=post>"
      "<input type=hidden name=\"token\" value=\"a&amp;b\">"
      "<INPUT name=Username size=10><input NAME='LRName'>"
      "<input type=\"text\" name=GP_Title value=\"old title\"/>"
      "<input name=GP_copyright><textarea name=GP_data rows=5>old &lt;text&gt;</TEXTAREA>"
      "<input type=checkbox name=public checked><input type=checkbox name=draft>"
      "<input type=submit name=go value=Send></form><input name=after>");
  QList<HtmlForm> forms = scanForms(page);
  ASSERT_EQ(forms.size(), 2);
  ASSERT_EQ(uploadFormIndex(forms), 0);
  // The field after the form stands outside it.
  EXPECT_FALSE(forms[1].found);
  ASSERT_EQ(forms[1].fields.size(), 1);
  EXPECT_EQ(forms[1].fields[0].name, QStringLiteral("after"));
  HtmlForm form = forms[0];
  ASSERT_TRUE(form.found);
  EXPECT_TRUE(form.posts());
  EXPECT_EQ(form.action, QStringLiteral("cvsave.asp"));
  EXPECT_EQ(form.method, QStringLiteral("post"));
  QStringList names;
  for (const FormField& f : form.fields) names << f.name;
  EXPECT_EQ(names, (QStringList{"token", "Username", "LRName", "GP_Title", "GP_copyright", "GP_data", "public",
                                "draft", "go"}));
  // Entities in values and textarea text are decoded, so "a&amp;b" becomes "a&b".
  EXPECT_EQ(form.fields[0].value, QStringLiteral("a&b"));
  EXPECT_TRUE(form.fields[0].hidden());
  EXPECT_EQ(form.fields[5].value, QStringLiteral("old <text>"));

  const UploadValues values{QStringLiteral("%D5%C5"), QStringLiteral("Mo Li Hua"), QStringLiteral("(c) folk"),
                            QStringLiteral("JIEPAI(4/4)=DIAO(C)=")};
  fillUploadFields(form, values);
  const HtmlForm once = form;
  // Filling a second time gives the same encoding, so repeated fills replace values rather than
  // add to them.
  fillUploadFields(form, values);
  EXPECT_EQ(encodeForm(form, "GBK"), encodeForm(once, "GBK"));
  // Username gets the id escaped again ("%25D5%25C5") while LRName keeps its escapes as they are.
  // Spaces become '+'. The checked box is sent as "on", while the unchecked box and the submit
  // button are left out.
  EXPECT_EQ(encodeForm(form, "GBK"),
            QByteArray("token=a%26b&Username=%25D5%25C5&LRName=%D5%C5&GP_Title=Mo+Li+Hua&GP_copyright=%28c%29+folk"
                       "&GP_data=JIEPAI%284%2F4%29%3DDIAO%28C%29%3D&public=on"));
}

// The upload form is the one that holds an upload field, wherever it stands on the page; each
// form keeps its own action and method, GET when it names none.
TEST(UploadForm, TheFormThatHoldsTheUploadFieldsIsFoundAmongOthers) {
  // Each case gives the page, the index uploadFormIndex must return (-1 for none), and the upload
  // form's expected action and whether it posts.
  const struct {
    const char* page;
    qsizetype upload;
    const char* action;
    bool posts;
  } cases[] = {
      {"<form action=search.asp method=GET><input name=q></form>"
       "<form action='cvupload.asp?act=save' method=Post><input name=Username><textarea name=GP_data></textarea></form>",
       1, "cvupload.asp?act=save", true},
      {"<form action=search.asp method=post><input name=q><form action=inner.asp></form>"
       "<form action=cvsave.asp><input name=GP_Title></form>",
       1, "cvsave.asp", false},
      {"<p>Thank you</p><form action=search.asp><input name=q></form>", -1, "", false},
      {"<input name=GP_Title><input name=GP_data>", 0, "", true},  // no FORM: the page's fields
  };
  for (const auto& c : cases) {
    const QList<HtmlForm> forms = scanForms(QString::fromLatin1(c.page));
    ASSERT_EQ(uploadFormIndex(forms), c.upload) << c.page;
    // With no upload form there is no form to inspect.
    if (c.upload < 0) continue;
    const HtmlForm& form = forms[c.upload];
    EXPECT_EQ(form.action, QLatin1String(c.action)) << c.page;
    EXPECT_EQ(form.posts(), c.posts) << c.page;
  }
  // A FORM inside a form belongs to the outer one, with its fields.
  const QList<HtmlForm> nested = scanForms(QString::fromLatin1(cases[1].page));
  ASSERT_EQ(nested.size(), 2);
  EXPECT_EQ(nested[0].action, QStringLiteral("search.asp"));
  EXPECT_EQ(nested[0].fields.size(), 1);
}

}  // namespace
}  // namespace cantivo::shell::online
