/*
 * Exercises CopyFile, which must leave the destination holding exactly the source bytes or, on
 * failure, leave it as it was and give a reason. For document databases it refuses to copy while a
 * write is pending on the source or while the destination is open. It also deletes a leftover
 * journal beside the destination, so the copy is not rolled back when next opened.
 */
#include "document/undo/file_copy.h"

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include <gtest/gtest.h>

#include "document/schema/document_schema.h"
#include "document/undo/undo_test_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document {
namespace {

// A file that cannot be opened reads as empty, so a missing destination compares as an empty
// array.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class FileCopyTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.path() + '/' + name; }
  QTemporaryDir dir;
};

TEST_F(FileCopyTest, ReplacesALongerDestinationWithExactlyTheSourceBytes) {
  // The explicit length keeps the embedded zero byte, so any text-based copy would be caught.
  writeAll(path("src"), QByteArray("short\0bytes", 11));
  writeAll(path("dst"), QByteArray(5000, 'x'));
  ASSERT_TRUE(CopyFile(path("src"), path("dst")));
  EXPECT_EQ(readAll(path("dst")), QByteArray("short\0bytes", 11));
}

TEST_F(FileCopyTest, MissingSourceFailsAndLeavesTheDestination) {
  writeAll(path("dst"), "kept");
  QString why;
  EXPECT_FALSE(CopyFile(path("nothing"), path("dst"), &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(readAll(path("dst")), "kept");
}

TEST_F(FileCopyTest, CopyOntoItselfKeepsTheFile) {
  writeAll(path("same"), "content");
  // "./" gives a different path string for the same file, which must not be truncated before it is
  // read.
  EXPECT_TRUE(CopyFile(path("same"), dir.path() + "/./same"));
  EXPECT_EQ(readAll(path("same")), "content");
}

// The copy of a working copy is a document the store opens with every committed row, and
// never one caught in the middle of a write.
TEST_F(FileCopyTest, DatabaseIsCopiedOnlyWhenNoWriteIsInProgress) {
  testing::copyTemplate(path("work.tmp"));
  // Held in an optional so the database can be closed before its copy is opened.
  std::optional<db::Database> work(db::Database::open(path("work.tmp").toStdString()));
  auto addRow = [&](const char* text) {
    db::Recordset rs(*work, memTable(), db::Query().top(1));
    rs.addNew();
    rs.set("datap", text);
    rs.update();
  };
  addRow("committed");
  {
    db::Transaction pending(*work);
    addRow("pending");
    // While the transaction is pending the copy is refused, and no partial snapshot file is left.
    EXPECT_FALSE(CopyFile(path("work.tmp"), path("snap.udo")));
    EXPECT_FALSE(QFile::exists(path("snap.udo")));
    pending.commit();
  }
  ASSERT_TRUE(CopyFile(path("work.tmp"), path("snap.udo")));
  work.reset();
  db::Database snap = db::Database::open(path("snap.udo").toStdString());
  db::Recordset rs(snap, memTable());
  // Two rows: the first, and the one committed after the refused copy.
  EXPECT_EQ(rs.recordCount(), 2);
}

TEST_F(FileCopyTest, RefusesToReplaceAnOpenDatabase) {
  testing::copyTemplate(path("open.cvd"));
  writeAll(path("other"), "not a database");
  db::Database open = db::Database::open(path("open.cvd").toStdString());
  const QByteArray before = readAll(path("open.cvd"));
  EXPECT_FALSE(CopyFile(path("other"), path("open.cvd")));
  EXPECT_EQ(readAll(path("open.cvd")), before);
}

// A journal left beside the destination would be rolled back into the new file when it is
// next opened; the copy removes it.
TEST_F(FileCopyTest, RemovesAStaleJournalOfTheDestination) {
  testing::copyTemplate(path("snap.udo"));
  testing::copyTemplate(path("target.tmp"));
  // Junk bytes at the journal path, which a later open could roll back into the copied file.
  writeAll(journalPathOf(path("target.tmp")), QByteArray(512, '\x7f'));
  ASSERT_TRUE(CopyFile(path("snap.udo"), path("target.tmp")));
  EXPECT_FALSE(QFile::exists(journalPathOf(path("target.tmp"))));
  EXPECT_EQ(readAll(path("target.tmp")), readAll(path("snap.udo")));
}

}  // namespace
}  // namespace cantivo::document
