/*
 * Tests the about box (frmshow) and the contact box (frmkvr), each built from a LanguageService
 * and a version/address pair. The fixture points CANTIVO_HOME at a temporary directory, loads a
 * few translations, and passes each box a UrlOpener that only records URLs, so clicks can be
 * checked without opening anything. The about box reports a missing manual through a callback and
 * opens it once the file exists. The contact box opens its address only for the web addresses in
 * its case table.
 */
#include "widgets/busy/about_boxes.h"

#include "widgets/dialogs/frm_show_msg.h"
#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace cantivo::busy {
namespace {

class AboutBoxesTest : public ::testing::Test {
 protected:
  AboutBoxesTest() {
    // Set before any box is built so the manual's path resolves inside the temporary home; the
    // destructor unsets it so later tests do not see a removed directory.
    qputenv("CANTIVO_HOME", home.path().toUtf8());
    // "1.2.3" has a translation, yet the version label is expected to show "1.2.3", so the version
    // text is not translated.
    lang.LoadItems({"AboutCantivo=About this program", "Version=Release", "Contact=Reach us",
                    "SoftUpdate=Updates", "Manual=Handbook", "1.2.3=translated version"});
  }
  ~AboutBoxesTest() override { qunsetenv("CANTIVO_HOME"); }

  UrlOpener Recorder() {
    // Records each URL and reports success, as if it had been opened.
    return [this](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
  }

  QTemporaryDir home;
  lang::LanguageService lang;
  std::vector<QUrl> opened;
};

TEST_F(AboutBoxesTest, AboutBoxIsTranslatedAndOpensTheManual) {
  QStringList missing;
  frmshow box(lang, {"1.2.3", "https://scores.example.org/"}, [&](const QString& path) { missing << path; },
              nullptr, Recorder());
  EXPECT_EQ(box.windowTitle(), "About this program");
  EXPECT_EQ(box.labVersion->text(), "Release");
  EXPECT_EQ(box.labContact->text(), "Reach us");
  EXPECT_EQ(box.labUpdate->text(), "Updates");
  EXPECT_EQ(box.labManual->text(), "Handbook");
  EXPECT_EQ(box.labVersionText->text(), "1.2.3");
  // The expected history has its CRLF pairs turned into LF, the form the plain-text edit reports.
  EXPECT_EQ(box.txtHistory->toPlainText(), VersionHistoryText().replace("\r\n", "\n"));
  EXPECT_TRUE(box.txtHistory->isReadOnly());
  EXPECT_TRUE(box.txtContact1->isReadOnly());
  EXPECT_TRUE(box.txtContact2->isReadOnly());
  EXPECT_EQ(box.size(), QSize(485, 233));
  EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);

  box.show();
  const QString manual = QDir(home.path()).filePath("help.html");
  // No help.html exists yet, so the click opens nothing and reports the path to the missing-manual
  // callback instead.
  QTest::mouseClick(box.labManual, Qt::LeftButton);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(missing, QStringList{manual});

  QFile file(manual);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html></html>");
  file.close();
  // Once the file exists, the same click opens it as a local-file URL and the missing-manual
  // callback is not called again.
  QTest::mouseClick(box.labManual, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(opened[0].toLocalFile(), manual);
  EXPECT_EQ(missing.size(), 1);
}

TEST_F(AboutBoxesTest, ContactBoxOpensOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opens;
  };
  // Only the two web addresses open; a file address, a script address, an empty string and plain
  // text do not.
  const Case cases[] = {{"https://scores.example.org/", true},
                        {"http://127.0.0.1:8080/cv/", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"", false},
                        {"not a url at all", false}};
  for (const Case& c : cases) {
    opened.clear();
    frmkvr box(lang, {"1.0", c.address}, nullptr, Recorder());
    EXPECT_EQ(box.labContact->text(), "Reach us");
    EXPECT_TRUE(box.labContact->font().bold());
    EXPECT_EQ(box.labUpdate->text(), "Updates");
    EXPECT_EQ(box.labAddress->text(), c.address);
    EXPECT_TRUE(box.windowFlags() & Qt::Tool);
    box.show();
    // A click on the update label, not the address label, is what opens the address.
    QTest::mouseClick(box.labUpdate, Qt::LeftButton);
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens) {
      EXPECT_EQ(opened[0], QUrl(c.address));
    }
  }
}

}  // namespace
}  // namespace cantivo::busy
