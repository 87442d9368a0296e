#pragma once

// Hostile inputs made on the spot from the document template: SQL run on a copy past the
// program's own checks, and generated texts of many openers or deep nesting. Nothing large
// is stored in the repository.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <string>
#include <vector>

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


// A hostile document of the shared table: a copy of the template with `score` as its score line
// on page 0, then `sql` run on it ("[DIR]" in it stands for the document's folder). `drawn`: the
// page tool draws page 0 with exit 0, print and export succeed too; else the page tool, print
// and the export refuse with a message naming `refusal`, a non-zero exit and no output. The
// window opens each, mending values that do not fit their fields as it makes the working copy,
// and draws its page. The last two fields say where the window departs from that.
struct HostileDocumentCase {
  std::string name;
  std::string score;
  std::string sql;
  bool drawn;
  const char* refusal = nullptr;
  int largePictures = 0;  // pictures of kLargePictureSide squared, "[DIR]/large<i>.png", made first
  const char* windowRefusal = nullptr;  // the window refuses it too, with a message naming this
  bool windowEmpty = false;             // the window opens it with no record to lay out
};

// A side whose square is just within the pixels one page picture may take (40 Mpx).
inline constexpr int kLargePictureSide = 6324;

// The SQL of a case for a document in `dir`.
inline std::string hostileCaseSql(const HostileDocumentCase& c, const QString& dir) {
  std::string sql = c.sql;
  const std::string key = "[DIR]";
  for (std::size_t at = sql.find(key); at != std::string::npos; at = sql.find(key, at))
    sql.replace(at, key.size(), dir.toStdString());
  return sql;
}

// A white RGB PNG of side x side pixels, written without decoding anything: small on disk, four
// bytes a pixel once decoded.
inline QByteArray whitePng(int side) {
  const auto crc = [](const QByteArray& bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes) {
      c ^= quint8(b);
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const auto chunk = [&](const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    QDataStream out(&png, QIODevice::Append);
    out << quint32(data.size());
    png += body;
    QDataStream tail(&png, QIODevice::Append);
    tail << crc(body);
  };
  QByteArray header;
  QDataStream h(&header, QIODevice::WriteOnly);
  h << quint32(side) << quint32(side) << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
  QByteArray rows;
  const QByteArray row = QByteArray(1, '\0') + QByteArray(qsizetype(side) * 3, '\xFF');
  rows.reserve(row.size() * side);
  for (int i = 0; i < side; ++i) rows += row;
  chunk("IHDR", header);
  chunk("IDAT", qCompress(rows, 9).mid(4));  // a zlib stream after qCompress's length
  chunk("IEND", QByteArray());
  return png;
}

// Makes the pictures a case names in `dir`.
inline void makeLargePictures(const HostileDocumentCase& c, const QString& dir) {
  if (c.largePictures == 0) return;
  const QByteArray png = whitePng(kLargePictureSide);
  for (int i = 0; i < c.largePictures; ++i) {
    QFile f(dir + QStringLiteral("/large%1.png").arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(png), png.size());
  }
}

inline std::vector<HostileDocumentCase> hostileDocumentCases() {
  const std::string normal = "1 2 3 1 / 3 4 5 0 \"";
  std::vector<HostileDocumentCase> cases;

  // Sizes and numbers: totals of memory, linear work, numbers past their type.
  {
    const std::string lines = [](int count) {
      return "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs) "
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
             ") SELECT 0, 1, 900, 1500 + i, 11000, 2100 + i, '1 \"', -1, 'DQY', 'rododudarodo', 16 FROM n;";
    }(5999);
    cases.push_back({"6000 one-bar score lines on one page", "1 \"", lines, true});
    cases.push_back({"2000 one-bar lines above a text record of 1 MB", "1 \"",
                     [] {
                       return "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs) "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                              "SELECT 0, 1, 900, 1500 + i, 11000, 2100 + i, '1 \"', -1, 'DQY', 'rododudarodo', 16 "
                              "FROM n; INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, exp) VALUES "
                              "(0, 0, 900, 5000, 11000, 8000, " + sqlText(repeated("x", 1 << 20)) +
                              ", 0, 'JJ', 'Liberation Serif', 12, '0,');";
                     }(),
                     true});
    cases.push_back({"100000 nested grace openers around one note",
                     repeated("!", 100000) + "z1" + repeated("@", 100000) + " \"", "", true});
    for (const char* field : {"t", "fc"})
      for (const char* value : {"1e300", "9e999", "9223372036854775807"})
        cases.push_back({std::string(field) + " = " + value, normal,
                         "UPDATE mem SET " + std::string(field) + " = " + value, false,
                         field[0] == 't' ? "field t" : "field fc"});
    // Outside values quoted whole made messages of a megabyte, which the window laid out for minutes.
    cases.push_back({"a text record whose font name is 1 MB", normal,
                     "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, exp) VALUES "
                     "(0, 0, 900, 5000, 5000, 5700, 'Title', 0, 'JJ', " + sqlText(repeated("F", 1 << 20)) +
                         ", 12, '0,')",
                     true});
    cases.push_back({"a position of 1 MB of text", normal, "UPDATE mem SET x = " + sqlText(repeated("a", 1 << 20)),
                     false, "not a number"});
    std::string pictures;
    for (int i = 0; i < 14; ++i)
      pictures += "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, exp) VALUES (0, 3, 900, " +
                  std::to_string(3000 + i * 800) + ", 3000, " + std::to_string(3700 + i * 800) +
                  ", '>img1[DIR]/large" + std::to_string(i) + ".png', 0, 'JJ', 'Liberation Sans', 11, '0,');";
    cases.push_back({"14 pictures of 40 Mpx", normal, pictures, true, nullptr, 14});
  }

  // Fields and tables a file lacks or holds wrongly. The window rebuilds every document it
  // opens in the current tables (a missing field reads as empty there), unless it is of a newer
  // version, which it opens as it is.
  {
    const auto noField = [&](const char* table, const char* field, const char* refusal) {
      return HostileDocumentCase{std::string("no ") + field + " field in " + table, normal,
                                 std::string("ALTER TABLE ") + table + " DROP COLUMN " + field, false, refusal};
    };
    cases.push_back(noField("mem", "draw", "table mem has no field draw"));
    cases.push_back(noField("mem", "datap", "table mem has no field datap"));
    cases.push_back(noField("header", "picw", "table header has no field picw"));
    cases.push_back({"a newer version without mem.draw", normal,
                     "UPDATE header SET ver = '6;'; ALTER TABLE mem DROP COLUMN draw", false,
                     "table mem has no field draw", 0, "table mem has no field draw"});
    cases.push_back({"a view over a table that is gone in place of mem", normal,
                     "ALTER TABLE mem RENAME TO c; CREATE VIEW mem AS SELECT * FROM c; DROP TABLE c", false,
                     "no such table: mem", 0, nullptr, true});
    cases.push_back({"a text in x", normal, "UPDATE mem SET x = 'abc'", false, "not a number: abc"});
    cases.push_back({"an infinite y", normal, "UPDATE mem SET y = 9e999", false, "field y: out of single range"});
    cases.push_back({"the last record number taken", normal, "UPDATE mem SET bh = 2147483647", true});
  }
  return cases;
}

}  // namespace cantivo::test_support
