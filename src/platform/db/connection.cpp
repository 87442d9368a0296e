#include "platform/db/connection.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/db/db_error.h"

namespace cantivo::db::detail {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, Connection*>& registry() {
  static std::map<std::string, Connection*> open;
  return open;
}

namespace {

namespace fs = std::filesystem;

bool exists(const std::string& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

void removeFile(const std::string& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

Connection::Connection(sqlite3* handle, std::string path, std::string registryKey, bool scratch)
    : handle_(handle), path_(std::move(path)), registryKey_(std::move(registryKey)), scratch_(scratch) {
  std::lock_guard lock(registryMutex());
  registry()[registryKey_] = this;
}

Connection::~Connection() { close(); }

void Connection::close() {
  if (handle_ != nullptr) {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    cache_.clear();
    // A statement still in use keeps the engine handle until it is finalized.
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  }
  // The entry goes with this connection, never with a later one of the same file.
  std::lock_guard lock(registryMutex());
  const auto it = registry().find(registryKey_);
  if (it != registry().end() && it->second == this) registry().erase(it);
}

void Connection::configure() {
  sqlite3_extended_result_codes(handle_, 1);
  // A file that another process is writing is waited for, not given up at once.
  sqlite3_busy_timeout(handle_, 10000);
  // Nothing a file holds in its schema runs: its triggers never fire, its views cannot be
  // read, its schema is not writable and its functions are only the harmless ones.
  int on = 0;
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_DEFENSIVE, 1, &on);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &on);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &on);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &on);
  // A quoted name that the file lacks is an error, never read as a text of that name.
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DML, 0, &on);
  sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DDL, 0, &on);
  Statement(*this, "PRAGMA trusted_schema=OFF").run();
  // Reading the journal mode also checks that the file is a database at all.
  Statement(*this, "PRAGMA journal_mode=DELETE").run();
  // A scratch file keeps the rollback journal, so its copies stay plain whole files.
  if (scratch_) Statement(*this, "PRAGMA synchronous=OFF").run();
}

std::int64_t Connection::totalChanges() const { return changes_before_ + sqlite3_total_changes64(handle()); }

bool Connection::lostName() const {
  return scratch_ && handle_ != nullptr && sqlite3_get_autocommit(handle_) != 0 && !exists(registryKey_);
}

int Connection::statementsInUse() const {
  int prepared = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(handle_, nullptr); s; s = sqlite3_next_stmt(handle_, s)) ++prepared;
  return prepared - static_cast<int>(cache_.size());
}

bool Connection::copyTo(const std::string& file) const {
  sqlite3* out = nullptr;
  bool copied = sqlite3_open_v2(file.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (copied) {
    sqlite3_exec(out, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(out, "main", handle_, "main");
    copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
  }
  return sqlite3_close_v2(out) == SQLITE_OK && copied;
}

bool Connection::restoreName() {
  if (!lostName()) return handle_ != nullptr && exists(registryKey_);
  if (statementsInUse() > 0) return false;
  // The open file is still readable: it is copied beside its name and renamed into it, so the
  // name never holds a partial copy.
  const fs::path target(registryKey_);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const std::string scratch = registryKey_ + "-restore";
  removeFile(scratch);
  removeFile(scratch + "-journal");
  if (ec || !copyTo(scratch)) {
    removeFile(scratch);
    return false;
  }
  // A journal beside the name would be rolled into the file when it opens.
  removeFile(registryKey_ + "-journal");
  fs::rename(scratch, target, ec);
  sqlite3* reopened = nullptr;
  if (ec || sqlite3_open_v2(registryKey_.c_str(), &reopened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK) {
    sqlite3_close_v2(reopened);
    removeFile(scratch);
    return false;
  }
  changes_before_ += sqlite3_total_changes64(handle_);
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
  sqlite3_close_v2(handle_);
  handle_ = reopened;
  configure();
  return true;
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
    : conn_(c), sql_(sql), stmt_(c.acquire(sql)) {
  if (sqlite3_stmt_readonly(stmt_) || !c.lostName()) return;
  // The reopened file prepares its own statement; without its name back the write fails as it would.
  c.release(sql_, stmt_);
  stmt_ = nullptr;
  c.restoreName();
  stmt_ = c.acquire(sql_);
}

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
