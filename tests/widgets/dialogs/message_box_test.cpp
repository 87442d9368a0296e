/*
 * Tests for the message dialog frmshowmsg and the SafeTextBrowser view. Each test builds a dialog
 * from the fixture's language items and mailbox, sets a message or a mailbox state, and reads the
 * widgets back. Messages must keep their line breaks but show any markup as literal text. Captions
 * taken from the language service must not load pictures. The option check box follows the mailbox
 * number and writes it back when OK is clicked.
 */
#include "widgets/dialogs/frm_show_msg.h"

#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "widgets/dialogs/qstring_printer.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest/QTest>

namespace cantivo::dialogs {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The keys below feed the dialog: OK gives the button caption, SysMsgBox gives the title, and
    // Msg_Tips and ExpOptions give the two check box captions.
    lang_.LoadItems({"OK=Fine", "ExpOptions=Export options", "SysMsgBox=Message",
                     "Msg_Tips=Keep a copy"});
  }
  lang::LanguageService lang_;
  DialogMailbox mailbox_;
};

TEST_F(MessageBoxTest, ThreeLinesShowAsThreeLines) {
  frmshowmsg box(mailbox_, lang_);
  box.setMessage("first\r\nsecond\r\nthird");
  // The split accepts both a newline and U+2028, because the browser may report a line break as
  // either. CRLF must count as one break, not two.
  EXPECT_EQ(box.WebBrowser1->toPlainText().trimmed().split(QRegularExpression("[\\n\\x{2028}]")),
            QStringList({"first", "second", "third"}));
  box.setMessage("one\ntwo");
  EXPECT_EQ(box.WebBrowser1->toPlainText().trimmed().split(QRegularExpression("[\\n\\x{2028}]")).size(), 2);
}

TEST_F(MessageBoxTest, MarkupInTheMessageIsShownAsText) {
  frmshowmsg box(mailbox_, lang_);
  const QString hostile =
      "<script>alert(1)</script><img src=\"http://127.0.0.1:9/x.png\">"
      "<a href=\"http://example.invalid/\">link</a> & <b>bold</b>";
  box.setMessage(hostile);
  // The whole string, tags included, must come back as plain text.
  EXPECT_EQ(box.WebBrowser1->toPlainText().trimmed(), hostile);
  const QString html = box.WebBrowser1->document()->toHtml();
  EXPECT_FALSE(html.contains("<img"));
  EXPECT_FALSE(html.contains("<a href"));
  // MessageToHtml escapes each of the characters <, >, & and the double quote, and turns CRLF into
  // a single <br>.
  EXPECT_EQ(MessageToHtml("a<b>&\"c\"\r\nd"), "a&lt;b&gt;&amp;&quot;c&quot;<br>d");
}

// A picture file taller than any line of text.
QString tallPicture(const QTemporaryDir& dir) {
  const QString path = dir.filePath("tall.png");
  QImage picture(8, 400, QImage::Format_RGB32);
  picture.fill(Qt::red);
  return picture.save(path) ? path : QString();
}

// A page of the safe view naming local files reads none of them: a picture of the page takes no
// room.
TEST_F(MessageBoxTest, TheSafeViewReadsNoLocalFile) {
  QTemporaryDir dir;
  const QString tall = tallPicture(dir);
  ASSERT_FALSE(tall.isEmpty());
  SafeTextBrowser view;
  view.resize(300, 200);
  view.setHtml("<p><img src='" + tall + "'><img src='file://" + tall + "'>x</p>");
  view.show();
  QApplication::processEvents();
  // Each picture is 400 pixels tall, so loading either one would push the document far past 100.
  // One line holding "x" stays under that.
  EXPECT_LT(view.document()->size().height(), 100);
}

// A caption of the language file naming a picture shows as text.
TEST_F(MessageBoxTest, CaptionsFromTheLanguageFileAreShownAsText) {
  QTemporaryDir dir;
  const QString tall = tallPicture(dir);
  ASSERT_FALSE(tall.isEmpty());
  const QString caption = "<img src='" + tall + "'><b>Message</b>";
  lang_.LoadItems({"SysMsgBox=" + caption});
  frmshowmsg box(mailbox_, lang_);
  EXPECT_EQ(box.labTitle->text(), caption);
  // The label's text keeps the markup, but its height shows that the picture was never loaded.
  EXPECT_LT(box.labTitle->sizeHint().height(), 100);
}

TEST_F(MessageBoxTest, OptionCheckBoxFollowsTheMailboxNumber) {
  mailbox_ = {"Msg_Tips", 1, ""};
  {
    frmshowmsg box(mailbox_, lang_);
    EXPECT_TRUE(box.chkbak->isChecked());
    EXPECT_TRUE(box.chkbak->isEnabled());
    EXPECT_EQ(box.chkbak->text(), "Keep a copy");
    EXPECT_EQ(box.labTitle->text(), "Message");
    box.show();
    box.chkbak->setChecked(false);
    QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    // Unchecking the box and clicking OK writes 0 back into the shared mailbox.
    EXPECT_EQ(mailbox_.number, 0);
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
  mailbox_ = {"Msg_Tips", 0, ""};
  {
    frmshowmsg box(mailbox_, lang_);
    EXPECT_FALSE(box.chkbak->isChecked());
    // With number 0 the box is unchecked and disabled, and it takes its caption from ExpOptions
    // rather than from the mailbox key.
    EXPECT_FALSE(box.chkbak->isEnabled());
    EXPECT_EQ(box.chkbak->text(), "Export options");
    EXPECT_EQ(box.cmdOK->text(), "Fine");
  }
  mailbox_ = {"Msg_Tips", 1, ""};
  {
    frmshowmsg box(mailbox_, lang_);
    box.show();
    QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    // Left checked, OK keeps number 1 and leaves the key in text as it was.
    EXPECT_EQ(mailbox_.number, 1);
    EXPECT_EQ(mailbox_.text, "Msg_Tips");
  }
}

}  // namespace
}  // namespace cantivo::dialogs
