#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cantivo::editor {

// A record's `bh`.
using SelRecordId = std::int64_t;

// A record's box in twips at zoom 1: left `x`, top `y`, right `w`, bottom `h`.
struct SelBox {
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  friend bool operator==(const SelBox&, const SelBox&) = default;
};

// Horizontal and vertical zoom of the page picture.
struct PageZoom {
  float x = 1;
  float y = 1;
};

// A point in page-picture coordinates: twips at zoom 1 times the zoom.
struct PagePoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// One slot of the set. A freed slot keeps its box and page but counts as absent everywhere.
struct SelSlot {
  SelRecordId id = 0;
  bool occupied = false;
  SelBox box;
  int page = 0;
};

// Which edges a drag step moves.
struct SelEdges {
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
};

// The records selected on the page: slots that are reused but never compacted until the set is
// cleared, the resize handles of a single selected record, and the drag state.
class SelectionSet {
 public:
  static constexpr int kHandleCount = 9;
  // Handles are squares of this many screen pixels at zoom 1.
  static constexpr float kHandlePixels = 3;

  explicit SelectionSet(float twipsPerPixelX = 15, float twipsPerPixelY = 15);

  void ClearSel();
  // Adds the record, or removes it when it is already selected; a removal that leaves one
  // record makes that record a fresh single selection.
  void ToggleSelRec(SelRecordId id, float x1, float y1, float x2, float y2, int page);
  void ToggleSelRec(SelRecordId id, const SelBox& box, int page) {
    ToggleSelRec(id, box.x1, box.y1, box.x2, box.y2, page);
  }
  // Every occupied slot holding id takes the new box and page.
  void UpdateSelRecBox(SelRecordId id, float x1, float y1, float x2, float y2, int page);

  // First occupied slot of that page whose zoomed box holds the point (edges included), or -1.
  int HitSelRec(PagePoint point, int page, PageZoom zoom) const;
  // First shown handle whose zoomed square holds the point (edges included), or -1; the result
  // is remembered as the handle hit.
  int HitSelHandle(PagePoint point, PageZoom zoom);

  // Moves the chosen edges of every occupied slot by the pointer's movement since the last
  // point. Unforced, an edge that would reach or cross its opposite edge stays where it is.
  void DragSelEdges(SelEdges edges, PagePoint point, bool force, PageZoom zoom);

  // Unsets the handles and sets them again from the box of a single selected record of that
  // page, which also becomes the overall box; with several records the overall box grows over
  // the occupied slots of that page. Only ClearSel unsets it.
  void PlaceMarks(int page);

  // Readers of "the" selected record use the first occupied slot; 0 and an empty box when
  // nothing is selected.
  SelRecordId GetSelRecID() const;
  float GetSelLeft() const;
  float GetSelTop() const;
  float GetSelRight() const;
  float GetSelBottom() const;
  int firstOccupiedSlot() const;

  int slotCount() const { return static_cast<int>(slots_.size()); }
  const SelSlot& slot(int index) const { return slots_.at(static_cast<size_t>(index)); }
  int occupiedCount() const;
  bool empty() const { return occupiedCount() == 0; }
  // Exactly one record is selected: it gets handles and can be resized.
  bool isSingle() const { return occupiedCount() == 1; }
  std::vector<SelRecordId> selectedIds() const;

  // Top-left corners of the handle squares in twips at zoom 1; nothing for a hidden handle.
  const std::array<std::optional<PagePoint>, kHandleCount>& handles() const { return handles_; }
  float handleWidth() const { return handleWidth_; }
  float handleHeight() const { return handleHeight_; }
  // Union of the boxes drawn since the selection was cleared (the single record's box when one
  // is drawn alone); nothing when none was drawn.
  const std::optional<SelBox>& overallBox() const { return overallBox_; }

  int handleHit() const { return handleHit_; }
  int slotHitAtMouseDown() const { return slotHitAtMouseDown_; }
  void setSlotHitAtMouseDown(int slot) { slotHitAtMouseDown_ = slot; }
  PagePoint lastPoint() const { return lastPoint_; }
  void setLastPoint(PagePoint point) { lastPoint_ = point; }
  // Last rubber band, left, top, right, bottom in page-picture coordinates.
  const std::array<float, 4>& band() const { return band_; }
  void setBand(float left, float top, float right, float bottom);

  bool moved() const { return moved_; }
  void clearMoved() { moved_ = false; }
  bool itemChangeLocked() const { return itemChangeLock_; }
  void setItemChangeLock(bool locked) { itemChangeLock_ = locked; }

 private:
  const SelSlot* firstOccupied() const;

  float twipsPerPixelX_;
  float twipsPerPixelY_;
  std::vector<SelSlot> slots_;
  std::array<std::optional<PagePoint>, kHandleCount> handles_{};
  float handleWidth_ = 0;
  float handleHeight_ = 0;
  std::optional<SelBox> overallBox_;
  int handleHit_ = -1;
  int slotHitAtMouseDown_ = -1;
  PagePoint lastPoint_;
  std::array<float, 4> band_{};
  bool moved_ = false;
  bool itemChangeLock_ = false;
};

}  // namespace cantivo::editor
