// Save onto files that are not plain: links, read-only and hard-linked files, long names, a file
// another program changed, a full disk, and a working folder that went away.
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/open/open_documents.h"
#include "document/open/open_documents_fixture.h"
#include "document/schema/document_schema.h"

namespace cantivo::document {
namespace {

using testing::Desk;
using testing::readAll;
using Strings = std::vector<std::string>;

Strings savedRecords(const QString& file) {
  Strings texts;
  db::Database db = db::Database::open(file.toStdString());
  db::Recordset rs(db, memTable(), db::Query().orderBy("p"));
  for (; !rs.eof(); rs.moveNext()) texts.push_back(rs.value("datap").toText());
  return texts;
}

bool holds(const Strings& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

QStringList hiddenEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
}

// Each case edits the opened document once and saves it. The `error` field says whether the save
// must succeed or be refused.
TEST(SaveTargets, EachTargetIsWrittenOrRefusedWithItsMessage) {
  struct Case {
    const char* name;
    // Turns the opened document's file into the case; returns the file the user opened.
    std::function<QString(Desk&, const QString& real)> make;
    // The message key the case expects. Save must return false exactly when this is non-empty, and
    // then the one error line is this key, a space and the opened path.
    const char* error;  // empty: saved
  };
  const Case cases[] = {
      {"a symbolic link: the file it leads to is written and the link stays",
       [](Desk& d, const QString& real) {
         const QString link = d.path("link.cvd");
         // QFile::link makes a symbolic link at `link` that points to the real file. The case
         // returns the link, so the document is opened and saved through it.
         EXPECT_TRUE(QFile::link(real, link));
         return link;
       },
       ""},
      {"a read-only file is refused, not replaced",
       [](Desk&, const QString& real) {
         // Clears every write bit, leaving only read permission for owner, group and others.
         QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         return real;
       },
       "Err_FileReadOnly"},
      {"a file with a second name is refused rather than parted from it",
       [](Desk& d, const QString& real) {
         // POSIX link adds a second directory entry for the same file. A save that replaced the
         // file would leave second.cvd holding the old contents, so this save is expected to be
         // refused.
         EXPECT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(d.path("second.cvd")).constData()), 0);
         return real;
       },
       "Err_FileHardLinked"},
      {"a name of 244 bytes saves: its scratch name stays within the limit",
       [](Desk& d, const QString& real) {
         // 240 'n' bytes plus ".cvd" give a final name of 244 bytes.
         const QString longName = d.path(QString(240, u'n') + ".cvd");
         EXPECT_TRUE(QFile::rename(real, longName));
         return longName;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own Desk, so files and errors from one case do not reach the next.
    Desk desk;
    const QString real = desk.makeDocument("song.cvd", "S", 1);
    const QString opened = c.make(desk, real);
    ASSERT_TRUE(desk.docs.openDocument(opened));
    desk.edit("edit");
    const bool saved = desk.docs.Save();
    EXPECT_EQ(saved, std::string(c.error).empty());
    // Reads through the opened path, which is the link in the link case. The edit must be on disk
    // exactly when the save reported success.
    EXPECT_EQ(holds(savedRecords(opened), "edit"), saved);
    if (!saved) {
      ASSERT_EQ(desk.window.errors.size(), 1u);
      EXPECT_EQ(desk.window.errors[0], QString::fromLatin1(c.error) + ' ' + opened);
      // A refused save leaves the document marked modified, so the edit is still pending.
      EXPECT_TRUE(desk.docs.current().DocModified);
    }
    // link.cvd exists as a symbolic link only in the link case, so a save through the link must
    // not have replaced it with a plain file.
    EXPECT_EQ(QFileInfo(desk.path("link.cvd")).isSymLink(), opened.endsWith("link.cvd"));
    // No dot-named file may be left in the folder, whether the save succeeded or was refused.
    EXPECT_EQ(hiddenEntries(desk.dir.path()), QStringList());
  }
}

TEST(SaveTargets, AFileChangedOnDiskSinceItOpenedIsReplacedOnlyWhenTheUserSaysSo) {
  Desk desk;
  const QString file = desk.makeDocument("song.cvd", "S", 1);
  ASSERT_TRUE(desk.docs.openDocument(file));
  desk.edit("mine");
  // Another program writes the document meanwhile.
  const QString theirs = desk.makeDocument("theirs.cvd", "T", 2);
  // Removing and copying gives the path new contents and a new file, as another program's save
  // would.
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::copy(theirs, file));

  // With the answer set to no, Save asks, returns false and leaves the other program's bytes
  // untouched.
  desk.window.overwriteChanged = false;
  EXPECT_FALSE(desk.docs.Save());
  EXPECT_EQ(desk.window.changedAsked, std::vector<QString>{file});
  EXPECT_EQ(readAll(file), readAll(theirs));
  EXPECT_TRUE(desk.docs.current().DocModified);

  desk.window.overwriteChanged = true;
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_TRUE(holds(savedRecords(file), "mine"));
  // What this save wrote is no change from outside: the next save does not ask.
  desk.edit("again");
  ASSERT_TRUE(desk.docs.Save());
  // Two questions in all: the refused save and the save that overwrote. Saving "again" did not
  // ask.
  EXPECT_EQ(desk.window.changedAsked.size(), 2u);
}

TEST(SaveTargets, AFullDiskSaysSoAndKeepsTheFile) {
  Desk desk;
  const QString file = desk.makeDocument("song.cvd", "S", 1);
  ASSERT_TRUE(desk.docs.openDocument(file));
  const QByteArray before = readAll(file);
  // 100000 bytes of edit make the written file grow well past the 4096-byte limit set below.
  desk.edit(std::string(100000, 'x'));
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process. This call comes
  // before the limit is lowered.
  platform::reportFileSizeLimitAsError();
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit is untouched, so the old limit can be set back.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = desk.docs.Save();
  // Restored before any check that could end the test early, so no later test runs under the
  // 4096-byte limit.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_FALSE(saved);
  ASSERT_EQ(desk.window.errors.size(), 1u);
  EXPECT_EQ(desk.window.errors[0], "Err_DiskFull " + file);
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(hiddenEntries(desk.dir.path()), QStringList());
}

TEST(SaveTargets, AWorkingFolderRemovedWhileTheDocumentIsOpenStillSavesTheEdits) {
  Desk desk;
  const QString file = desk.makeDocument("song.cvd", "S", 1);
  ASSERT_TRUE(desk.docs.openDocument(file));
  desk.edit("before");
  // Deletes the document's working folder while the document is still open.
  ASSERT_TRUE(QDir(desk.folders.docFolder).removeRecursively());
  // On failure, the first error shown to the user is printed with the assertion.
  ASSERT_TRUE(desk.docs.Save()) << (desk.window.errors.empty() ? "" : desk.window.errors[0].toStdString());
  EXPECT_TRUE(holds(savedRecords(file), "before"));
  // The save has made the working folder again.
  EXPECT_TRUE(QDir(desk.folders.docFolder).exists());
  // Later edits commit again and reach the document too, under Save As as well.
  desk.edit("after");
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_TRUE(holds(savedRecords(file), "after"));
  desk.window.saveAsPath = desk.path("copy.cvd");
  ASSERT_TRUE(desk.docs.SaveAs());
  EXPECT_TRUE(holds(savedRecords(desk.path("copy.cvd")), "after"));
}

}  // namespace
}  // namespace cantivo::document
