#pragma once

#include <QString>
#include <optional>

#include "document/undo/undo_state.h"

namespace cantivo::document {

// The per-document state kept in the open-document list while the document is not the
// current one. As text: fields each followed by ",":
//   UndoPosition, UndoTop, Redo enabled, Undo enabled, DocModified, page index, highest snapshot
// The page index is empty unless the state was stored by a tab click.
struct TabState {
  UndoState undo;
  int DocModified = 0;
  std::optional<int> pageIndex;

  bool operator==(const TabState&) const = default;
};

// The state of a document that has just been opened.
inline constexpr char kNewTabState[] = "0,0,False,False,0,";

QString tabStateText(const TabState& state);

// Reads a state string; fields that are missing or unreadable keep the start values
// (nothing to undo or redo, unmodified, no page).
TabState HuanYuanCanShu(const QString& text);

}  // namespace cantivo::document
