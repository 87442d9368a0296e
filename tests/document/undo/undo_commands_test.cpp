/*
 * Exercises UndoCommands, which keep each document's earlier states as files in a SnapshotStore
 * named by working-copy number and slot. undoSave copies the working copy into the next slot
 * before an edit, and Undo and Redo load a snapshot through the document's DocHost. Each step
 * updates UndoPosition, UndoTop and the enable flags in the document's undo state. Twenty slots
 * are reused in a ring, so only the latest twenty states can be reached. Each case checks the
 * loaded content, the numbers, the outcome and DocModified.
 */
#include "document/undo/undo_commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <ostream>
#include <vector>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/undo/file_copy.h"
#include "document/undo/undo_test_support.h"

namespace cantivo::document {
namespace {

using testing::DocHost;

// One document with its working copy and snapshot folder in a temporary folder.
struct Desk {
  // Members are built in declaration order, so dir exists before store uses its path, and store
  // exists before commands takes it.
  Desk() : store(dir.path() + "/doc") { QDir().mkpath(store.folder()); }

  // Each document gets its own working copy, a copy of the template, and a host that reads and
  // writes it.
  OpenDocument& open(int workingCopyNumber) {
    auto doc = std::make_unique<OpenDocument>();
    doc->workingCopyNumber = workingCopyNumber;
    doc->WorkingCopyPath = QStringLiteral("%1/doc/%2.tmp").arg(dir.path()).arg(workingCopyNumber);
    testing::copyTemplate(doc->WorkingCopyPath);
    docs.push_back(std::move(doc));
    hosts.push_back(std::make_unique<DocHost>(*docs.back()));
    return *docs.back();
  }

  QTemporaryDir dir;
  SnapshotStore store;
  UndoCommands commands{store};
  // Held by unique_ptr so the references returned by open stay valid when the vectors grow.
  std::vector<std::unique_ptr<OpenDocument>> docs;
  std::vector<std::unique_ptr<DocHost>> hosts;
};

// One operation repeated times, then the content, position, top and flags expected afterwards.
struct Step {
  char op;  // 'E' edit, 'U' undo, 'R' redo
  int times;
  const char* content;  // the document afterwards
  int position;
  int top;
  bool undoOn;
  bool redoOn;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class UndoSequenceTest : public ::testing::TestWithParam<Sequence> {};

// Every edit saves a snapshot first and then writes "v" with the edit count, so the content names
// the state reached.
TEST_P(UndoSequenceTest, StatesAndLoadedContent) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  host.write("v0");
  int edits = 0;
  for (const Step& step : GetParam().steps) {
    for (int i = 0; i < step.times; ++i) {
      switch (step.op) {
        case 'E':
          ASSERT_TRUE(desk.commands.undoSave(doc));
          host.write("v" + std::to_string(++edits));
          break;
        case 'U': desk.commands.Undo(doc, host); break;
        case 'R': desk.commands.Redo(doc, host); break;
      }
      // Every undo, redo and edit, even one that changes nothing, must leave the document marked
      // modified.
      ASSERT_TRUE(doc.DocModified) << step.op << " left the document unmodified";
    }
    SCOPED_TRACE(std::string(GetParam().name) + ", after " + step.op + " x" +
                 std::to_string(step.times));
    EXPECT_EQ(host.content(), step.content);
    EXPECT_EQ(doc.undo.UndoPosition, step.position);
    EXPECT_EQ(doc.undo.UndoTop, step.top);
    EXPECT_EQ(doc.undo.undoEnabled, step.undoOn);
    EXPECT_EQ(doc.undo.redoEnabled, step.redoOn);
  }
}

// With twenty slots, undo stops nineteen states below the top: 25 edits reach down to v6. The redo
// flag goes off only after a redo tried at the top, as OneEditUndoRedoRedo shows. In the
// fifteen-undos case, the edit at v10 sets position and top to 11, but the floor stays at 6.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoSequenceTest,
    ::testing::Values(
        Sequence{"OneEditUndoRedoRedo",
                 {{'E', 1, "v1", 1, 1, true, false},
                  {'U', 1, "v0", 0, 1, false, true},
                  {'R', 1, "v1", 1, 1, true, true},
                  {'R', 1, "v1", 1, 1, true, false},
                  {'R', 1, "v1", 1, 1, true, false}}},
        Sequence{"TwentyFiveEditsUndoToTheFloor",
                 {{'E', 25, "v25", 25, 25, true, false},
                  {'U', 1, "v24", 24, 25, true, true},
                  {'U', 17, "v7", 7, 25, true, true},
                  {'U', 1, "v6", 6, 25, false, true},
                  {'U', 3, "v6", 6, 25, false, true},
                  {'R', 19, "v25", 25, 25, true, true},
                  {'R', 1, "v25", 25, 25, true, false}}},
        Sequence{"TwentyFiveEditsFifteenUndosOneEdit",
                 {{'E', 25, "v25", 25, 25, true, false},
                  {'U', 15, "v10", 10, 25, true, true},
                  {'E', 1, "v26", 11, 11, true, true},
                  {'U', 1, "v10", 10, 11, true, true},
                  {'U', 4, "v6", 6, 11, false, true},
                  {'U', 1, "v6", 6, 11, false, true},
                  {'R', 4, "v10", 10, 11, true, true},
                  {'R', 1, "v26", 11, 11, true, true},
                  {'R', 1, "v26", 11, 11, true, false}}},
        // Ring boundaries: twenty snapshots still reach the first, twenty-one do not.
        Sequence{"NineteenEditsReachTheOpeningState",
                 {{'E', 19, "v19", 19, 19, true, false}, {'U', 19, "v0", 0, 19, false, true}}},
        Sequence{"TwentyEditsLoseTheOpeningState",
                 {{'E', 20, "v20", 20, 20, true, false}, {'U', 19, "v1", 1, 20, false, true}}},
        Sequence{"UndoRedoUndoAgain",
                 {{'E', 3, "v3", 3, 3, true, false},
                  {'U', 2, "v1", 1, 3, true, true},
                  {'R', 1, "v2", 2, 3, true, true},
                  {'U', 1, "v1", 1, 3, true, true},
                  {'R', 2, "v3", 3, 3, true, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A document with no snapshots loads nothing and stays unmodified.
TEST(UndoCommandsTest, NewDocumentHasNothingToUndoOrRedo) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kNothing);
  EXPECT_EQ(desk.commands.Redo(doc, host), UndoOutcome::kNothing);
  EXPECT_TRUE(host.loads.empty());
  EXPECT_FALSE(doc.DocModified);
}

// Slot numbers wrap modulo 20, so 22 saves fill t7_0 to t7_19, and number 21 maps back to slot 1.
TEST(UndoCommandsTest, SnapshotsAreNamedByWorkingCopyAndSlot) {
  Desk desk;
  OpenDocument& doc = desk.open(7);
  for (int i = 0; i < 22; ++i) desk.commands.undoSave(doc);
  EXPECT_TRUE(QFile::exists(desk.store.folder() + "/t7_0.udo"));
  EXPECT_TRUE(QFile::exists(desk.store.folder() + "/t7_19.udo"));
  EXPECT_FALSE(QFile::exists(desk.store.folder() + "/t7_20.udo"));
  EXPECT_EQ(SnapshotStore::fileName(7, 21), "t7_1.udo");
}

// Tabs close and open between edits; each document only ever loads its own snapshots.
TEST(UndoCommandsTest, ClosingAnEarlierTabKeepsEachDocumentsOwnHistory) {
  Desk desk;
  OpenDocument& first = desk.open(0);
  OpenDocument& second = desk.open(1);
  DocHost& firstHost = *desk.hosts[0];
  DocHost& secondHost = *desk.hosts[1];
  firstHost.write("first 0");
  secondHost.write("second 0");
  for (int i = 1; i <= 3; ++i) {
    desk.commands.undoSave(first);
    firstHost.write("first " + std::to_string(i));
    desk.commands.undoSave(second);
    secondHost.write("second " + std::to_string(i));
  }
  // The first tab closes: the second moves to tab position 0. A third document opens with
  // the next working-copy number and is edited.
  desk.hosts.erase(desk.hosts.begin());
  desk.docs.erase(desk.docs.begin());
  OpenDocument& third = desk.open(2);
  DocHost& thirdHost = *desk.hosts.back();
  thirdHost.write("third 0");
  desk.commands.undoSave(third);
  thirdHost.write("third 1");

  // The second document keeps working-copy number 1 after moving to tab position 0, so its history
  // stays in t1_ files.
  EXPECT_EQ(desk.commands.Undo(second, secondHost), UndoOutcome::kLoaded);
  EXPECT_EQ(secondHost.content(), "second 2");
  desk.commands.Undo(second, secondHost);
  desk.commands.Undo(second, secondHost);
  EXPECT_EQ(secondHost.content(), "second 0");
  EXPECT_EQ(desk.commands.Undo(third, thirdHost), UndoOutcome::kLoaded);
  EXPECT_EQ(thirdHost.content(), "third 0");
  EXPECT_EQ(desk.commands.Redo(second, secondHost), UndoOutcome::kLoaded);
  EXPECT_EQ(secondHost.content(), "second 1");
  for (const QString& name : secondHost.loads) EXPECT_TRUE(name.startsWith("t1_")) << name.toStdString();
}

// With the working copy missing, undoSave fails and the undo numbers stay at their defaults, yet
// the document is still marked modified.
TEST(UndoCommandsTest, FailedSnapshotKeepsPositionButMarksModified) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  desk.hosts.clear();
  doc.WorkingCopyPath = desk.dir.path() + "/missing.tmp";
  EXPECT_FALSE(desk.commands.undoSave(doc));
  EXPECT_EQ(doc.undo, UndoState{});
  EXPECT_TRUE(doc.DocModified);
}

// A write in progress on the working copy (its journal exists) makes the current state
// impossible to keep; Undo then changes nothing instead of losing it.
TEST(UndoCommandsTest, UndoStopsWhenTheCurrentStateCannotBeKept) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  host.write("v0");
  desk.commands.undoSave(doc);
  host.write("v1");
  const UndoState before = doc.undo;
  {
    // The open transaction leaves a journal on the working copy, so the current state cannot be
    // snapshotted and Undo stops with kStoreFailed.
    db::Transaction pending(host.file());
    host.write("v2 half written");
    EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kStoreFailed);
  }
  EXPECT_EQ(doc.undo, before);
  EXPECT_TRUE(host.loads.empty());
  EXPECT_EQ(host.content(), "v1");
  // Once the transaction is gone, the same Undo goes through.
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kLoaded);
  EXPECT_EQ(host.content(), "v0");
}

// Snapshots that went with their folder are not loaded: Undo and Redo change nothing.
TEST(UndoCommandsTest, SnapshotsThatAreGoneAreNotLoaded) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  host.write("v0");
  desk.commands.undoSave(doc);
  host.write("v1");
  desk.commands.undoSave(doc);
  host.write("v2");
  ASSERT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kLoaded);
  ASSERT_EQ(host.content(), "v1");
  // Removing slots 0 and 2 leaves neither the undo nor the redo target, so both fail without
  // moving the numbers or loading.
  for (const int number : {0, 2}) ASSERT_TRUE(QFile::remove(desk.store.path(0, number)));
  const UndoState before = doc.undo;
  const std::size_t loads = host.loads.size();
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kLoadFailed);
  EXPECT_EQ(desk.commands.Redo(doc, host), UndoOutcome::kLoadFailed);
  EXPECT_EQ(doc.undo, before);
  EXPECT_EQ(host.loads.size(), loads);
  EXPECT_EQ(host.content(), "v1");
}

// Pending editor text is restored first with kEditorRestored and no load. The next Undo loads the
// snapshot and clears the editor exactly once.
TEST(UndoCommandsTest, ChangedEditorTextIsRestoredInsteadOfReloading) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  desk.commands.undoSave(doc);
  host.write("v1");
  host.editorChanged = true;
  const UndoState before = doc.undo;
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kEditorRestored);
  EXPECT_EQ(doc.undo, before);
  EXPECT_TRUE(host.loads.empty());
  EXPECT_EQ(host.content(), "v1");
  host.editorChanged = false;
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kLoaded);
  EXPECT_EQ(host.editorCleared, 1);
}

// The editor is restored even when undo is disabled, and the next Undo has nothing to do.
TEST(UndoCommandsTest, ChangedEditorTextIsRestoredInADocumentWithoutSnapshots) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  ASSERT_FALSE(doc.undo.undoEnabled);
  host.editorChanged = true;
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kEditorRestored);
  host.editorChanged = false;
  EXPECT_EQ(desk.commands.Undo(doc, host), UndoOutcome::kNothing);
  EXPECT_TRUE(host.loads.empty());
}

// t0_1.udo holds v1, saved before the second edit, and the surrounding spaces are trimmed. Loading
// it keeps position 3, so the following Undo loads slot 2 and gives v2.
TEST(UndoCommandsTest, HistoryLoadKeepsUndoNumbersAndLeavesTheDocumentModified) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  host.write("v0");
  for (int i = 1; i <= 3; ++i) {
    desk.commands.undoSave(doc);
    host.write("v" + std::to_string(i));
  }
  doc.DocModified = false;  // as after a save
  const UndoState before = doc.undo;
  EXPECT_EQ(desk.commands.loadHistoryFile(doc, host, "  t0_1.udo  "), UndoOutcome::kLoaded);
  EXPECT_EQ(host.content(), "v1");
  EXPECT_EQ(doc.undo, before);
  EXPECT_TRUE(doc.DocModified);
  // Undo still goes on from where the numbers say.
  desk.commands.Undo(doc, host);
  EXPECT_EQ(host.content(), "v2");
}

// Names with a path part, an absolute path, an empty name or another extension are all refused
// with no load.
TEST(UndoCommandsTest, HistoryRefusesNamesOutsideTheSnapshotFolder) {
  Desk desk;
  OpenDocument& doc = desk.open(0);
  DocHost& host = *desk.hosts.back();
  for (const char* name : {"../0.tmp", "/etc/passwd", "sub/t0_0.udo", "", "t0_0.tmp"}) {
    EXPECT_EQ(desk.commands.loadHistoryFile(doc, host, name), UndoOutcome::kLoadFailed) << name;
  }
  EXPECT_TRUE(host.loads.empty());
}

}  // namespace
}  // namespace cantivo::document
