/*
 * Adapters between the editor's selection and the document's record layer. SelectionRecords lets
 * record operations read and change the SelectionSet. RecordSelectionStore lets the selection
 * commits reach the working copy through the record operations, the undo recorder and the host's
 * redraw. Both only forward calls and hold references, so the objects they are built on must
 * outlive them.
 */
#pragma once

#include "document/records/record_operations.h"
#include "document/records/record_ports.h"
#include "editor/selection/selection_commit.h"
#include "document/selection/selection_set.h"

namespace cantivo::editor {

// The selection set as the record operations see it.
class SelectionRecords : public document::RecordSelection {
 public:
  explicit SelectionRecords(SelectionSet& selection) : selection_(selection) {}

  std::vector<document::RecordId> selectedIds() const override { return selection_.selectedIds(); }
  void ClearSel() override { selection_.ClearSel(); }
  void ToggleSelRec(document::RecordId id, float x1, float y1, float x2, float y2,
                    int page) override {
    selection_.ToggleSelRec(id, x1, y1, x2, y2, page);
  }

 private:
  SelectionSet& selection_;
};

// Commits of the selection through the record operations of the working copy.
class RecordSelectionStore : public SelectionStore {
 public:
  RecordSelectionStore(document::RecordOperations& records, document::UndoRecorder& undo,
                       document::RecordHost& host)
      : records_(records), undo_(undo), host_(host) {}

  void undoSave() override { undo_.undoSave(); }
  bool MoveRecByID(SelRecordId id, float x1, float y1, float x2, float y2) override {
    return records_.MoveRecByID(id, x1, y1, x2, y2);
  }
  bool RecItemChg(SelRecordId id, const QString& items) override {
    // The command text reaches the record operations as a UTF-8 std::string.
    return records_.RecItemChg(id, items.toStdString());
  }
  void readrecord(SelRecordId id) override { records_.readrecord(id); }
  void printdata() override { host_.printdata(); }

 private:
  document::RecordOperations& records_;
  document::UndoRecorder& undo_;
  document::RecordHost& host_;
};

}  // namespace cantivo::editor
