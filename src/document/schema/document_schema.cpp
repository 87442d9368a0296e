#include "document/schema/document_schema.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document {
namespace {

using db::FieldDef;
using db::FieldType;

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

const db::TableDef kHeader{"header", kHeaderFields};
// The compositor and the record operations select a page's records.
constexpr std::string_view kMemIndexed[] = {"p"};
const db::TableDef kMem{"mem", kMemFields, kMemIndexed};
const db::TableDef kTract{"tract", kTractFields};
const db::TableDef kPlaylist{"playlist", kPlaylistFields};

}  // namespace

const db::TableDef& headerTable() { return kHeader; }
const db::TableDef& memTable() { return kMem; }
const db::TableDef& tractTable() { return kTract; }
const db::TableDef& playlistTable() { return kPlaylist; }

const std::array<const db::TableDef*, 4>& documentTables() {
  static const std::array<const db::TableDef*, 4> tables{&kHeader, &kMem, &kTract, &kPlaylist};
  return tables;
}

void createEmptyDocument(const std::string& path) {
  db::Database file = db::Database::create(path);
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
