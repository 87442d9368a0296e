/*
 * Opens, creates and copies document files, keeping one connection per file in the process through
 * a registry keyed by the resolved path, and builds tables and indexes from fixed definitions.
 * connect() checks whether the file exists, claims the registry entry under the mutex, then opens
 * the engine handle and hands both to a shared Connection. Database, Recordset and Transaction
 * share that Connection. Closing or destroying a Database closes the Connection for all of them.
 * Transaction wraps writes in a named savepoint; the engine nests same-named savepoints, so nested
 * guards nest.
 */
#include "platform/db/database.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"

namespace cantivo::db {
namespace {

namespace fs = std::filesystem;

// Paths that name the same file (relative, with "..", or through links) give the same key. When
// resolving fails, the path as given is used unchanged.
std::string registryKey(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : p.string();
}

std::shared_ptr<detail::Connection> connect(const std::string& path, bool create,
                                            Database::Durability durability) {
  std::error_code ec;
  // Both checks come before any registry entry is claimed, so a missing file, or an existing one
  // passed to create, raises without touching the registry.
  const bool exists = fs::exists(path, ec);
  if (create && exists) throw DbError(ErrorCode::kDatabaseExists, "file exists: " + path);
  if (!create && !exists) throw DbError(ErrorCode::kFileNotFound, "file not found: " + path);

  const std::string key = registryKey(path);
  {
    std::lock_guard lock(detail::registryMutex());
    // emplace fails whenever the key is present, whether the file is open or still being opened (a
    // null entry), so either case gives kFileInUse.
    if (!detail::registry().emplace(key, nullptr).second) {
      throw DbError(ErrorCode::kFileInUse, "file already open: " + path);
    }
  }
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  // From here the connection owns both the handle and the registry entry.
  auto conn = std::make_shared<detail::Connection>(handle, path, key, durability == Database::Durability::kScratch);
  // rc is checked only after the Connection exists, so a failed open raises with the handle and
  // entry already in its hands.
  if (rc != SQLITE_OK) conn->fail(rc, "open " + path);
  conn->configure();
  return conn;
}

// Maps a field kind to its column declaration. Text kinds compare without case, floating kinds are
// REAL, and every other kind, booleans included, is INTEGER. AUTOINCREMENT makes the engine record
// the highest key in sqlite_sequence, which reserveKey() reads.
const char* sqlType(FieldType t) {
  switch (t) {
    case FieldType::kAutoNumber: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldType::kSingle:
    case FieldType::kDouble: return "REAL";
    case FieldType::kText:
    case FieldType::kMemo: return "TEXT COLLATE NOCASE";
    default: return "INTEGER";
  }
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> c) : conn_(std::move(c)) {}
Database::Database(Database&&) noexcept = default;
// Closes the connection this object held before taking the other's. The moved-from object is left
// null, so its destructor does nothing.
Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    if (conn_) conn_->close();
    conn_ = std::move(other.conn_);
  }
  return *this;
}

// close() acts on the shared connection, so recordsets and transactions still holding it see it
// closed, not only this object.
Database::~Database() {
  if (conn_) conn_->close();
}

Database Database::open(const std::string& path, Durability durability) {
  return Database(connect(path, false, durability));
}
Database Database::create(const std::string& path, Durability durability) {
  return Database(connect(path, true, durability));
}

Database Database::openCopy(const std::string& source, const std::string& copy) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) throw DbError(ErrorCode::kFileNotFound, "file not found: " + source);
  // A journal or write-ahead log beside the file comes along, so the copy reads as the file
  // does; the file itself is only read.
  for (const char* side : {"", "-wal", "-journal"}) {
    const std::string from = source + side;
    const std::string to = copy + side;
    // Whatever sits at the destination goes first, so a journal left from an earlier copy cannot
    // be paired with this one.
    fs::remove(to, ec);
    // The empty suffix is the file itself and is never skipped; side files are copied only when
    // present.
    if (*side && !fs::exists(from, ec)) continue;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec)
      throw DbError(ErrorCode::kCannotOpen, "cannot copy " + from + ": " + ec.message());
    // Permissions are replaced with owner read and write, so a read-only source still gives a
    // writable copy.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
  // The copy is opened as a scratch file, then every trigger and view is dropped from it.
  Database db(connect(copy, false, Durability::kScratch));
  for (const SchemaObject& o : db.triggersAndViews()) db.drop(o);
  return db;
}

void Database::close() {
  if (conn_) conn_->close();
}

bool Database::isOpen() const { return conn_ && conn_->isOpen(); }

std::int64_t Database::writeCount() const {
  return isOpen() ? conn_->totalChanges() : 0;
}

// With no connection, a static empty string is returned, so the reference stays valid.
const std::string& Database::path() const {
  static const std::string none;
  return conn_ ? conn_->path() : none;
}

detail::Connection& Database::connection() const {
  if (!conn_) throw DbError(ErrorCode::kObjectClosed, "database is closed");
  return *conn_;
}

// Indexed fields are checked before any SQL runs, so an unknown one creates nothing. One CREATE
// TABLE follows, then one index per indexed field named table_field; for example, table Orders
// indexed on Date gives "Orders_Date".
void Database::createTable(const TableDef& table) {
  for (std::string_view field : table.indexed) {
    if (!table.find(field)) throw DbError(ErrorCode::kUnknownField, "no field " + std::string(field));
  }
  std::string sql = "CREATE TABLE " + detail::quoteName(std::string(table.name)) + " (";
  bool first = true;
  for (const FieldDef& f : table.fields) {
    if (!first) sql += ", ";
    first = false;
    sql += detail::quoteName(std::string(f.name));
    sql += ' ';
    sql += sqlType(f.type);
    if (f.type == FieldType::kBoolean) sql += " NOT NULL";
    const Value def = defaultValue(f);
    if (!def.isNull()) {
      // Defaults are numbers of the fixed schema, never outside text.
      sql += " DEFAULT ";
      // Booleans are stored as -1 for true and 0 for false.
      if (def.kind() == Value::Kind::kBool) {
        sql += std::get<bool>(def.data()) ? "-1" : "0";
      } else {
        sql += def.toText();
      }
    }
  }
  sql += ")";
  detail::Statement(connection(), sql).run();
  for (std::string_view field : table.indexed) {
    const std::string index = std::string(table.name) + "_" + std::string(field);
    detail::Statement(connection(), "CREATE INDEX " + detail::quoteName(index) + " ON " +
                                         detail::quoteName(std::string(table.name)) + " (" +
                                         detail::quoteName(std::string(field)) + ")")
        .run();
  }
}

std::vector<std::string> Database::tableNames() const {
  // The backslash escapes the underscore, which LIKE would otherwise take as any one character, so
  // only the engine's own sqlite_ tables are left out.
  detail::Statement st(connection(),
                       "SELECT name FROM sqlite_schema WHERE type='table' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
  std::vector<std::string> names;
  while (st.step()) names.push_back(st.column(0).toText());
  return names;
}

std::vector<std::string> Database::fieldNames(const std::string& table) const {
  // The table name is bound rather than spliced into the SQL. An unknown table yields no rows, so
  // the list is empty.
  detail::Statement st(connection(), "SELECT name FROM pragma_table_info(?) ORDER BY cid");
  st.bind(1, Value(table));
  std::vector<std::string> names;
  while (st.step()) names.push_back(st.column(0).toText());
  return names;
}

std::vector<SchemaObject> Database::triggersAndViews() const {
  detail::Statement st(connection(),
                       "SELECT type, name, sql FROM sqlite_schema WHERE type IN ('trigger', 'view') "
                       "ORDER BY rowid");
  std::vector<SchemaObject> objects;
  // A null stored statement becomes an empty string.
  while (st.step())
    objects.push_back({st.column(0).toText(), st.column(1).toText(), st.columnIsNull(2) ? "" : st.column(2).toText()});
  return objects;
}

void Database::drop(const SchemaObject& object) {
  // Only triggers and views are accepted; any other type raises before SQL is built. IF EXISTS
  // makes dropping an already removed object do nothing. For example, a name a"b is quoted as
  // "a""b".
  if (object.type != "trigger" && object.type != "view")
    throw DbError(ErrorCode::kEngine, "cannot drop a " + object.type);
  // The name comes from the file: quoted with its own quotes doubled, whatever it holds.
  std::string quoted = "\"";
  for (char c : object.name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  quoted += '"';
  const std::string kind = object.type == "trigger" ? "TRIGGER" : "VIEW";
  detail::Statement(connection(), "DROP " + kind + " IF EXISTS " + quoted).run();
}

bool Database::isFileOpen(const std::string& path) {
  std::lock_guard lock(detail::registryMutex());
  // An entry still being opened (null) counts as open too.
  return detail::registry().count(registryKey(path)) != 0;
}

// The lookup is done under the lock and the call made outside it. No entry, or a null one still
// being opened, gives false.
bool Database::restoreName(const std::string& path) {
  detail::Connection* conn = nullptr;
  {
    std::lock_guard lock(detail::registryMutex());
    const auto it = detail::registry().find(registryKey(path));
    if (it != detail::registry().end()) conn = it->second;
  }
  return conn && conn->restoreName();
}

Transaction::Transaction(Database& db) : conn_(db.conn_) {
  if (!conn_) throw DbError(ErrorCode::kObjectClosed, "database is closed");
  // The name is restored before the savepoint, so the transaction's writes go to the file under
  // its name.
  conn_->restoreName();
  detail::Statement(*conn_, "SAVEPOINT cantivo_tx").run();
}

Transaction::~Transaction() {
  // Skipped after commit or once the file is closed. ROLLBACK TO undoes the writes but leaves the
  // savepoint open, so RELEASE follows to take it off the stack.
  if (done_ || !conn_->isOpen()) return;
  try {
    detail::Statement(*conn_, "ROLLBACK TO cantivo_tx").run();
    detail::Statement(*conn_, "RELEASE cantivo_tx").run();
  } catch (const DbError&) {
    // Nothing more can be done while unwinding.
  }
}

// Shares the recordset's connection, so the savepoint is on the cursor's file.
Transaction::Transaction(const Recordset& cursor) : conn_(cursor.conn_) {
  conn_->restoreName();
  detail::Statement(*conn_, "SAVEPOINT cantivo_tx").run();
}

void Transaction::commit() {
  if (done_) return;
  // Releasing the outermost savepoint commits. done_ is set only after it succeeds, so if RELEASE
  // raises, the destructor still rolls back.
  detail::Statement(*conn_, "RELEASE cantivo_tx").run();
  done_ = true;
}

}  // namespace cantivo::db
