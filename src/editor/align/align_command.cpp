/*
 * Aligns the selected records. runAlign reads each occupied selection slot's box through an
 * AlignStore, computes aligned boxes with alignedBoxes, writes them back together and updates the
 * selection's own copies. RecordsAlignStore finds a box by its "bh" id in the mem table and makes
 * all moves inside one transaction, which is committed only after every move succeeded.
 */
#include "editor/align/align_command.h"

#include "document/schema/document_schema.h"
#include "platform/db/database.h"

namespace cantivo::editor {

AlignResult runAlign(AlignCommand command, SelectionSet& selection, AlignStore& store,
                     double pageWidthTwips) {
  AlignParams params;
  params.pageWidthTwips = pageWidthTwips;
  // Same distance takes its snapshot before it asks; with nothing selected it has no first
  // record to ask about, while the others tell the user to select first.
  if (command == AlignCommand::kSameDistance) store.undoSave();
  if (selection.empty()) {
    if (command != AlignCommand::kSameDistance) store.showMessage(QStringLiteral("Err_SelectFirst"));
    return AlignResult::kNothingSelected;
  }
  if (command == AlignCommand::kSameDistance) {
    const std::optional<int> step = store.askDistance();
    // For same distance a cancel comes after its snapshot was already taken.
    if (!step) return AlignResult::kCancelled;
    params.distanceTwips = *step;
  }

  std::vector<int> taken;
  std::vector<SelBox> boxes;
  // taken keeps the slot index of each box, so aligned[k] belongs to slot taken[k]; unoccupied
  // slots are skipped.
  for (int i = 0; i < selection.slotCount(); ++i) {
    const SelSlot& s = selection.slot(i);
    if (!s.occupied) continue;
    const std::optional<SelBox> box = store.recordBox(s.id);
    // One unreadable record stops the command before any box is written and, except for same
    // distance, before any snapshot.
    if (!box) {
      store.showMessage(QStringLiteral("Err_AlignFail"));
      return AlignResult::kFailed;
    }
    taken.push_back(i);
    boxes.push_back(*box);
  }

  // The snapshot comes only once every box was read, so a failed read leaves no snapshot behind.
  if (command != AlignCommand::kSameDistance) store.undoSave();
  params.slotNumbers = taken;
  const std::vector<SelBox> aligned = alignedBoxes(command, boxes, params);
  std::vector<std::pair<SelRecordId, SelBox>> writes;
  for (size_t k = 0; k < taken.size(); ++k) writes.emplace_back(selection.slot(taken[k]).id, aligned[k]);
  if (!store.writeBoxes(writes)) {
    store.showMessage(QStringLiteral("Err_AlignFail"));
    // The redraw happens on failure too.
    store.printdata();
    return AlignResult::kFailed;
  }
  // Slots of other pages are not refreshed by the redraw: they take their boxes now.
  for (size_t k = 0; k < taken.size(); ++k) {
    const SelSlot& s = selection.slot(taken[k]);
    const SelBox& b = aligned[k];
    selection.UpdateSelRecBox(s.id, b.x1, b.y1, b.x2, b.y2, s.page);
  }
  store.printdata();
  return AlignResult::kAligned;
}

std::optional<SelBox> RecordsAlignStore::recordBox(SelRecordId id) {
  try {
    cursor_.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    // eof means no record has this id.
    if (cursor_.eof()) return std::nullopt;
    return SelBox{float(cursor_.value("x").toDouble()), float(cursor_.value("y").toDouble()),
                  float(cursor_.value("w").toDouble()), float(cursor_.value("h").toDouble())};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool RecordsAlignStore::writeBoxes(const std::vector<std::pair<SelRecordId, SelBox>>& boxes) {
  try {
    // Every move happens in this transaction; a failed move or exception returns before commit.
    db::Transaction tx(cursor_);
    for (const auto& [id, b] : boxes) {
      if (!records_.MoveRecByID(id, b.x1, b.y1, b.x2, b.y2)) return false;  // rolled back
    }
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}


}  // namespace cantivo::editor
