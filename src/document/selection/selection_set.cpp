/*
 * Keeps the selected records as a vector of slots; a freed slot is reused but never compacted
 * until ClearSel empties the vector. Pointer code calls ToggleSelRec to add or drop a record, and
 * HitSelRec and HitSelHandle to test a point. DragSelEdges moves edges by the movement since the
 * point stored with setLastPoint, and PlaceMarks lays out handles 0 to 7 for a single record or
 * grows the overall box over several. Boxes stay in twips at zoom 1 and are multiplied by the zoom
 * only when a point is tested.
 */
#include "document/selection/selection_set.h"

#include <algorithm>

namespace cantivo::editor {

namespace {

// A closed interval: both edges count as inside.
bool Inside(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

SelectionSet::SelectionSet(float twipsPerPixelX, float twipsPerPixelY)
    : twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY) {
  ClearSel();
}

void SelectionSet::ClearSel() {
  slots_.clear();
  // With the default scale a handle is 3 × 15 = 45 twips on each side; the size is recomputed on
  // every clear.
  handleWidth_ = kHandlePixels * twipsPerPixelX_;
  handleHeight_ = kHandlePixels * twipsPerPixelY_;
  handles_.fill(std::nullopt);
  overallBox_.reset();
  handleHit_ = -1;
  moved_ = false;
  itemChangeLock_ = false;
}

void SelectionSet::ToggleSelRec(SelRecordId id, float x1, float y1, float x2, float y2, int page) {
  // A single pass finds the last freed slot for reuse, the slot holding id, and how many other
  // records are selected (along with the last of them).
  int lastFreed = -1;
  int found = -1;
  int others = 0;
  int lastOther = -1;
  for (int i = 0; i < slotCount(); ++i) {
    const SelSlot& s = slots_[static_cast<size_t>(i)];
    if (!s.occupied) {
      lastFreed = i;
    } else if (s.id == id) {
      found = i;
    } else {
      ++others;
      lastOther = i;
    }
  }

  SelSlot added{id, true, SelBox{x1, y1, x2, y2}, page};
  if (found >= 0) {
    // Every slot of this id leaves, so no copy of it can linger.
    for (SelSlot& s : slots_) {
      if (s.occupied && s.id == id) s.occupied = false;
    }
    // With no others the set ends empty, and with two or more they stay in their slots. Example:
    // slots {A, B}; toggling A copies B, clears the set and puts B back into slot 0.
    if (others != 1) return;
    // The one record left becomes a fresh single selection in slot 0, with its handles.
    added = slots_[static_cast<size_t>(lastOther)];
    ClearSel();
    // The freed index no longer means anything after the clear, so this forces an append into slot
    // 0.
    lastFreed = -1;
  }

  if (lastFreed < 0) {
    slots_.push_back(added);
  } else {
    slots_[static_cast<size_t>(lastFreed)] = added;
  }
}

void SelectionSet::UpdateSelRecBox(SelRecordId id, float x1, float y1, float x2, float y2,
                                   int page) {
  // Handles and the overall box keep the old box until PlaceMarks runs again.
  for (SelSlot& s : slots_) {
    if (s.occupied && s.id == id) {
      s.box = SelBox{x1, y1, x2, y2};
      s.page = page;
    }
  }
}

int SelectionSet::HitSelRec(PagePoint point, int page, PageZoom zoom) const {
  for (int i = 0; i < slotCount(); ++i) {
    const SelSlot& s = slots_[static_cast<size_t>(i)];
    if (!s.occupied || s.page != page) continue;
    // The point is already zoomed, so the box is scaled to match. At zoom 1.5, a box from 100 to
    // 200 covers 150 to 300.
    if (Inside(point.x, s.box.x1 * zoom.x, s.box.x2 * zoom.x) &&
        Inside(point.y, s.box.y1 * zoom.y, s.box.y2 * zoom.y)) {
      return i;
    }
  }
  return -1;
}

int SelectionSet::HitSelHandle(PagePoint point, PageZoom zoom) {
  // Reset first so that a miss is remembered as -1.
  handleHit_ = -1;
  for (int i = 0; i < kHandleCount; ++i) {
    const std::optional<PagePoint>& corner = handles_[static_cast<size_t>(i)];
    if (!corner) continue;
    if (Inside(point.x, corner->x * zoom.x, (corner->x + handleWidth_) * zoom.x) &&
        Inside(point.y, corner->y * zoom.y, (corner->y + handleHeight_) * zoom.y)) {
      handleHit_ = i;
      break;
    }
  }
  return handleHit_;
}

void SelectionSet::DragSelEdges(SelEdges edges, PagePoint point, bool force, PageZoom zoom) {
  // Movement is divided by the zoom to get back to twips at zoom 1: 30 pixels at zoom 2 moves the
  // edges by 15.
  const float dx = (point.x - lastPoint_.x) / zoom.x;
  const float dy = (point.y - lastPoint_.y) / zoom.y;
  for (SelSlot& s : slots_) {
    if (!s.occupied) continue;
    SelBox& b = s.box;
    if (edges.left) {
      const float v = b.x1 + dx;
      // The left edge must stay strictly left of the right edge. With x1=100, x2=110 and dx=10,
      // the result 110 is not below 110, so x1 is unchanged; lastPoint_ still advances, so that
      // movement is never applied later.
      if (force || v < b.x2) b.x1 = v;
    }
    if (edges.right) {
      const float v = b.x2 + dx;
      if (force || v > b.x1) b.x2 = v;
    }
    if (edges.top) {
      const float v = b.y1 + dy;
      if (force || v < b.y2) b.y1 = v;
    }
    if (edges.bottom) {
      const float v = b.y2 + dy;
      if (force || v > b.y1) b.y2 = v;
    }
  }
  lastPoint_ = point;
  // Stays set until clearMoved or ClearSel.
  moved_ = true;
}

void SelectionSet::PlaceMarks(int page) {
  // A single record on another page gets no handles and leaves the overall box as it was.
  handles_.fill(std::nullopt);

  if (isSingle()) {
    const SelSlot& s = *firstOccupied();
    if (s.page != page) return;
    const SelBox& b = s.box;
    overallBox_ = b;
    const float sw = handleWidth_;
    const float sh = handleHeight_;
    // xm and ym centre a handle on the box's middle. For x1=0, x2=1000 and sw=45, xm = 500 − 22.5
    // = 477.5.
    const float xm = b.x1 + (b.x2 - b.x1) / 2 - sw / 2;
    const float ym = b.y1 + (b.y2 - b.y1) / 2 - sh / 2;
    // Handles run clockwise from the top-left. Left and top handles are shifted out by one handle
    // size; right and bottom handles start at the box edge, so every handle sits outside the box.
    handles_[0] = PagePoint{b.x1 - sw, b.y1 - sh};
    handles_[1] = PagePoint{xm, b.y1 - sh};
    handles_[2] = PagePoint{b.x2, b.y1 - sh};
    handles_[3] = PagePoint{b.x2, ym};
    handles_[4] = PagePoint{b.x2, b.y2};
    handles_[5] = PagePoint{xm, b.y2};
    handles_[6] = PagePoint{b.x1 - sw, b.y2};
    handles_[7] = PagePoint{b.x1 - sw, ym};
    return;
  }

  for (const SelSlot& s : slots_) {
    if (!s.occupied || s.page != page) continue;
    // The first box of the page seeds the union. Because overallBox_ survives between calls, the
    // union keeps growing until ClearSel.
    if (!overallBox_) {
      overallBox_ = s.box;
      continue;
    }
    SelBox& o = *overallBox_;
    o.x1 = std::min(o.x1, s.box.x1);
    o.y1 = std::min(o.y1, s.box.y1);
    o.x2 = std::max(o.x2, s.box.x2);
    o.y2 = std::max(o.y2, s.box.y2);
  }
}

const SelSlot* SelectionSet::firstOccupied() const {
  const int i = firstOccupiedSlot();
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

int SelectionSet::firstOccupiedSlot() const {
  for (int i = 0; i < slotCount(); ++i) {
    if (slots_[static_cast<size_t>(i)].occupied) return i;
  }
  return -1;
}

SelRecordId SelectionSet::GetSelRecID() const {
  const SelSlot* s = firstOccupied();
  return s ? s->id : 0;
}

float SelectionSet::GetSelLeft() const {
  const SelSlot* s = firstOccupied();
  return s ? s->box.x1 : 0;
}

float SelectionSet::GetSelTop() const {
  const SelSlot* s = firstOccupied();
  return s ? s->box.y1 : 0;
}

float SelectionSet::GetSelRight() const {
  const SelSlot* s = firstOccupied();
  return s ? s->box.x2 : 0;
}

float SelectionSet::GetSelBottom() const {
  const SelSlot* s = firstOccupied();
  return s ? s->box.y2 : 0;
}

int SelectionSet::occupiedCount() const {
  // A linear count on every call; empty and isSingle both rely on it.
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const SelSlot& s) { return s.occupied; }));
}

std::vector<SelRecordId> SelectionSet::selectedIds() const {
  std::vector<SelRecordId> ids;
  for (const SelSlot& s : slots_) {
    if (s.occupied) ids.push_back(s.id);
  }
  return ids;
}

void SelectionSet::setBand(float left, float top, float right, float bottom) {
  // Stored as given; left is not required to be below right.
  band_ = {left, top, right, bottom};
}

}  // namespace cantivo::editor
