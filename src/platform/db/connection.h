#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cantivo::db::detail {

// The engine handle of one file and its cache of prepared statements.
class Connection {
 public:
  // scratch: a file nothing reads after the machine stops; its commits do not wait for the disk.
  Connection(sqlite3* handle, std::string path, std::string registryKey, bool scratch);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  void close();
  bool isOpen() const { return handle_ != nullptr; }
  sqlite3* handle() const;  // kObjectClosed once closed
  const std::string& path() const { return path_; }

  // The engine settings every handle gets when it opens: nothing the schema holds runs.
  void configure();

  // A scratch file whose name went while it is open (its folder removed, say) takes no more
  // writes. restoreName() writes it back under its name from the open file, making the folder
  // again, and reopens it in place: the recordsets and guards on it carry on. Only done between
  // writes (no transaction open, no statement in use). True when the file has its name.
  bool lostName() const;
  bool restoreName();

  // Rows written through this connection since it opened, across reopenings.
  std::int64_t totalChanges() const;
  // A prepared statement for sql, from the cache when one is free; give it back with
  // release() once reset. Two users of the same text at once get separate statements.
  sqlite3_stmt* acquire(const std::string& sql);
  void release(const std::string& sql, sqlite3_stmt* stmt);

  // Raises a DbError for an engine result that is not success.
  [[noreturn]] void fail(int rc, const std::string& what) const;

  // Highest key handed out by AddNew per table, so two recordsets never get the same key.
  std::map<std::string, std::int64_t> reservedKeys;

 private:
  // Statements taken from the cache and not yet given back.
  int statementsInUse() const;
  bool copyTo(const std::string& file) const;

  sqlite3* handle_;
  std::string path_;
  std::string registryKey_;
  bool scratch_;
  std::int64_t changes_before_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// A prepared statement borrowed from the cache for one use; reset when it goes. A write to a
// scratch file whose name went gives the file its name back first.
class Statement {
 public:
  Statement(Connection& c, const std::string& sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& bind(int index, const Value& v);  // 1-based
  bool step();                                 // true while a row is ready
  void run();                                  // steps to the end
  Value column(int index) const;               // 0-based, in the engine's own kind
  std::int64_t columnInt(int index) const;
  bool columnIsNull(int index) const;

 private:
  Connection& conn_;
  std::string sql_;
  sqlite3_stmt* stmt_;
};

// The open connections by registry key (absolute, links resolved); an entry is null while its
// file is being opened.
std::mutex& registryMutex();
std::map<std::string, Connection*>& registry();

// A field or table name as a quoted identifier; names come from fixed lists only.
std::string quoteName(const std::string& name);

}  // namespace cantivo::db::detail
