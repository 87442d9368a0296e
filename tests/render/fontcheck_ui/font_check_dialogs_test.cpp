/*
 * Tests the font-check dialogs in two ways. One builds the replace notice directly and reads its
 * fields. The other drives QtFontCheckHost and closes each modal window it opens from a zero-delay
 * timer, keeping the window's title and any message-box text. SetUpTestSuite makes one
 * QApplication for the whole suite. SetUp loads the two texts the host needs for its locked-edit
 * message.
 */
#include "render/fontcheck_ui/font_check_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/lang/language_service.h"

namespace cantivo::render {
namespace {

class FontCheckDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // These are static because QApplication keeps references to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "fontcheck_ui_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { lang.LoadItems({"Msg_Tips=Tips", "Err_UnableEdit=Locked."}); }

  // Closes the next modal window that opens and remembers its title.
  void closeNextModal() {
    // A zero-delay timer runs only when an event loop next handles events. Armed before the
    // blocking show call, it fires while the modal window is up.
    QTimer::singleShot(0, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seenTitle = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w)) seenText = box->text();
        w->close();
      }
    });
  }

  lang::LanguageService lang;
  dialogs::DialogMailbox mailbox;
  QString seenTitle, seenText;
};

TEST_F(FontCheckDialogsTest, ReplaceNoticeHasNoOption) {
  mailbox.number = 1;  // what an earlier dialog left
  auto box = makeFontReplaceDialog(mailbox, lang, "Checking fonts", "Missing: A,B,", nullptr);
  EXPECT_EQ(box->windowTitle(), "Checking fonts");
  // The checkbox stays unchecked and disabled even though the mailbox still holds 1.
  EXPECT_FALSE(box->chkbak->isChecked());
  EXPECT_FALSE(box->chkbak->isEnabled());
  EXPECT_TRUE(box->Text1->toPlainText().contains("Missing: A,B,"));
  EXPECT_TRUE(box->isModal());
}

TEST_F(FontCheckDialogsTest, HostShowsModalMessages) {
  QtFontCheckHost host(nullptr, lang, mailbox);
  closeNextModal();
  host.showFontReplace("Checking fonts", "Missing: A,");
  EXPECT_EQ(seenTitle, "Checking fonts");
  closeNextModal();
  // A fresh timer is armed for this call, since each single-shot timer closes only one window.
  host.showEditLocked();
  EXPECT_EQ(seenTitle, "Tips");
  EXPECT_EQ(seenText, "Locked.");
}

}  // namespace
}  // namespace cantivo::render
