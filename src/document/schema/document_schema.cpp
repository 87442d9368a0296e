/*
 * Declares the four tables of a document file as constant field lists and exposes them singly or
 * as one fixed array. requireDocumentFields checks a file's table and field names against these
 * lists, ignoring ASCII case. createEmptyDocument builds all four tables inside one transaction
 * and writes the single default header row. Field kinds live only in these lists, so a field added
 * here is created in new files and also demanded from opened ones.
 */
#include "document/schema/document_schema.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"

#include <string>
#include <string_view>
#include <vector>

namespace cantivo::document {
namespace {

using db::FieldDef;
using db::FieldType;

// The header table holds one row per file, and createEmptyDocument gives each of these fields a
// value.
constexpr FieldDef kHeaderFields[] = {
    {"name", FieldType::kMemo},
    {"jiepai", FieldType::kInteger, 0, true},
    {"diao", FieldType::kInteger, 0, true},
    {"speed", FieldType::kInteger, HeaderDefaults::kSpeed, true},
    {"copyright", FieldType::kMemo},
    {"picw", FieldType::kSingle, 0, true},
    {"pich", FieldType::kSingle, 0, true},
    {"sign", FieldType::kText},
    {"ver", FieldType::kText},
};

// bh is the autonumbered identity that the selection code keeps as a record's id.
constexpr FieldDef kMemFields[] = {
    {"bh", FieldType::kAutoNumber},
    {"x", FieldType::kSingle, 0, true},
    {"y", FieldType::kSingle, 0, true},
    {"w", FieldType::kSingle, 0, true},
    {"h", FieldType::kSingle, 0, true},
    {"t", FieldType::kInteger, 0, true},
    {"p", FieldType::kInteger, 0, true},
    {"fn", FieldType::kText},
    {"fs", FieldType::kSingle, 0, true},
    {"fc", FieldType::kLong, 0, true},
    {"fb", FieldType::kBoolean},
    {"fi", FieldType::kBoolean},
    {"datap", FieldType::kMemo},
    {"note", FieldType::kBoolean},
    {"bak", FieldType::kText},
    {"exp", FieldType::kText},
    {"draw", FieldType::kMemo},
};

constexpr FieldDef kTractFields[] = {
    {"n", FieldType::kText},
    {"t", FieldType::kInteger, 0, true},
    {"q", FieldType::kInteger, 0, true},
    {"v", FieldType::kLong, 0, true},
};

constexpr FieldDef kPlaylistFields[] = {
    {"音轨", FieldType::kByte, 0, true},
    {"音块", FieldType::kInteger, 0, true},
    {"次序", FieldType::kInteger, 0, true},
};

// The tables built without an indexed list declare no index.
const db::TableDef kHeader{"header", kHeaderFields};
// The compositor and the record operations select a page's records.
constexpr std::string_view kMemIndexed[] = {"p"};
// mem alone is indexed, on its page field p.
const db::TableDef kMem{"mem", kMemFields, kMemIndexed};
const db::TableDef kTract{"tract", kTractFields};
const db::TableDef kPlaylist{"playlist", kPlaylistFields};

}  // namespace

const db::TableDef& headerTable() { return kHeader; }
const db::TableDef& memTable() { return kMem; }
const db::TableDef& tractTable() { return kTract; }
const db::TableDef& playlistTable() { return kPlaylist; }

const std::array<const db::TableDef*, 4>& documentTables() {
  // The order is used by both createEmptyDocument and requireDocumentFields. The check stops at
  // the first failure in this order, so a file missing both header and mem reports header.
  static const std::array<const db::TableDef*, 4> tables{&kHeader, &kMem, &kTract, &kPlaylist};
  return tables;
}

namespace {

// Only ASCII letters are folded, so other bytes, such as UTF-8 in non-Latin names, must match
// exactly. Lengths must be equal: "MEM" matches "mem", but "mem " does not.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Linear search with the same case rule as sameName.
bool holds(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (sameName(n, name)) return true;
  return false;
}

}  // namespace

void requireDocumentFields(const db::Database& file) {
  const std::vector<std::string> tables = file.tableNames();
  for (const db::TableDef* table : documentTables()) {
    // header and mem must exist. tract and playlist may be absent, but when present they must have
    // every field.
    if (!holds(tables, table->name)) {
      if (table == &kHeader || table == &kMem)
        throw db::DbError(db::ErrorCode::kUnrecognizedFormat, "no such table: " + std::string(table->name));
      continue;
    }
    const std::vector<std::string> fields = file.fieldNames(std::string(table->name));
    // Extra fields in the file are accepted; only a missing field is refused, and the first
    // missing one in list order names the error.
    for (const db::FieldDef& field : table->fields)
      if (!holds(fields, field.name))
        throw db::DbError(db::ErrorCode::kUnrecognizedFormat,
                          "table " + std::string(table->name) + " has no field " + std::string(field.name));
  }
}

void createEmptyDocument(const std::string& path) {
  db::Database file = db::Database::create(path);
  // The tables and the header row commit together; if any step throws, the commit below is never
  // reached.
  db::Transaction tx(file);
  for (const db::TableDef* table : documentTables()) file.createTable(*table);

  db::Recordset header(file, kHeader);
  header.addNew();
  header.set("name", HeaderDefaults::kName);
  header.set("jiepai", HeaderDefaults::kJiepai);
  header.set("diao", HeaderDefaults::kDiao);
  header.set("speed", HeaderDefaults::kSpeed);
  header.set("copyright", "");
  header.set("picw", HeaderDefaults::kPicwTwips);
  header.set("pich", HeaderDefaults::kPichTwips);
  header.set("sign", "");
  header.set("ver", HeaderDefaults::kVer);
  header.update();
  tx.commit();
  file.close();
}

}  // namespace cantivo::document
