/*
 * Runs one edit through a separate RecordOperations that shares the fixture's cursor but uses the
 * real DocumentUndoRecorder over UndoCommands and a SnapshotStore. It checks that the snapshot
 * holds the record's old text, the working file holds the new text, and the document is marked
 * modified with one undo step.
 */
#include "document/records/undo_recorder.h"

#include <gtest/gtest.h>

#include "document/schema/document_schema.h"
#include "document/undo/undo_commands.h"
#include "records_fixture.h"

namespace cantivo::document::records_testing {
namespace {

// The real snapshot step, taken while the working copy is open on the shared cursor.
TEST_F(RecordsTest, SnapshotHoldsTheStateBeforeTheCommand) {
  // Snapshots go to a "doc" folder inside the test's temporary folder.
  const QString folder = QString::fromStdString((dir / "doc").string());
  const UndoCommands commands{SnapshotStore(folder)};
  OpenDocument document;
  document.WorkingCopyPath = QString::fromStdString((dir / "doc.cvd").string());
  // Snapshot paths are keyed by this number, as the path(7, 0) lookup below shows.
  document.workingCopyNumber = 7;
  DocumentUndoRecorder recorder(commands, document);
  RecordOperations real(*cursor, session, context, panel,
                        RecordServices{recorder, selection, host, ui, measure, pictures});

  // The edit session points at the row and carries new visible text, which changrecord writes into
  // datap.
  const RecordId kept = add({.datap = "before"});
  session.visible = true;
  session.text = "after";
  session.EditRecordId = kept;
  ASSERT_EQ(real.changrecord(), ChangeResult::kWritten);

  EXPECT_TRUE(document.DocModified);
  EXPECT_EQ(document.undo.UndoPosition, 1);
  // path(7, 0) is the first snapshot of working copy 7. It is opened as its own database to read
  // its mem table.
  const QString snapshot = commands.store().path(7, 0);
  db::Database copy = db::Database::open(snapshot.toStdString());
  db::Recordset rs(copy, memTable());
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.value("datap").toText(), "before");
  EXPECT_EQ(field(kept, "datap"), "after");
}

}  // namespace
}  // namespace cantivo::document::records_testing
