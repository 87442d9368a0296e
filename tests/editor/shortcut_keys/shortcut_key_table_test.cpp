/*
 * Checks that QKeyLoad and QKeySave move a ShortcutKeyTable to and from a file of little-endian
 * 16-bit entries, two bytes each, so that a full save is 802 bytes. Loading fills only the entries
 * the file has bytes for and leaves the rest as they were. A missing file is created empty, and
 * saving rewrites the first 802 bytes while any bytes past them stay. paletteItem turns a stored
 * entry into a palette item, and zero, negative and out-of-range keys read as no binding. The
 * permission cases check that a file or folder that cannot be written still loads, while saving
 * reports an error and changes nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "editor/shortcut_keys/shortcut_key_table.h"
#include "support/file_permissions.h"

namespace cantivo::editor {
namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as an empty array, the same as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT_TRUE needs a void function; on failure it returns from this helper only, so the calling
  // test goes on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

TEST(ShortcutKeyTable, MissingFileGivesNoBindingsAndAnEmptyFileThatSaveFills) {
  QTemporaryDir dir;
  const QString path = dir.filePath("keys.cfg");
  ShortcutKeyTable table;
  ASSERT_TRUE(QKeyLoad(table, path));
  EXPECT_EQ(table, ShortcutKeyTable{});
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(QFile(path).size(), 0);
  table.bind('K', 5);
  ASSERT_TRUE(QKeySave(table, path));
  // Save writes the whole table, 802 bytes, even though only one entry differs from the default.
  EXPECT_EQ(QFile(path).size(), 802);
}

TEST(ShortcutKeyTable, ShortFileSetsTheEntriesItHolds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("keys.cfg");
  // Entries 0 to 4: 1, 2, -1 (cleared), 0x0102, 5.
  writeAll(path, QByteArray("\x01\x00\x02\x00\xFF\xFF\x02\x01\x05\x00", 10));
  ShortcutKeyTable table;
  table.entries[7] = 9;  // kept: the file holds no bytes for it
  ASSERT_TRUE(QKeyLoad(table, path));
  EXPECT_EQ(table.entries[0], 1);
  EXPECT_EQ(table.entries[2], -1);
  EXPECT_EQ(table.entries[3], 0x0102);
  EXPECT_EQ(table.entries[4], 5);
  EXPECT_EQ(table.entries[5], 0);
  EXPECT_EQ(table.entries[7], 9);
  // Entry 1 holds 2 and paletteItem gives 1: a positive entry comes back one less.
  EXPECT_EQ(table.paletteItem(1), 1);
  // Zero and below mean no binding.
  EXPECT_EQ(table.paletteItem(2), -1);
  EXPECT_EQ(table.paletteItem(5), -1);
  // 802 bytes hold entries 0 to 400, so key 401 is past the last entry.
  EXPECT_EQ(table.paletteItem(401), -1);
  EXPECT_EQ(table.paletteItem(-3), -1);
}

TEST(ShortcutKeyTable, SaveAndLoadRoundTripAndKeepTheFileTail) {
  QTemporaryDir dir;
  const QString path = dir.filePath("keys.cfg");
  QByteArray longer(900, '\x07');
  writeAll(path, longer);
  ShortcutKeyTable table;
  // i * 81 - 16000 runs from -16000 at entry 0 to 16400 at entry 400, so each value fits 16 bits
  // and both bytes vary.
  for (int i = 0; i < ShortcutKeyTable::kEntries; ++i) table.entries[std::size_t(i)] = std::int16_t(i * 81 - 16000);
  // The file is longer than the table, and saving overwrites in place instead of cutting the file
  // to 802 bytes.
  ASSERT_TRUE(QKeySave(table, path));
  const QByteArray bytes = readAll(path);
  ASSERT_EQ(bytes.size(), 900);
  EXPECT_EQ(bytes.mid(802), QByteArray(98, '\x07'));
  // Little-endian: entry 0 is -16000 = 0xC180.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xC1);
  ShortcutKeyTable back;
  ASSERT_TRUE(QKeyLoad(back, path));
  EXPECT_EQ(back, table);
}

// A file the user may read but not write, or a read-only folder: the table loads; saving fails
// with the reason and the file keeps its bytes.
TEST(ShortcutKeyTable, ReadOnlyFileOrFolderStillLoads) {
  for (const bool folderReadOnly : {false, true}) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.cfg");
    const QByteArray bytes("\x03\x00\x04\x00", 4);
    writeAll(path, bytes);
    // Owner and group may read the file; nobody may write it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    if (folderReadOnly) {
      // With read and search only, the folder lets the file be opened, but no entry can be
      // created, renamed or removed in it.
      ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    {
      const test::FilePermissionsHonoured honoured;
      ShortcutKeyTable table;
      QString error;
      EXPECT_TRUE(QKeyLoad(table, path, &error)) << folderReadOnly << " " << error.toStdString();
      EXPECT_EQ(table.entries[0], 3) << folderReadOnly;
      EXPECT_EQ(table.entries[1], 4) << folderReadOnly;
      table.bind('K', 2);
      EXPECT_FALSE(QKeySave(table, path, &error)) << folderReadOnly;
      EXPECT_FALSE(error.isEmpty()) << folderReadOnly;
    }
    // Checked after the inner scope ends, so the failed save is seen to have left the bytes as
    // written.
    EXPECT_EQ(readAll(path), bytes) << folderReadOnly;
    // Write permission goes back on the folder so QTemporaryDir can delete it and its file at the
    // end of each pass.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
}

TEST(ShortcutKeyTable, UnreadableFolderIsReported) {
  ShortcutKeyTable table;
  QString error;
  // The folder does not exist, so loading cannot create the empty file it makes for a missing one,
  // and it fails with a reason.
  EXPECT_FALSE(QKeyLoad(table, "/nonexistent-folder/keys.cfg", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QKeySave(table, "/nonexistent-folder/keys.cfg", &error));
}

}  // namespace
}  // namespace cantivo::editor
