#pragma once

#include <array>
#include <optional>

#include "document/selection/selection_set.h"
#include "platform/db/recordset.h"

namespace cantivo::editor {

inline constexpr int kScopeLayers = 4;

// What the layer-scope dialog chose: the ticked layers, the picture copy and all pages.
struct LayerScope {
  std::array<bool, kScopeLayers> layers{};
  bool toClipboard = false;  // "Sel2Clipboard"
  bool allPages = false;     // "SelEffOnAllpages"

  bool anyLayer() const;
  bool hasLayer(long long layer) const;
  // The dialog's number: Sel2Clipboard x 10 + SelEffOnAllpages.
  int number() const { return (toClipboard ? 10 : 0) + (allPages ? 1 : 0); }
  // Only the picture copy (the number is exactly 10).
  bool copyOnly() const { return number() == 10; }
};

// The rubber-band selection: clears the selection, then adds in `y` order every record whose
// box centre lies inside the band (edges included), bar-count records excepted. The band is in
// page-picture coordinates. Without a scope: the page's records of every layer, hidden ones
// too; with one: the chosen layers on the page or, with allPages, on every page.
void selectByBand(db::Recordset& cursor, SelectionSet& selection, SelBox band, PageZoom zoom,
                  int page, const std::optional<LayerScope>& scope = std::nullopt);

// Select All: every record of the chosen layers that is shown, on the page or every page, bar
// counts excepted, in `y` order. The selection is cleared first.
void selectAll(db::Recordset& cursor, SelectionSet& selection, const LayerScope& scope,
               const std::array<bool, kScopeLayers>& shownLayers, int page);

}  // namespace cantivo::editor
