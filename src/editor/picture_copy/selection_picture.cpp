#include "editor/picture_copy/selection_picture.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include "document/schema/document_schema.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "render/page_output/area_clipboard.h"

namespace cantivo::editor::picture_copy {
namespace {

std::unique_ptr<QMimeData> failed(QString* error, const QString& why) {
  if (error) *error = why;
  return nullptr;
}

// Keeps only the selected records of the scratch copy.
void keepOnly(db::Database& scratch, const std::vector<SelRecordId>& ids) {
  db::Recordset mem(scratch, document::memTable());
  db::Transaction commit(mem);
  for (; !mem.eof(); mem.moveNext()) {
    if (std::find(ids.begin(), ids.end(), mem.key()) == ids.end()) mem.remove();
  }
  commit.commit();
}

// The box around every selected record, in twips at zoom 1.
std::optional<SelBox> unionOfSlots(const SelectionSet& selection) {
  std::optional<SelBox> out;
  for (int i = 0; i < selection.slotCount(); ++i) {
    const SelSlot& s = selection.slot(i);
    if (!s.occupied) continue;
    const SelBox b{std::min(s.box.x1, s.box.x2), std::min(s.box.y1, s.box.y2), std::max(s.box.x1, s.box.x2),
                   std::max(s.box.y1, s.box.y2)};
    if (!out) {
      out = b;
      continue;
    }
    out->x1 = std::min(out->x1, b.x1);
    out->y1 = std::min(out->y1, b.y1);
    out->x2 = std::max(out->x2, b.x2);
    out->y2 = std::max(out->y2, b.y2);
  }
  return out;
}

}  // namespace

std::unique_ptr<QMimeData> selectionPicture(db::Database& document, const SelectionSet& selection,
                                            int page, const render::output::PageOutputOptions& options,
                                            const render::compositor::PageView& view, QString* error) {
  const std::vector<SelRecordId> ids = selection.selectedIds();
  // The frame is the selection's overall box, which grows over every box drawn since the
  // selection was made; a selection not drawn yet takes the union of its slots.
  const std::optional<SelBox> box = selection.overallBox() ? selection.overallBox() : unionOfSlots(selection);
  if (ids.empty() || !box) return failed(error, QStringLiteral("nothing is selected"));
  QTemporaryDir dir;
  if (!dir.isValid()) return failed(error, dir.errorString());
  const QString scratchPath = dir.filePath(QStringLiteral("E2R4TYUU5BN78CH.tmp"));
  if (!QFile::copy(QString::fromStdString(document.path()), scratchPath)) {
    return failed(error, QStringLiteral("cannot copy the document"));
  }
  QFile::setPermissions(scratchPath, QFile::ReadOwner | QFile::WriteOwner);
  try {
    db::Database scratch = db::Database::open(scratchPath.toStdString(), db::Database::Durability::kScratch);
    keepOnly(scratch, ids);
    render::output::PageOutputOptions once = options;
    once.storeDisplayLists = false;  // the scratch copy is drawn once and thrown away
    render::output::DocumentPageOutput output(scratch, once);
    output.setBaseView(view);
    const QRectF area(QPointF(box->x1, box->y1), QPointF(box->x2, box->y2));
    return render::output::areaMimeData(output.scene(page), output.view(page, 1), area, error);
  } catch (const db::DbError& e) {
    return failed(error, QString::fromStdString(e.what()));
  }
}

}  // namespace cantivo::editor::picture_copy
