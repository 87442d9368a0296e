// A message the window raises while it serves a command line handed over by a later start stays
// up until the user answers it, whatever the connection it came on does meanwhile: the sender
// gets its confirmation and goes, and the connection closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "platform/instance/single_instance.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/window_fixture.h"
#include "support/hang_guard.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::shell {
namespace {

// How long a message has to stay up, at the least, once the sender has ended, before the test
// answers it: well past the 50 ms in which it was seen to vanish.
constexpr int kUnansweredMs = 500;

// The first message box seen over the window, and what became of it.
struct WatchedMessage {
  bool seen = false;
  bool vanished = false;  // closed or hidden before the test answered it
  bool answered = false;
  QString title;
  QString text;
};

// A window with real message boxes, serving hand-overs from a real server as the program does.
class HandOverMessagesTest : public testing::ProgramFolderWindowTest {
 protected:
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    showWindow();
    ASSERT_TRUE(window_->openUntitled());
    window_->startupDone();
    socket_ = dir_.filePath("cantivo.socket");
    // A loaded machine may take long to read the frame; only a hang drops it.
    server_.setReadTimeout(kHangGuardMs);
    ASSERT_TRUE(server_.listen(socket_));
    QObject::connect(&server_, &platform::HandOverServer::received, window_.get(), &frmmain::handOverArrived);
  }

  // Hands path over from another thread and waits until the message it raised was answered
  // (once it stayed up unanswered, past the sender's end) or vanished.
  WatchedMessage handOverAndAnswer(const QString& path) {
    WatchedMessage watch;
    QPointer<QWidget> box;
    QElapsedTimer up;
    std::atomic<bool> senderDone{false};
    bool sent = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (watch.answered || watch.vanished) return;
      QWidget* modal = QApplication::activeModalWidget();
      if (!watch.seen) {
        if (!modal) return;
        watch.seen = true;
        box = modal;
        up.start();
        return;
      }
      if (!box || modal != box || !box->isVisible()) {
        watch.vanished = true;
        return;
      }
      if (!senderDone || up.elapsed() < kUnansweredMs) return;
      watch.answered = true;
      if (auto* notice = qobject_cast<dialogs::frmshowmsg*>(box.data())) {
        watch.title = notice->windowTitle();
        watch.text = notice->Text1->toPlainText();
        notice->cmdOK->click();
      } else if (auto* message = qobject_cast<QMessageBox*>(box.data())) {
        watch.title = message->windowTitle();
        watch.text = message->text();
        message->button(QMessageBox::Ok)->click();
      } else {
        ADD_FAILURE() << "another dialog: " << qPrintable(box->windowTitle());
        qobject_cast<QDialog*>(box.data())->reject();
      }
    });
    poll.start();
    std::thread sender([&] {
      sent = platform::sendHandOver(socket_, path, kHangGuardMs);
      senderDone = true;
    });
    const bool ended = QTest::qWaitFor([&] { return watch.answered || watch.vanished; }, kHangGuardMs);
    sender.join();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(sent);
    return watch;
  }

  platform::HandOverServer server_;
  QString socket_;
};

TEST_F(HandOverMessagesTest, AMissingFileHandedOverIsReportedInANoteThatStaysUntilAnswered) {
  const QString gone = dir_.filePath("gone.cvd");
  const WatchedMessage note = handOverAndAnswer(gone);
  ASSERT_TRUE(note.seen);
  EXPECT_FALSE(note.vanished);
  ASSERT_TRUE(note.answered);
  EXPECT_EQ(note.title, lang_.GetLangText(QStringLiteral("Msg_Tips")));
  EXPECT_TRUE(note.text.contains(gone)) << qPrintable(note.text);
  EXPECT_EQ(window_->documents().count(), 1);
}

TEST_F(HandOverMessagesTest, ADocumentInAMissingFontHandedOverKeepsItsFontNoticeUntilAnswered) {
  const QString path = dir_.filePath("foreign.cvd");
  testing::copyDocumentTemplate(path);
  std::int64_t text = 0;
  {
    auto db = db::Database::open(path.toStdString());
    db::Recordset mem(db, document::memTable());
    text = testing::addRecord(mem, {.layer = 0, .y = 600, .w = 6000, .h = 1400, .text = "Words",
                                    .font = "NoSuchFontXYZ"});
  }
  const WatchedMessage notice = handOverAndAnswer(path);
  ASSERT_TRUE(notice.seen);
  EXPECT_FALSE(notice.vanished);
  ASSERT_TRUE(notice.answered);
  EXPECT_EQ(notice.title, lang_.GetLangText(QStringLiteral("Msg_FontChecking")));
  EXPECT_TRUE(notice.text.contains(QStringLiteral("NoSuchFontXYZ"))) << qPrintable(notice.text);
  // Once answered, the document is open in its own tab with the font replaced.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->documents().count() == 2; }, kHangGuardMs));
  EXPECT_EQ(window_->documents().DocumentPath(), path);
  EXPECT_NE(testing::recordField(*window_->editing().workingCopy(), text, "fn"), "NoSuchFontXYZ");
}

}  // namespace
}  // namespace cantivo::shell
