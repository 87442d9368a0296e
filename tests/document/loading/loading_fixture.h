/*
 * Builds document files in a scratch folder from the current schema, writes header fields and
 * records into them, and reads them back so upgrade tests can compare results. SetUp fills the
 * UpgradeEnv with the scratch folder, the built template and the fixed measurer; it runs before
 * each test, so every upgrade call sees a complete env. Each helper opens its own Database on the
 * path it is given and holds no connection between calls, so helper calls and upgrade calls can
 * follow one another freely.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/loading/format_upgrade.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "core/code/text_measurer.h"

namespace cantivo::document::testing {

// "1" is 18 pixels high in every font, so rebuilt gaps are easy to work out.
class FixedHeightMeasurer : public layout::TextMeasurer {
 public:
  static constexpr double kHeightOfOneTwips = 270;
  // Every text is 120 twips wide whatever its length or font.
  double widthTwips(std::u32string_view, const layout::FontSpec&) const override { return 120; }
  double heightTwips(std::u32string_view, const layout::FontSpec&) const override {
    return kHeightOfOneTwips;
  }
};

using Row = std::map<std::string, db::Value>;

// A document file in a scratch folder, made from the current schema with its fields set as
// an older or the current program wrote them.
class DocumentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    env.scratchFolder = dir.path();
    // The template comes from the folder the build passes in as CANTIVO_SHARE_DIR; the assert
    // below stops the test if it was not built.
    env.templatePath = QStringLiteral(CANTIVO_SHARE_DIR "/data.dat");
    // env keeps only a pointer; the fixture owns the measurer, so it lives as long as env.
    env.measurer = &measurer;
    ASSERT_TRUE(QFile::exists(env.templatePath));
  }

  QString path(const QString& name) const { return dir.filePath(name); }

  // A document with this header; rows are added with addRecord.
  QString makeDocument(const QString& name, const std::string& ver, const db::Value& sign) {
    const QString file = path(name);
    createEmptyDocument(file.toStdString());
    db::Database d = db::Database::open(file.toStdString());
    db::Recordset h(d, headerTable());
    // edit() changes the row the header recordset is on instead of adding a second header row.
    h.edit();
    h.set("ver", ver);
    // sign may be a null Value; the fuzz test passes one for every fifth document.
    h.set("sign", sign);
    h.set("copyright", "words and music");
    h.update();
    return file;
  }

  static void addRecord(const QString& file, const Row& row) {
    db::Database d = db::Database::open(file.toStdString());
    db::Recordset m(d, memTable());
    m.addNew();
    // Fields missing from row are not set on the new record.
    for (const auto& [field, value] : row) m.set(field, value);
    m.update();
  }

  static void addTract(const QString& file, const std::string& name, int channel, int program) {
    db::Database d = db::Database::open(file.toStdString());
    db::Recordset t(d, tractTable());
    t.addNew();
    t.set("n", name);
    t.set("t", channel);
    t.set("q", program);
    // Every tract gets 7 for "v"; only name, channel and program vary.
    t.set("v", 7);
    t.update();
  }

  // Every field of every record, in id order.
  static std::vector<Row> records(const QString& file) {
    db::Database d = db::Database::open(file.toStdString());
    std::vector<Row> rows;
    for (db::Recordset m(d, memTable()); !m.eof(); m.moveNext()) {
      Row r;
      // Keys come from the schema, not the file, so a field the record never got still appears, as
      // a null Value, and tests can check isNull on it.
      for (const db::FieldDef& f : memTable().fields) r[std::string(f.name)] = m.value(f.name);
      rows.push_back(std::move(r));
    }
    return rows;
  }

  static Row header(const QString& file) {
    db::Database d = db::Database::open(file.toStdString());
    db::Recordset h(d, headerTable());
    Row r;
    // Only the row the header recordset opens on is read.
    for (const db::FieldDef& f : headerTable().fields) r[std::string(f.name)] = h.value(f.name);
    return r;
  }

  static QByteArray bytes(const QString& file) {
    QFile f(file);
    // An unreadable file gives an empty array, which still compares equal to another empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  FixedHeightMeasurer measurer;
  UpgradeEnv env;
};

}  // namespace cantivo::document::testing
