#pragma once

// A cursor over the rows of one table, with the behaviour the record operations, the page
// compositor and the format upgrade rely on:
//
// - Opening a query fixes its set of row keys (`bh` in `mem`) in the query's order; moving
//   fetches each row by its key, so editing rows while walking never re-filters or re-sorts
//   the set. A row deleted through this cursor is skipped by the moves; one deleted through
//   another path raises kRecordDeleted when read, and MoveNext goes on past it.
// - Reading, editing or deleting with no current record (an empty set, BOF or EOF) raises
//   kNoCurrentRecord (3021), as do MoveNext at EOF and MovePrevious at BOF.
// - Edit and AddNew work on a copy buffer; Update writes only the fields that were assigned,
//   so an insert leaves the others at their column defaults. Moving or reopening discards a
//   pending edit. The key of a new row is known right after AddNew and is never reused in
//   the file, even after the highest row was deleted. A row added here joins the set at its
//   end; the current position stays where it was.
// - Order: every query orders by the row key last, and a query without an order by the key
//   alone, so equal sort values always come back in the same order.
// - Text compares without case; a null field fails both = and <>. Values are converted to
//   the field's kind on write: booleans -1/0 (any non-zero reads true), Integer 16-bit,
//   Long 32-bit, Byte 0..255 (out of range raises kNumericOverflow), Single rounded to float32.
// - Queries are built from the table's fixed field list and typed conditions with bound
//   values only; LIKE takes "*" and "?" wildcards.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace cantivo::db {

class Recordset {
 public:
  enum class EditMode { kNone, kEdit, kAdd };

  Recordset(Database& db, const TableDef& table, Query query = {});

  // Points the cursor at a new selection (of the same or another table of the file).
  void open(const TableDef& table, Query query = {});
  void requery();  // runs the current selection again

  bool eof() const;
  bool bof() const;
  int recordCount() const;  // rows of the set not deleted through this cursor

  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  // Makes the row with this key current when it belongs to the set; false otherwise.
  bool moveToKey(std::int64_t key);

  std::int64_t key() const;  // key of the current row
  Value value(std::string_view field) const;

  void edit();
  void addNew();
  void set(std::string_view field, const Value& v);
  void update();
  void cancelUpdate();
  void remove();  // deletes the current row; it stays current until the next move

  EditMode editMode() const { return mode_; }
  // Key of the row most recently written by Update.
  std::optional<std::int64_t> lastModified() const { return lastModified_; }
  const TableDef& table() const { return *table_; }

 private:
  friend class Transaction;
  size_t fieldIndex(std::string_view field) const;
  void requireCurrent() const;
  void load();
  void discardEdit();
  long firstLiveFrom(long index) const;
  long lastLiveBefore(long index) const;
  std::int64_t reserveKey();
  Value forCondition(const FieldDef& field, const Condition& c) const;

  std::shared_ptr<detail::Connection> conn_;
  const TableDef* table_ = nullptr;
  Query query_;
  std::string rowSql_;

  std::vector<std::int64_t> keys_;
  std::vector<bool> removed_;
  long pos_ = 0;

  std::vector<Value> row_;
  bool rowMissing_ = false;

  EditMode mode_ = EditMode::kNone;
  std::vector<Value> buffer_;
  std::vector<bool> assigned_;
  std::int64_t addKey_ = 0;
  std::optional<std::int64_t> lastModified_;
};

}  // namespace cantivo::db
