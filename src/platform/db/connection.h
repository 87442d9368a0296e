#pragma once

#include <cstdint>
#include <map>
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
  Connection(sqlite3* handle, std::string path, std::string registryKey);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  void close();
  bool isOpen() const { return handle_ != nullptr; }
  sqlite3* handle() const;  // kObjectClosed once closed
  const std::string& path() const { return path_; }

  // A prepared statement for sql, from the cache when one is free; give it back with
  // release() once reset. Two users of the same text at once get separate statements.
  sqlite3_stmt* acquire(const std::string& sql);
  void release(const std::string& sql, sqlite3_stmt* stmt);

  // Raises a DbError for an engine result that is not success.
  [[noreturn]] void fail(int rc, const std::string& what) const;

  // Highest key handed out by AddNew per table, so two recordsets never get the same key.
  std::map<std::string, std::int64_t> reservedKeys;

 private:
  sqlite3* handle_;
  std::string path_;
  std::string registryKey_;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// A prepared statement borrowed from the cache for one use; reset when it goes.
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

// A field or table name as a quoted identifier; names come from fixed lists only.
std::string quoteName(const std::string& name);

}  // namespace cantivo::db::detail
