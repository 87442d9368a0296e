#pragma once

// Hostile inputs made on the spot from the document template: SQL run on a copy past the
// program's own checks, and generated texts of many openers or deep nesting. Nothing large
// is stored in the repository.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <string>

namespace cantivo::test_support {

// Runs SQL on a file directly, as a hostile file was made.
inline void hostileSql(const QString& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << why << "\n" << sql;
}

// A single number of a query on a file, -1 when it cannot be read.
inline long long hostileCount(const QString& file, const std::string& sql) {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// SQL quoting of a generated text.
inline std::string sqlText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// A copy of the template with one score line of `score` on page 0.
inline void hostileDocument(const QString& templatePath, const QString& path, const std::string& score) {
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(templatePath, path)) << path.toStdString();
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  hostileSql(path,
             "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs) VALUES "
             "(0, 1, 900, 1500, 11000, 2100, " + sqlText(score) + ", -1, 'DQY', 'rododudarodo', 16)");
}

// `unit` repeated `times` times.
inline std::string repeated(const std::string& unit, int times) {
  std::string out;
  out.reserve(unit.size() * std::size_t(times));
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// A view of the name that never ends (a recursive query), in place of the table.
inline std::string endlessView(const std::string& table, const std::string& columns) {
  return "DROP TABLE " + table + "; CREATE VIEW " + table +
         " AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT " + columns + " FROM n;";
}

// HTML of `depth` tables, each inside a cell of the one before.
inline QString nestedTables(int depth) {
  QString html = QStringLiteral("<html><body>");
  for (int i = 0; i < depth; ++i) html += QStringLiteral("<table><tr><td>");
  html += QStringLiteral("deep");
  for (int i = 0; i < depth; ++i) html += QStringLiteral("</td></tr></table>");
  return html + QStringLiteral("</body></html>");
}

}  // namespace cantivo::test_support
