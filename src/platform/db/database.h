#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/table_def.h"

namespace cantivo::db {

namespace detail {
class Connection;
}
class Recordset;

// A trigger or view of a file's schema.
struct SchemaObject {
  std::string type;  // "trigger" or "view"
  std::string name;
  std::string sql;   // its statement as the file stores it
  bool operator==(const SchemaObject&) const = default;
};


// One open document file. There is one connection per file in the process: opening a file
// that is already open raises kFileInUse. close() releases the file so that a whole-file
// copy may replace it; every recordset on a closed database raises kObjectClosed.
// The journal is a side file that is deleted after each write, so a closed file is complete.
class Database {
 public:
  // How a commit reaches the disk. kDurable waits until the disk holds it. kScratch is for
  // files that nothing reads after the machine stops (working copies, print and batch copies):
  // a commit hands its writes to the system without waiting, and the journal is still written
  // before the file changes, so a process that dies mid-write leaves a file that opens whole.
  enum class Durability { kDurable, kScratch };

  // Opens an existing file (kFileNotFound when it is missing, kUnrecognizedFormat when it is
  // no database). Every file is opened this way: nothing its schema holds runs (triggers never
  // fire, views cannot be read, only harmless functions).
  static Database open(const std::string& path, Durability durability = Durability::kDurable);
  // Copies a file that is only to be read to `copy` and opens the copy (a scratch file),
  // without its triggers and views; the file itself is never opened or written (kCannotOpen
  // when the copy fails).
  static Database openCopy(const std::string& source, const std::string& copy);
  // Makes a new, empty file (kDatabaseExists when the path already exists).
  static Database create(const std::string& path, Durability durability = Durability::kDurable);

  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  void close();
  bool isOpen() const;
  const std::string& path() const;
  // Rows written through the file's connection since it opened (0 once closed): an equal count
  // means nothing was written in between.
  std::int64_t writeCount() const;

  // Creates the table with its fields, key and defaults.
  void createTable(const TableDef& table);

  // What the file holds, for checks and upgrades: user tables and a table's field names,
  // both in the file's own order.
  std::vector<std::string> tableNames() const;
  std::vector<std::string> fieldNames(const std::string& table) const;

  // The triggers and views the file holds, and dropping one of them.
  std::vector<SchemaObject> triggersAndViews() const;
  void drop(const SchemaObject& object);

  // True while some Database of this process holds the file open.
  static bool isFileOpen(const std::string& path);
  // A scratch file of this process whose name went while it is open (its folder removed):
  // written back under its name from the open file, its folder made again, and reopened in
  // place, so its recordsets carry on. Every write and every transaction on such a file does
  // this first; a copy of it by name calls it. Only between writes, on the thread that uses
  // the file. True when the file has its name.
  static bool restoreName(const std::string& path);

  detail::Connection& connection() const;  // for the recordset and the transaction guard

 private:
  explicit Database(std::shared_ptr<detail::Connection> c);
  friend class Recordset;
  friend class Transaction;
  std::shared_ptr<detail::Connection> conn_;
};

// Groups writes (a loop over many rows) into one commit. Nested guards are savepoints.
// The destructor rolls back unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Database& db);
  explicit Transaction(const Recordset& cursor);  // on the cursor's file
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void commit();

 private:
  std::shared_ptr<detail::Connection> conn_;
  bool done_ = false;
};

}  // namespace cantivo::db
