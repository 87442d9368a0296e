// A scratch file (a working copy) whose process is killed while it edits opens whole: every
// commit made before the kill is there, nothing of the commit that was under way.
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/test_table.h"

namespace cantivo::db {
namespace {

using testing::DbTest;
using testing::kRows;

constexpr int kCommitted = 25;

std::string displayListOf(int n) { return "list " + std::to_string(n) + std::string(1500, 'x'); }

// One edit as the window makes it: the record and then its display list, in one commit.
void edit(Database& file, int n) {
  Transaction action(file);
  Recordset rs(file, kRows);
  rs.addNew();
  rs.set("bak", std::to_string(n));
  rs.update();
  rs.moveToKey(*rs.lastModified());
  rs.edit();
  rs.set("draw", displayListOf(n));
  rs.update();
  action.commit();
}

// The child: kCommitted edits, then, when asked, a commit under way that is large enough to
// be written into the file before it ends; it reports and waits to be killed.
[[noreturn]] void editUntilKilled(const std::string& path, bool midCommit, int report) {
  try {
    Database file = Database::open(path, Database::Durability::kScratch);
    for (int n = 0; n < kCommitted; ++n) edit(file, n);
    std::optional<Transaction> open;
    if (midCommit) {
      open.emplace(file);
      Recordset rs(file, kRows);
      for (int n = 0; n < 6000; ++n) {
        rs.addNew();
        rs.set("bak", "unfinished");
        rs.set("draw", displayListOf(n));
        rs.update();
      }
    }
    const char done = 'k';
    (void)!::write(report, &done, 1);
    for (;;) ::pause();  // with the file and the commit still open
  } catch (...) {
    ::_exit(2);
  }
}

std::string integrityOf(const std::string& path) {
  sqlite3* handle = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(handle);
  return out;
}

TEST_F(DbTest, AScratchFileKilledWhileEditedOpensWhole) {
  struct Case {
    const char* name;
    bool midCommit;
  };
  for (const Case& c : {Case{"between commits", false}, Case{"in a commit written into the file", true}}) {
    SCOPED_TRACE(c.name);
    const std::string work = (dir / (std::string("work ") + (c.midCommit ? "1" : "0") + ".tmp")).string();
    {
      Database made = Database::create(work);
      made.createTable(kRows);
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      editUntilKilled(work, c.midCommit, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char got = 0;
    const bool reported = ::read(pipeFds[0], &got, 1) == 1;
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(reported) << "the child stopped before it was killed";
    ASSERT_TRUE(WIFSIGNALED(status));
    if (c.midCommit) {
      EXPECT_TRUE(std::filesystem::exists(work + "-journal")) << "the commit was under way";
    }

    Database reopened = Database::open(work, Database::Durability::kScratch);
    Recordset rs(reopened, kRows);
    int n = 0;
    for (; !rs.eof(); rs.moveNext(), ++n) {
      EXPECT_EQ(rs.value("bak").toText(), std::to_string(n));
      EXPECT_EQ(rs.value("draw").toText(), displayListOf(n)) << "a record and its display list";
    }
    EXPECT_EQ(n, kCommitted);
    reopened.close();
    EXPECT_FALSE(std::filesystem::exists(work + "-journal"));
    EXPECT_EQ(integrityOf(work), "ok");
  }
}

}  // namespace
}  // namespace cantivo::db
