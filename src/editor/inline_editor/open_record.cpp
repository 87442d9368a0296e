/*
 * Opens a single selected record of the in-memory table in the inline editor, and finds the record
 * under a page point. The opener first rejects wrong selection counts, missing rows, records whose
 * bak starts with the link tag, and symbol texts. It then reads the box, layer, font and exp
 * before switching the layer, because the switch empties the session. Only after that does it fill
 * the session and have the host show the editor. The hit test queries the rows whose box contains
 * the point and keeps the last match of the current layer, else of any layer.
 */
#include "editor/inline_editor/open_record.h"

#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"

namespace cantivo::editor::inline_editor {
namespace {

using db::Op;
using db::Query;

// A bak value starting with this tag marks a record that may not be edited.
constexpr std::string_view kLinkTag = "LINK";

}  // namespace

OpenResult mnupop2BianJi(db::Recordset& cursor, const document::RecordSelection& selection,
                         document::EditSession& session, const document::RecordContext& context,
                         document::RecordHost& host, document::RecordUi& ui) {
  const std::vector<document::RecordId> ids = selection.selectedIds();
  // No selection and several selected records both give kNotSingle.
  if (ids.size() != 1) return OpenResult::kNotSingle;
  const document::RecordId id = ids.front();
  cursor.open(document::memTable(), Query().where("bh", Op::kEq, static_cast<long long>(id)));
  if (cursor.eof()) return OpenResult::kMissing;

  const std::string bak = cursor.value("bak").toText();
  // compare(0, n, tag) == 0 is a prefix test; a bak shorter than the tag compares unequal and
  // passes.
  if (bak.compare(0, kLinkTag.size(), kLinkTag) == 0) {
    ui.showHtmlMessage(QStringLiteral("Err_OprNotAllowed"), QStringLiteral("Err_RecordLocked"));
    return OpenResult::kLocked;
  }
  const std::string datap = cursor.value("datap").toText();
  const bool note = cursor.value("note").toBool();
  // Only a non-note record whose text starts with '>' is refused; a note record with such text
  // still opens.
  if (!note && !datap.empty() && datap.front() == '>') return OpenResult::kSymbol;

  const double x = cursor.value("x").toDouble();
  const double y = cursor.value("y").toDouble();
  const double w = cursor.value("w").toDouble();
  const double h = cursor.value("h").toDouble();
  const int layer = static_cast<int>(cursor.value("t").toInt());
  document::EditorFont font;
  font.name = cursor.value("fn").toText();
  font.sizePoints = static_cast<float>(cursor.value("fs").toDouble());
  font.colour = static_cast<std::int32_t>(cursor.value("fc").toInt());
  font.bold = cursor.value("fb").toBool();
  font.italic = cursor.value("fi").toBool();
  // Kept as a Value so a null exp can become an empty string below.
  const db::Value exp = cursor.value("exp");

  // The layer switch empties the editor and `PendingExp`; what is read here comes after it.
  host.selectLayer(layer);
  session.EditRecordId = id;
  session.Left = static_cast<float>(x * context.zoomX);
  session.Top = static_cast<float>(y * context.zoomY);
  // w and h are the right and bottom edges, not sizes. Example: x 1000, w 3000 and zoomX 0.5 give
  // Left 500 and Width 1000.
  session.Width = static_cast<float>((w - x) * context.zoomX);
  session.Height = static_cast<float>((h - y) * context.zoomY);
  session.font = font;
  session.text = datap;
  session.PendingExp = exp.isNull() ? std::string() : exp.toText();
  host.showEditor();
  return OpenResult::kOpened;
}

document::RecordId recordAt(db::Recordset& cursor, const document::RecordContext& context,
                            double x, double y) {
  document::RecordId anyLayer = 0;
  // Inclusive bounds, as the page hit test has them; later rows lie on top.
  cursor.open(document::memTable(), Query()
                                        .where("p", Op::kEq, context.CurrentPage)
                                        .where("x", Op::kLe, x)
                                        .where("w", Op::kGe, x)
                                        .where("y", Op::kLe, y)
                                        .where("h", Op::kGe, y));
  // Every qualifying row overwrites these ids, so each ends as the last match; 0 stands for no
  // hit.
  document::RecordId inLayer = 0;
  for (; !cursor.eof(); cursor.moveNext()) {
    // Bar-count rows are skipped, so they can never be returned.
    if (cursor.value("bak").toText() == document::kBarCountTag) continue;
    const document::RecordId id = cursor.key();
    if (cursor.value("t").toInt() == context.CurrentLayer) inLayer = id;
    anyLayer = id;
  }
  // Example: rows A on layer 1 and then B on layer 2, with current layer 1, give inLayer A and
  // anyLayer B, and A is returned.
  return inLayer ? inLayer : anyLayer;
}

}  // namespace cantivo::editor::inline_editor
