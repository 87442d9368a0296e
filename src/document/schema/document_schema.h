#pragma once

#include <array>
#include <string>

#include "platform/db/table_def.h"

namespace cantivo::db {
class Database;
}

namespace cantivo::document {

// The four tables of a document file, every field with its kind.
const db::TableDef& headerTable();
const db::TableDef& memTable();
const db::TableDef& tractTable();
const db::TableDef& playlistTable();
const std::array<const db::TableDef*, 4>& documentTables();

// Refuses a file that cannot be read as a document as it is: `header` and `mem` must be
// tables, and every table of the four that the file has must hold each of its fields. Throws
// a DbError naming the table ("no such table: mem") or the field ("table mem has no field
// draw").
void requireDocumentFields(const db::Database& file);

// Values of the one `header` row of a new document.
struct HeaderDefaults {
  static constexpr int kJiepai = 31;   // 4/4
  static constexpr int kDiao = 0;      // C
  static constexpr int kSpeed = 120;
  static constexpr float kPicwTwips = 11907;  // A4
  static constexpr float kPichTwips = 16840;
  static constexpr const char* kVer = "5;";
  static constexpr const char* kName = "\r\n\r\n\r\n\r\n\r\n";  // five empty title lines
};

// Writes a new document file of this schema with its default header row and empty
// `mem`, `tract` and `playlist`. Refuses a path that already exists.
void createEmptyDocument(const std::string& path);

}  // namespace cantivo::document
