/*
 * Holds up to twelve pictures keyed by path, in fixed slots filled in order. find scans only the
 * filled slots, store appends while a slot is free, and ImgSpPicInit empties every slot.
 */
#include "shell/util/picture_cache.h"

namespace cantivo::util {

const QImage* PictureCache::find(const QString& path) const {
  for (int i = 0; i < next_; ++i) {
    const Slot& slot = slots_[static_cast<size_t>(i)];
    // The pointer points into the slot; it remains valid until ImgSpPicInit resets the slots,
    // because store never writes over a filled slot.
    if (slot.path == path) return &slot.picture;
  }
  return nullptr;
}

bool PictureCache::store(const QString& path, const QImage& picture) {
  if (next_ >= kSlotCount) return false;
  slots_[static_cast<size_t>(next_)] = Slot{path, picture};
  ++next_;
  return true;
}

void PictureCache::ImgSpPicInit() {
  slots_.fill(Slot{});
  next_ = 0;
}

}  // namespace cantivo::util
