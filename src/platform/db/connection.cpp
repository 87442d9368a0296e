#include "platform/db/connection.h"

#include <sqlite3.h>

#include <mutex>
#include <set>

#include "platform/db/db_error.h"

namespace cantivo::db::detail {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::set<std::string>& registry() {
  static std::set<std::string> open;
  return open;
}

Connection::Connection(sqlite3* handle, std::string path, std::string registryKey)
    : handle_(handle), path_(std::move(path)), registryKey_(std::move(registryKey)) {}

Connection::~Connection() { close(); }

void Connection::close() {
  if (handle_ == nullptr) return;
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
  // A statement still in use keeps the engine handle until it is finalized.
  sqlite3_close_v2(handle_);
  handle_ = nullptr;
  std::lock_guard lock(registryMutex());
  registry().erase(registryKey_);
}

sqlite3* Connection::handle() const {
  if (handle_ == nullptr) throw DbError(ErrorCode::kObjectClosed, "database is closed");
  return handle_;
}

void Connection::fail(int rc, const std::string& what) const {
  std::string message = what + ": ";
  message += handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DbError(ErrorCode::kUnrecognizedFormat, message);
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM ||
      primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    throw DbError(ErrorCode::kCannotOpen, message);
  }
  throw DbError(ErrorCode::kEngine, message);
}

sqlite3_stmt* Connection::acquire(const std::string& sql) {
  sqlite3* db = handle();
  auto it = cache_.find(sql);
  if (it != cache_.end()) {
    sqlite3_stmt* stmt = it->second;
    cache_.erase(it);
    return stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    fail(rc, "prepare");
  }
  return stmt;
}

void Connection::release(const std::string& sql, sqlite3_stmt* stmt) {
  if (handle_ != nullptr) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_.emplace(sql, stmt).second) return;
  }
  sqlite3_finalize(stmt);
}

Statement::Statement(Connection& c, const std::string& sql)
    : conn_(c), sql_(sql), stmt_(c.acquire(sql)) {}

Statement::~Statement() { conn_.release(sql_, stmt_); }

Statement& Statement::bind(int index, const Value& v) {
  int rc = SQLITE_OK;
  switch (v.kind()) {
    case Value::Kind::kNull: rc = sqlite3_bind_null(stmt_, index); break;
    case Value::Kind::kInteger:
      rc = sqlite3_bind_int64(stmt_, index, std::get<std::int64_t>(v.data()));
      break;
    case Value::Kind::kDouble: rc = sqlite3_bind_double(stmt_, index, std::get<double>(v.data())); break;
    case Value::Kind::kBool: rc = sqlite3_bind_int64(stmt_, index, std::get<bool>(v.data()) ? -1 : 0); break;
    case Value::Kind::kText: {
      const std::string& s = std::get<std::string>(v.data());
      rc = sqlite3_bind_text64(stmt_, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (rc != SQLITE_OK) conn_.fail(rc, "bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  conn_.fail(rc, "step");
}

void Statement::run() {
  while (step()) {
  }
}

Value Statement::column(int index) const {
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, index));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
      const int n = sqlite3_column_bytes(stmt_, index);
      return Value(std::string(text ? text : "", static_cast<size_t>(n)));
    }
  }
}

std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }

bool Statement::columnIsNull(int index) const {
  return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::string quoteName(const std::string& name) {
  if (name.empty() || name.find('"') != std::string::npos || name.find('\0') != std::string::npos) {
    throw DbError(ErrorCode::kUnknownField, "bad name");
  }
  return '"' + name + '"';
}

}  // namespace cantivo::db::detail
