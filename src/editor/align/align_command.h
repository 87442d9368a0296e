#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "document/records/record_operations.h"
#include "document/selection/selection_set.h"
#include "editor/align/align_table.h"

namespace cantivo::editor {

// What the alignment commands need of the working copy and the window.
class AlignStore {
 public:
  virtual ~AlignStore() = default;
  // The record's box from its row; nothing when it cannot be read.
  virtual std::optional<SelBox> recordBox(SelRecordId id) = 0;
  virtual bool undoSave() = 0;
  // Writes every box, all or none; false when one could not be written.
  virtual bool writeBoxes(const std::vector<std::pair<SelRecordId, SelBox>>& boxes) = 0;
  virtual void printdata() = 0;
  // A message by language key, with the information icon.
  virtual void showMessage(const QString& key) = 0;
  // The step of Same distance from the number box ("Msg_InputDistance", 1000); nothing on Cancel.
  virtual std::optional<int> askDistance() = 0;
};

enum class AlignResult { kAligned, kNothingSelected, kCancelled, kFailed };

// Runs one alignment command on the selected records: one undo snapshot, every box written in
// one transaction, the selection's boxes updated, one redraw. A record that cannot be read or
// written rolls every change back and is reported with "Err_AlignFail".
AlignResult runAlign(AlignCommand command, SelectionSet& selection, AlignStore& store,
                     double pageWidthTwips);

// The alignment store over the record operations of the working copy.
class RecordsAlignStore : public AlignStore {
 public:
  // cursor: any cursor on the working copy of the record operations; the boxes are read and
  // the transaction taken through it.
  RecordsAlignStore(db::Recordset& cursor, document::RecordOperations& records,
                    document::UndoRecorder& undo, document::RecordHost& host,
                    std::function<void(const QString&)> notify, std::function<std::optional<int>()> askDistance)
      : cursor_(cursor), records_(records), undo_(undo), host_(host), notify_(std::move(notify)),
        ask_(std::move(askDistance)) {}

  std::optional<SelBox> recordBox(SelRecordId id) override;
  bool undoSave() override { return undo_.undoSave(); }
  bool writeBoxes(const std::vector<std::pair<SelRecordId, SelBox>>& boxes) override;
  void printdata() override { host_.printdata(); }
  void showMessage(const QString& key) override {
    if (notify_) notify_(key);
  }
  std::optional<int> askDistance() override { return ask_ ? ask_() : std::nullopt; }

 private:
  db::Recordset& cursor_;
  document::RecordOperations& records_;
  document::UndoRecorder& undo_;
  document::RecordHost& host_;
  std::function<void(const QString&)> notify_;
  std::function<std::optional<int>()> ask_;
};

}  // namespace cantivo::editor
