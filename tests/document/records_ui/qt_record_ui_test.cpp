/*
 * Tests the Qt side of record dialogs: how OpenLinkQuestion builds its text, QtRecordUi's
 * confirmation box and URL opening, and QtTextMeasure's sizes. Modal boxes are answered by a
 * zero-delay timer that fires inside the box's own event loop. Opened addresses are caught by
 * registering UrlCatcher as the desktop handler for each scheme. The moc include at the end is
 * needed because UrlCatcher is a Q_OBJECT class defined in this file.
 */
#include "document/records_ui/qt_record_ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "document/records_ui/qt_text_measure.h"
#include "widgets/dialogs/dialog_mailbox.h"
#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

// Receives the addresses the desktop would have opened.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QStringList seen;
 public slots:
  // setUrlHandler calls the slot by the name "open", so renaming it breaks the catch.
  void open(const QUrl& url) { seen.append(url.toString()); }
};

// "[VAL]" is replaced in place. Without it, the address follows a blank line, and the space in it
// is shown unencoded.
TEST(OpenLinkQuestionTest, PutsTheAddressInThePlaceholderOrAfterTheText) {
  const QUrl url("http://example.org/a b");
  EXPECT_EQ(OpenLinkQuestion("Open [VAL] now?", url), "Open http://example.org/a b now?");
  EXPECT_EQ(OpenLinkQuestion("Open?", url), "Open?\n\nhttp://example.org/a b");
}

// Answers the next modal message box with the button of that role, or with Enter.
void answerNextBox(std::optional<QMessageBox::StandardButton> button, QString* shownText) {
  // A zero timeout runs the lambda once an event loop turns, which is the modal loop of the box
  // about to be shown.
  QTimer::singleShot(0, [button, shownText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Failing here only leaves the lambda, so the box stays open.
    ASSERT_NE(box, nullptr);
    *shownText = box->text();
    if (button) {
      box->button(*button)->click();
    } else {
      // Return presses the default button, which the test below expects to be No.
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
}

TEST(QtRecordUiTest, AsksBeforeOpeningAndDefaultsToNo) {
  lang::LanguageService lang;
  lang.LoadItems({"Msg_OpenLink=Open [VAL]?"});
  dialogs::DialogMailbox mailbox;
  QtRecordUi ui(nullptr, lang, mailbox);
  // The markup in the address checks that the box text is built from toDisplayString.
  const QUrl url("https://example.org/<b>x</b>");

  QString shown;
  answerNextBox(QMessageBox::Yes, &shown);
  EXPECT_TRUE(ui.confirmOpenUrl(url));
  EXPECT_EQ(shown, "Open " + url.toDisplayString() + "?");
  answerNextBox(std::nullopt, &shown);
  EXPECT_FALSE(ui.confirmOpenUrl(url));
}

TEST(QtRecordUiTest, OpensWebAddressesOnly) {
  UrlCatcher catcher;
  // file and ftp get handlers too, so opening them would show up in seen.
  for (const char* scheme : {"http", "https", "file", "ftp"}) {
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  }
  lang::LanguageService lang;
  dialogs::DialogMailbox mailbox;
  QtRecordUi ui(nullptr, lang, mailbox);
  ui.openUrl(QUrl("http://example.org/"));
  ui.openUrl(QUrl("file:///etc/passwd"));
  ui.openUrl(QUrl("ftp://example.org/"));
  ui.openUrl(QUrl("https://example.org/"));
  // Handlers are removed before the check, so a failure does not leave them registered.
  for (const char* scheme : {"http", "https", "file", "ftp"}) QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(catcher.seen, QStringList({"http://example.org/", "https://example.org/"}));
}

// Only relative sizes are checked, so the result does not hang on exact font metrics. Two lines
// are exactly twice one line, the width is the widest line's, and empty text is 0 wide.
TEST(QtTextMeasureTest, SizesGrowWithTextSizeAndLines) {
  const QtTextMeasure measure;
  const EditorFont small{"Liberation Serif", 10, 0, false, false};
  const EditorFont large{"Liberation Serif", 20, 0, false, false};
  const double line = measure.heightTwips("1", small);
  EXPECT_GT(line, 0);
  EXPECT_GT(measure.heightTwips("1", large), 1.8 * line);
  EXPECT_DOUBLE_EQ(measure.heightTwips("a\r\nb", small), 2 * line);
  EXPECT_GT(measure.widthTwips("mmmm", small), measure.widthTwips("mm", small));
  // The widest line counts.
  EXPECT_DOUBLE_EQ(measure.widthTwips("mm\r\nmmmm\r\nm", small), measure.widthTwips("mmmm", small));
  EXPECT_EQ(measure.widthTwips("", small), 0);
}

}  // namespace
}  // namespace cantivo::document

#include "qt_record_ui_test.moc"
