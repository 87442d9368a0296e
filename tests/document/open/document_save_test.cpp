/*
 * Tests savedata, which writes a document from its working copy through a temporary file in the
 * target's folder. The tests check that the result matches the working copy byte for byte, that
 * permissions are kept and that no temporary is left. They also check that the optional hook sees
 * the complete temporary before the document is touched and can stop the save. Refusals and
 * failures must leave DocModified set and every file as it was. The last two tests go through
 * OpenDocuments, where a stale journal must not end up in the saved file and a working copy that
 * is open must still be saved with all its rows.
 */
#include "document/open/document_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "document/open/open_documents_fixture.h"
#include "document/undo/file_copy.h"
#include "platform/db/database.h"

namespace cantivo::document {
namespace {

using testing::readAll;

class DocumentSaveTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.path() + '/' + name; }
  void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QStringList folderFiles() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir;
};

TEST_F(DocumentSaveTest, ReplacesTheDocumentWithExactlyTheWorkingCopy) {
  // The length argument keeps the embedded NUL; built from the C string alone, the array would end
  // at it.
  write(path("work.tmp"), QByteArray("new\0content", 11));
  // The old document is much longer than the new content, so any tail left after the replace would
  // show in the comparison.
  write(path("song.cvd"), QByteArray(10000, 'o'));
  // Group read is set so the test can see that the saved file keeps the original's permissions.
  QFile::setPermissions(path("song.cvd"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup);
  OpenDocument doc;
  doc.WorkingCopyPath = path("work.tmp");
  doc.DocModified = true;
  ASSERT_TRUE(savedata(doc, path("song.cvd")));
  EXPECT_FALSE(doc.DocModified);
  EXPECT_EQ(readAll(path("song.cvd")), QByteArray("new\0content", 11));
  EXPECT_EQ(QFile::permissions(path("song.cvd")) & QFileDevice::ReadGroup, QFileDevice::ReadGroup);
  // Sorted by name, exactly these two files must remain.
  EXPECT_EQ(folderFiles(), (QStringList{"song.cvd", "work.tmp"}));  // no temporary left
}

TEST_F(DocumentSaveTest, AnInterruptedSaveLeavesTheOriginalIntact) {
  write(path("work.tmp"), QByteArray(200000, 'n'));
  write(path("song.cvd"), "the saved document");
  OpenDocument doc;
  doc.WorkingCopyPath = path("work.tmp");
  doc.DocModified = true;

  QString temporary;
  QString why;
  // The hook gets the temporary's path before the document is replaced; returning false stops the
  // save there.
  EXPECT_FALSE(savedata(doc, path("song.cvd"), &why, [&](const QString& t) {
    temporary = t;
    // The whole new content is on disk before anything touches the document.
    EXPECT_EQ(readAll(t).size(), 200000);
    return false;
  }));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_TRUE(doc.DocModified);
  EXPECT_EQ(readAll(path("song.cvd")), "the saved document");
  EXPECT_TRUE(QFile::exists(temporary));  // as a crash would leave it
  // The temporary lies in the document's own folder.
  EXPECT_EQ(QFileInfo(temporary).absolutePath(), dir.path());

  // The next save goes through and is not confused by the leftover.
  ASSERT_TRUE(savedata(doc, path("song.cvd")));
  EXPECT_EQ(readAll(path("song.cvd")), QByteArray(200000, 'n'));
}

TEST_F(DocumentSaveTest, RefusalsLeaveTheDocument) {
  write(path("song.cvd"), "kept");
  OpenDocument doc;
  doc.DocModified = true;
  QString why;

  // A working copy that does not exist is refused.
  doc.WorkingCopyPath = path("missing.tmp");
  EXPECT_FALSE(savedata(doc, path("song.cvd"), &why));

  // A working copy in the middle of a write is never saved half-done.
  write(path("work.tmp"), "half");
  // An empty journal beside the working copy is enough for savedata to refuse it.
  write(journalPathOf(path("work.tmp")), "");
  doc.WorkingCopyPath = path("work.tmp");
  EXPECT_FALSE(savedata(doc, path("song.cvd"), &why));
  // The journal is removed so the next two refusals test only their own cause.
  QFile::remove(journalPathOf(path("work.tmp")));

  // Saving over the working copy itself, or into a folder that does not exist.
  EXPECT_FALSE(savedata(doc, path("work.tmp"), &why));
  EXPECT_FALSE(savedata(doc, path("nowhere/song.cvd"), &why));

  EXPECT_TRUE(doc.DocModified);
  EXPECT_EQ(readAll(path("song.cvd")), "kept");
  EXPECT_EQ(readAll(path("work.tmp")), "half");
}

TEST_F(DocumentSaveTest, AStaleJournalBesideTheDocumentIsNotRolledIntoIt) {
  testing::Desk desk;
  ASSERT_TRUE(desk.docs.openDocument(desk.makeDocument("s.cvd", "saved", 1)));
  desk.edit("edited");
  // The journal is written after the edit, beside the document itself rather than the working
  // copy.
  write(journalPathOf(desk.path("s.cvd")), "stale journal");
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_FALSE(QFile::exists(journalPathOf(desk.path("s.cvd"))));
  // The loader lets go of its database before the saved file is opened on its own.
  desk.loader.release();
  db::Database saved = db::Database::open(desk.path("s.cvd").toStdString());
  db::Recordset rs(saved, memTable(), db::Query().where("datap", db::Op::kEq, "edited"));
  EXPECT_FALSE(rs.eof());
}

// The working copy is open as the current document while it is saved.
TEST_F(DocumentSaveTest, SavesAnOpenWorkingCopyWithEveryCommittedRow) {
  testing::Desk desk;
  // Two page records plus two edits make the four rows counted below.
  ASSERT_TRUE(desk.docs.openDocument(desk.makeDocument("s.cvd", "saved", 2)));
  desk.edit("one");
  desk.edit("two");
  // The working copy is still loaded when it is saved.
  ASSERT_NE(desk.loader.database(), nullptr);
  ASSERT_TRUE(desk.docs.savedata(desk.path("copy.cvd")));
  db::Database copy = db::Database::open(desk.path("copy.cvd").toStdString());
  db::Recordset rs(copy, memTable());
  EXPECT_EQ(rs.recordCount(), 4);
}

}  // namespace
}  // namespace cantivo::document
