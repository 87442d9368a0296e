/*
 * Works as a snapshot. open() runs the query once to collect row keys (rowid) in order, and load()
 * then reads one row at a time by key. Positions index keys_, and removed_ marks rows deleted
 * through this recordset. Edits go into buffer_, with assigned_ marking the fields set, and
 * update() writes only those. Rows added through update() are appended to the key list.
 * Auto-number keys are reserved on the shared connection so recordsets on one file do not collide.
 */
#include "platform/db/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace cantivo::db {
namespace {

using detail::quoteName;
using detail::Statement;

// Each comparison leaves one placeholder to bind; the null tests take none. The final return is
// reached only for a value outside the enum.
const char* sqlOperator(Op op) {
  switch (op) {
    case Op::kEq: return " = ?";
    case Op::kNe: return " <> ?";
    case Op::kLt: return " < ?";
    case Op::kLe: return " <= ?";
    case Op::kGt: return " > ?";
    case Op::kGe: return " >= ?";
    case Op::kLike: return " LIKE ? ESCAPE '\\'";
    case Op::kIsNull: return " IS NULL";
    case Op::kNotNull: return " IS NOT NULL";
  }
  return " = ?";
}

bool isTextField(const FieldDef& f) {
  return f.type == FieldType::kText || f.type == FieldType::kMemo;
}

// A stored value as the field's kind reads it.
Value asRead(const FieldDef& field, Value v) {
  // Booleans never read as null: a null or unconvertible stored value reads as false.
  if (field.type == FieldType::kBoolean) {
    if (v.isNull()) return Value(false);
    try {
      return Value(v.toBool());
    } catch (const DbError&) {
      return Value(false);
    }
  }
  if (v.isNull()) return v;
  try {
    switch (field.type) {
      case FieldType::kAutoNumber:
      case FieldType::kByte:
      case FieldType::kInteger:
      case FieldType::kLong:
        // A value that fails to convert falls through to the catch and is returned as stored.
        return v.kind() == Value::Kind::kInteger ? v : Value(v.toInt());
      case FieldType::kSingle:
      case FieldType::kDouble:
        return v.kind() == Value::Kind::kDouble ? v : Value(v.toDouble());
      case FieldType::kText:
      case FieldType::kMemo:
        return v.kind() == Value::Kind::kText ? v : Value(v.toText());
      case FieldType::kBoolean: break;
    }
  } catch (const DbError&) {
    // A value of another kind written by a foreign tool is returned as stored.
  }
  return v;
}

}  // namespace

Recordset::Recordset(Database& db, const TableDef& table, Query query) : conn_(db.conn_) {
  if (!conn_) throw DbError(ErrorCode::kObjectClosed, "database is closed");
  open(table, std::move(query));
}

// Linear search by exact name; an unknown name raises kUnknownField.
size_t Recordset::fieldIndex(std::string_view field) const {
  for (size_t i = 0; i < table_->fields.size(); ++i) {
    if (table_->fields[i].name == field) return i;
  }
  throw DbError(ErrorCode::kUnknownField,
                "no field " + std::string(field) + " in " + std::string(table_->name));
}

// LIKE patterns are translated and text fields compare as text. A text value against a numeric
// field must parse as a number: "12" against a Long binds 12.0, while "abc" raises kTypeMismatch.
// A null value is bound as is.
Value Recordset::forCondition(const FieldDef& field, const Condition& c) const {
  if (c.op == Op::kLike) return Value(likePattern(c.value.toText()));
  if (c.value.isNull()) return c.value;
  if (isTextField(field)) return Value(c.value.toText());
  if (c.value.kind() == Value::Kind::kText) {
    try {
      return Value(c.value.toDouble());
    } catch (const DbError&) {
      throw DbError(ErrorCode::kTypeMismatch, "criteria on " + std::string(field.name) +
                                                  " is no number: " + c.value.toText());
    }
  }
  return c.value;
}

void Recordset::open(const TableDef& table, Query query) {
  discardEdit();
  const std::string tableName = quoteName(std::string(table.name));
  std::string sql = "SELECT rowid FROM " + tableName;
  std::vector<Value> params;
  // If building or running the query raises, table_ goes back to the previous table (or stays on
  // the new one when there was none). keys_ and query_ are left as they were.
  const TableDef* previous = table_;
  table_ = &table;
  try {
    for (size_t i = 0; i < query.conditions.size(); ++i) {
      const Condition& c = query.conditions[i];
      const FieldDef& f = table.fields[fieldIndex(c.field)];
      sql += i == 0 ? " WHERE " : " AND ";
      sql += quoteName(std::string(f.name));
      sql += sqlOperator(c.op);
      if (c.op != Op::kIsNull && c.op != Op::kNotNull) params.push_back(forCondition(f, c));
    }
    sql += " ORDER BY ";
    for (const OrderTerm& o : query.order) {
      sql += quoteName(std::string(table.fields[fieldIndex(o.field)].name));
      sql += o.descending ? " DESC, " : " ASC, ";
    }
    // The key is always the last sort term, so rows with equal sort values keep a fixed order.
    sql += "rowid ASC";
    if (query.limit) {
      sql += " LIMIT ?";
      // A negative limit is clamped to 0, which returns no rows.
      params.push_back(Value(std::max(0, *query.limit)));
    }

    Statement st(*conn_, sql);
    for (size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i + 1), params[i]);
    std::vector<std::int64_t> keys;
    while (st.step()) keys.push_back(st.columnInt(0));

    rowSql_ = "SELECT ";
    for (size_t i = 0; i < table.fields.size(); ++i) {
      if (i) rowSql_ += ", ";
      rowSql_ += quoteName(std::string(table.fields[i].name));
    }
    rowSql_ += " FROM " + tableName + " WHERE rowid = ?";

    keys_ = std::move(keys);
  } catch (...) {
    table_ = previous ? previous : &table;
    throw;
  }
  // After success, no row is removed, the position is the first key, and load() reads it. An empty
  // result leaves the recordset at eof.
  removed_.assign(keys_.size(), false);
  query_ = std::move(query);
  pos_ = 0;
  load();
}

// Re-runs the stored query: added rows move to their sorted place and removed ones drop out.
void Recordset::requery() { open(*table_, query_); }

bool Recordset::eof() const { return pos_ >= static_cast<long>(keys_.size()); }

// bof is true before the first key, or whenever the result is empty.
bool Recordset::bof() const { return pos_ < 0 || keys_.empty(); }

// Counts keys not removed, including rows appended by update().
int Recordset::recordCount() const {
  return static_cast<int>(std::count(removed_.begin(), removed_.end(), false));
}

// Returns keys_.size() when no live row is left. For example, with removed_ {false, true, true},
// starting from 1 gives 3.
long Recordset::firstLiveFrom(long index) const {
  const long n = static_cast<long>(keys_.size());
  while (index < n && removed_[index]) ++index;
  return index;
}

// Returns -1 when no live row lies before index.
long Recordset::lastLiveBefore(long index) const {
  --index;
  while (index >= 0 && removed_[index]) --index;
  return index;
}

void Recordset::moveFirst() {
  discardEdit();
  const long p = firstLiveFrom(0);
  if (p >= static_cast<long>(keys_.size())) throw DbError(ErrorCode::kNoCurrentRecord, "no current record");
  pos_ = p;
  load();
}

void Recordset::moveLast() {
  discardEdit();
  const long p = lastLiveBefore(static_cast<long>(keys_.size()));
  if (p < 0) throw DbError(ErrorCode::kNoCurrentRecord, "no current record");
  pos_ = p;
  load();
}

void Recordset::moveNext() {
  discardEdit();
  // Only eof raises, so moving on from the last live row lands on eof without an error.
  if (eof()) throw DbError(ErrorCode::kNoCurrentRecord, "no current record");
  pos_ = firstLiveFrom(pos_ + 1);
  load();
}

void Recordset::movePrevious() {
  discardEdit();
  if (bof()) throw DbError(ErrorCode::kNoCurrentRecord, "no current record");
  pos_ = lastLiveBefore(pos_);
  load();
}

// When the key is absent or removed, returns false and leaves the position and any edit untouched.
bool Recordset::moveToKey(std::int64_t key) {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key && !removed_[i]) {
      discardEdit();
      pos_ = static_cast<long>(i);
      load();
      return true;
    }
  }
  return false;
}

void Recordset::load() {
  // Called first so a closed file raises kObjectClosed even when nothing is loaded.
  conn_->handle();  // kObjectClosed once the file is closed
  row_.clear();
  rowMissing_ = false;
  if (pos_ < 0 || pos_ >= static_cast<long>(keys_.size()) || removed_[pos_]) return;
  Statement st(*conn_, rowSql_);
  st.bind(1, Value(keys_[pos_]));
  // No row for a collected key means it was deleted since open; rowMissing_ makes requireCurrent()
  // report kRecordDeleted.
  if (!st.step()) {
    rowMissing_ = true;
    return;
  }
  row_.reserve(table_->fields.size());
  for (size_t i = 0; i < table_->fields.size(); ++i) {
    row_.push_back(asRead(table_->fields[i], st.column(static_cast<int>(i))));
  }
}

void Recordset::requireCurrent() const {
  conn_->handle();  // kObjectClosed once the file is closed
  if (pos_ < 0 || pos_ >= static_cast<long>(keys_.size())) {
    throw DbError(ErrorCode::kNoCurrentRecord, "no current record");
  }
  // Checks run in order: closed file, then a position off the rows, then a deleted row.
  if (removed_[pos_] || rowMissing_) throw DbError(ErrorCode::kRecordDeleted, "record is deleted");
}

std::int64_t Recordset::key() const {
  requireCurrent();
  return keys_[pos_];
}

Value Recordset::value(std::string_view field) const {
  const size_t i = fieldIndex(field);
  // While editing or adding, the buffer is read, so no current row is needed (for example, after
  // addNew() at eof).
  if (mode_ != EditMode::kNone) return buffer_[i];
  requireCurrent();
  return row_[i];
}

void Recordset::discardEdit() {
  mode_ = EditMode::kNone;
  buffer_.clear();
  assigned_.clear();
}

void Recordset::edit() {
  discardEdit();
  requireCurrent();
  load();  // the buffer starts from the row as it is stored now
  // Checked again because the reload may find the row deleted by another writer.
  requireCurrent();
  buffer_ = row_;
  assigned_.assign(buffer_.size(), false);
  mode_ = EditMode::kEdit;
}

// The next key is one above the highest of the engine's sequence, the table's largest rowid and
// what this connection already reserved. For example, seq 10, max rowid 8 and reserved 12 give 13,
// and 13 is recorded. Reaching the 32-bit maximum raises kNumericOverflow.
std::int64_t Recordset::reserveKey() {
  const std::string table(table_->name);
  std::int64_t high = 0;
  {
    Statement st(*conn_, "SELECT seq FROM sqlite_sequence WHERE name = ?");
    st.bind(1, Value(table));
    if (st.step()) high = st.columnInt(0);
  }
  {
    Statement st(*conn_, "SELECT max(rowid) FROM " + quoteName(table));
    if (st.step()) high = std::max(high, st.columnInt(0));
  }
  auto& reserved = conn_->reservedKeys[table];
  high = std::max(high, reserved);
  if (high >= std::numeric_limits<std::int32_t>::max()) {
    throw DbError(ErrorCode::kNumericOverflow, "no record number left in " + table);
  }
  reserved = high + 1;
  return high + 1;
}

void Recordset::addNew() {
  discardEdit();
  conn_->handle();
  buffer_.clear();
  // Defaults fill the buffer but are not marked assigned, so the insert leaves those columns to
  // their column defaults.
  for (const FieldDef& f : table_->fields) buffer_.push_back(defaultValue(f));
  assigned_.assign(buffer_.size(), false);
  if (const FieldDef* key = table_->autoNumber()) {
    addKey_ = reserveKey();
    buffer_[fieldIndex(key->name)] = Value(addKey_);
  }
  mode_ = EditMode::kAdd;
}

void Recordset::set(std::string_view field, const Value& v) {
  // The field is looked up first, so an unknown field raises kUnknownField even outside edit mode.
  const size_t i = fieldIndex(field);
  if (mode_ == EditMode::kNone) {
    throw DbError(ErrorCode::kNotInEditMode, "set without Edit or AddNew");
  }
  const FieldDef& f = table_->fields[i];
  if (f.type == FieldType::kAutoNumber) {
    throw DbError(ErrorCode::kFieldNotUpdatable, "field " + std::string(f.name) + " is assigned by the store");
  }
  buffer_[i] = coerceForField(f, v);
  assigned_[i] = true;
}

void Recordset::update() {
  if (mode_ == EditMode::kNone) throw DbError(ErrorCode::kNotInEditMode, "Update without Edit or AddNew");
  const std::string tableName = quoteName(std::string(table_->name));
  std::vector<size_t> written;
  for (size_t i = 0; i < assigned_.size(); ++i) {
    if (assigned_[i]) written.push_back(i);
  }

  if (mode_ == EditMode::kEdit) {
    const std::int64_t key = keys_[pos_];
    // With no field assigned, no SQL runs, yet lastModified_ is still set and the row reloaded.
    if (!written.empty()) {
      std::string sql = "UPDATE " + tableName + " SET ";
      for (size_t n = 0; n < written.size(); ++n) {
        if (n) sql += ", ";
        sql += quoteName(std::string(table_->fields[written[n]].name)) + " = ?";
      }
      sql += " WHERE rowid = ?";
      Statement st(*conn_, sql);
      int param = 1;
      for (size_t i : written) st.bind(param++, buffer_[i]);
      st.bind(param, Value(key));
      st.run();
      // Zero changed rows means the row was deleted since it was read.
      if (sqlite3_changes(conn_->handle()) == 0) {
        throw DbError(ErrorCode::kRecordDeleted, "record is deleted");
      }
    }
    lastModified_ = key;
    discardEdit();
    load();
    return;
  }

  const FieldDef* autoKey = table_->autoNumber();
  std::string columns, marks;
  std::vector<Value> params;
  if (autoKey) {
    columns = quoteName(std::string(autoKey->name));
    marks = "?";
    // The reserved key is bound explicitly, so the row gets the number addNew() showed.
    params.push_back(Value(addKey_));
  }
  for (size_t i : written) {
    if (!columns.empty()) {
      columns += ", ";
      marks += ", ";
    }
    columns += quoteName(std::string(table_->fields[i].name));
    marks += "?";
    params.push_back(buffer_[i]);
  }
  // With no auto-number field and nothing assigned, the row is inserted with all column defaults.
  const std::string sql = columns.empty()
                              ? "INSERT INTO " + tableName + " DEFAULT VALUES"
                              : "INSERT INTO " + tableName + " (" + columns + ") VALUES (" + marks + ")";
  {
    Statement st(*conn_, sql);
    for (size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i + 1), params[i]);
    st.run();
  }
  const std::int64_t key = autoKey ? addKey_ : sqlite3_last_insert_rowid(conn_->handle());
  // The new key is appended at the end whatever the sort order. A cursor that was at eof is moved
  // past it so it stays at eof; otherwise the position is unchanged.
  const bool atEnd = eof();
  keys_.push_back(key);
  removed_.push_back(false);
  if (atEnd) pos_ = static_cast<long>(keys_.size());
  lastModified_ = key;
  discardEdit();
  load();
}

void Recordset::cancelUpdate() { discardEdit(); }

void Recordset::remove() {
  discardEdit();
  requireCurrent();
  Statement st(*conn_, "DELETE FROM " + quoteName(std::string(table_->name)) + " WHERE rowid = ?");
  st.bind(1, Value(keys_[pos_]));
  st.run();
  // The slot is marked removed even when no row was deleted, then kRecordDeleted is raised. The
  // position stays on the removed slot until the next move.
  const bool gone = sqlite3_changes(conn_->handle()) == 0;
  removed_[pos_] = true;
  row_.clear();
  if (gone) throw DbError(ErrorCode::kRecordDeleted, "record is deleted");
}

}  // namespace cantivo::db
