/*
 * Tests OptionCommands against a copy of the data.dat template placed in a temporary folder named
 * per process, with a fake host that counts undo snapshots and redraws and records error keys.
 * Each command is checked by reading back the header record's packed "sign" string (split on '|')
 * and "ver" string (split on ';'). A stored change must alter only its own field, take one undo
 * snapshot and leave the other string as it was. A repeat apply with nothing changed writes
 * nothing. A failed write puts the running settings back and reports the save error key without a
 * redraw.
 */
#include "editor/options/option_commands.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/options/document_options.h"
#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/recordset.h"

namespace cantivo::editor::options {
namespace {

namespace fs = std::filesystem;
using document::DocumentSettings;

// undoSave always succeeds and only counts calls, so a snapshot count shows how many writes were
// started.
class FakeHost : public OptionHost {
 public:
  db::Database* workingCopy() override { return db; }
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  void optionsChanged() override { ++redraws; }
  void showError(const std::string& key) override { errors.push_back(key); }
  db::Database* db = nullptr;
  int snapshots = 0;
  int redraws = 0;
  std::vector<std::string> errors;
};

class OptionCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes apart, and remove_all
    // clears anything a crashed run left behind.
    dir = fs::temp_directory_path() / ("cantivo_option_commands_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", dir / "doc.cvd");
    // The database lives in an optional so TearDown can close it before the folder is deleted.
    file.emplace(db::Database::open((dir / "doc.cvd").string()));
    host.db = &*file;
    db::Recordset cursor(*file, document::headerTable());
    running = document::LoadOptions(cursor, "Sans");
  }
  void TearDown() override {
    file.reset();
    fs::remove_all(dir);
  }
  // A new cursor on each call reads the field as the commands last wrote it.
  std::string stored(const char* field) {
    db::Recordset cursor(*file, document::headerTable());
    return cursor.value(field).toText();
  }
  fs::path dir;
  std::optional<db::Database> file;
  FakeHost host;
  DocumentSettings running;
};

// The fields of two packed strings that differ.
std::vector<int> differingFields(const std::string& a, const std::string& b, char sep) {
  // An index present in only one list counts as differing, so "a|b" against "a|c|d" gives {1, 2}.
  const auto fa = document::splitPadded(a, sep, 0);
  const auto fb = document::splitPadded(b, sep, 0);
  std::vector<int> out;
  for (size_t i = 0; i < std::max(fa.size(), fb.size()); ++i) {
    if (i >= fa.size() || i >= fb.size() || fa[i] != fb[i]) out.push_back(int(i));
  }
  return out;
}

TEST_F(OptionCommandsTest, EachStoredToggleChangesOnlyItsFieldInOneUndoStep) {
  struct Want {
    const char* id;
    char sep;
    int field;
  } wants[] = {
      {"mnuoptDQSY", '|', 0}, {"mnuoptGCBR", '|', 4},     {"mnuoptPFXJ", '|', 6},
      {"mnuoptmore2(0)", ';', 6}, {"mnuoptMore(2)", ';', 1}, {"mnuoptshowXJS", '|', 33},
  };
  // The count check makes a newly added stored toggle fail this test until it gets a row here.
  ASSERT_EQ(storedToggles().size(), std::size(wants));
  OptionCommands commands(running, host);
  // A stored layout to compare with (the template's fields are empty).
  {
    db::Recordset cursor(*file, document::headerTable());
    // The settings are saved first so that both strings hold fields to compare field by field.
    document::SaveOpt(cursor, running);
  }
  for (const Want& w : wants) {
    const auto& t = *std::find_if(storedToggles().begin(), storedToggles().end(),
                                  [&](const StoredToggle& t) { return std::string(t.id) == w.id; });
    // Both strings are read before the toggle so the test can show which one changed and that the
    // other did not.
    const std::string sign = stored("sign");
    const std::string ver = stored("ver");
    const int snapshots = host.snapshots;
    EXPECT_EQ(commands.toggle(t.field), OptionResult::kStored) << w.id;
    EXPECT_EQ(host.snapshots, snapshots + 1) << w.id;
    const std::string& before = w.sep == '|' ? sign : ver;
    const std::string after = stored(w.sep == '|' ? "sign" : "ver");
    EXPECT_EQ(differingFields(before, after, w.sep), std::vector<int>{w.field}) << w.id;
    EXPECT_EQ(stored(w.sep == '|' ? "ver" : "sign"), w.sep == '|' ? ver : sign) << w.id;
  }
}

// Settings that change only the "ver" fields are applied once, and applying them again must be
// reported as unchanged.
TEST_F(OptionCommandsTest, StoredVerTextAndNoWriteWhenNothingStoredChanges) {
  OptionCommands commands(running, host);
  DocumentSettings next = running;
  next.showFrame = false;
  next.arc2Flat = false;
  next.PageFrame = {1191, 842, 10715, 15996};
  next.arc2FlatLengthTwips = 900;
  next.chordNoteScale = 0.5f;
  ASSERT_EQ(commands.apply(next), OptionResult::kStored);
  // The stored text holds the frame, the length 900 and the scale 0.5 in the order shown, with a
  // ';' after each field.
  EXPECT_EQ(stored("ver"), "5;False;1191;842;10715;15996;False;900;0.5;");
  const int snapshots = host.snapshots;
  // With nothing changed there is no write and no undo snapshot either.
  EXPECT_EQ(commands.apply(next), OptionResult::kUnchanged);
  EXPECT_EQ(host.snapshots, snapshots);
}

TEST_F(OptionCommandsTest, AFailedWriteSetsTheRunningSettingsBackAndIsShown) {
  {
    db::Recordset cursor(*file, document::headerTable());
    // Removing the header record makes the later write fail.
    cursor.remove();
  }
  OptionCommands commands(running, host);
  const DocumentSettings before = running;
  EXPECT_EQ(commands.toggle(&DocumentSettings::showsBarCount), OptionResult::kFailed);
  EXPECT_EQ(running, before);
  EXPECT_EQ(host.errors, std::vector<std::string>{kSaveOptFailedKey});
  // A failed write causes no redraw, and the running settings compare equal to the copy taken
  // before.
  EXPECT_EQ(host.redraws, 0);
}

}  // namespace
}  // namespace cantivo::editor::options
