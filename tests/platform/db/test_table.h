/*
 * Shared setup for the database tests. It provides two table definitions, a helper that turns a
 * thrown DbError into its number, and a fixture that gives each test a new folder holding one
 * database with both tables created. Tests reach that database through db() and may close and
 * reopen it through file.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/table_def.h"

namespace cantivo::db::testing {

// Each entry gives a name and type, then a default value: the numeric fields default to 0, which
// the addNew test reads back.
inline constexpr FieldDef kRowFields[] = {
    {"bh", FieldType::kAutoNumber},
    {"y", FieldType::kSingle, 0, true},
    {"t", FieldType::kInteger, 0, true},
    {"p", FieldType::kInteger, 0, true},
    {"fc", FieldType::kLong, 0, true},
    {"k", FieldType::kByte, 0, true},
    {"fb", FieldType::kBoolean},
    {"bak", FieldType::kText},
    {"exp", FieldType::kText},
    {"draw", FieldType::kMemo},
};
inline const TableDef kRows{"mem", kRowFields};

inline constexpr FieldDef kPlainFields[] = {
    {"n", FieldType::kText},
    {"q", FieldType::kInteger, 7, true},
};
inline const TableDef kPlain{"tract", kPlainFields};

// Runs f and returns the error number it raised, 0 when none.
inline int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DbError& e) {
    return e.number();
  }
  return 0;
}

// A fresh folder per test with one database holding both tables.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id plus a per-process counter keeps folders apart, both across test processes
    // and across tests within one process.
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("cantivo_db_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Clears anything left from an earlier run under the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "doc.cvd").string();
    file.emplace(Database::create(path));
    db().createTable(kRows);
    db().createTable(kPlain);
  }
  void TearDown() override {
    // The database is closed before its folder is removed.
    file.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::string path;
  // Optional, so a test can close the database and emplace a reopened one at the same path.
  std::optional<Database> file;
  Database& db() { return *file; }
};

}  // namespace cantivo::db::testing
