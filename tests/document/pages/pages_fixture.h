/*
 * Shared fixture for page tests: each test copies the template document into a temporary
 * directory, opens it, and keeps one recordset cursor over memTable. Each helper reopens that
 * cursor with its own query, so it ends up positioned on the helper's last query.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document::testing {

// Defaults describe a notation line: page 0, t 1, a note, tag "JJ", y 0. A null bak or exp leaves
// that field unset.
struct Rec {
  int page = 0;
  int t = 1;
  bool note = true;
  std::string datap;
  std::optional<std::string> bak = std::string("JJ");
  float y = 0;
  std::optional<std::string> exp;
};

// An empty document from the built template with the shared cursor over it.
class DocumentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = dir.path() + "/doc.cvd";
    // Each test works on its own copy of the template; the permissions call gives the copy owner
    // read and write, so it can be opened for writing.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.emplace(db::Database::open(path.toStdString()));
    cursor.emplace(*file, memTable());
  }
  void TearDown() override {
    // The cursor is dropped before the database it was built on.
    cursor.reset();
    file.reset();
  }

  std::int64_t add(const Rec& r) {
    // top(1) positions the cursor on the table before adding. draw is set to "cached" so tests can
    // see whether an operation cleared it, and the new record's key is returned.
    cursor->open(memTable(), db::Query().top(1));
    cursor->addNew();
    cursor->set("p", r.page);
    cursor->set("t", r.t);
    cursor->set("note", r.note);
    cursor->set("datap", r.datap);
    if (r.bak) cursor->set("bak", *r.bak);
    if (r.exp) cursor->set("exp", *r.exp);
    cursor->set("y", r.y);
    cursor->set("draw", "cached");
    cursor->update();
    return *cursor->lastModified();
  }

  // A field of every record, in key order.
  std::vector<std::string> column(const char* field, db::Query q = {}) {
    std::vector<std::string> out;
    for (cursor->open(memTable(), std::move(q)); !cursor->eof(); cursor->moveNext()) {
      out.push_back(cursor->value(field).toText());
    }
    return out;
  }

  db::Value field(std::int64_t id, const char* name) {
    cursor->open(memTable(), db::Query().where("bh", db::Op::kEq, id));
    // An empty db::Value comes back when no record has this bh key, as after a deletion.
    return cursor->eof() ? db::Value() : cursor->value(name);
  }

  // Declared first, so it is destroyed last, after the cursor and the database using the copied
  // file.
  QTemporaryDir dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
};

}  // namespace cantivo::document::testing
