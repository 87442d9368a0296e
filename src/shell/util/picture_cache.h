#pragma once

#include <QImage>
#include <QString>

#include <array>

namespace cantivo::util {

// Pictures of picture records loaded since the document was opened, so that a file used on
// every redraw is read once. Slots fill in order; once all are taken, further pictures are not
// kept and are read again each time.
class PictureCache {
 public:
  static constexpr int kSlotCount = 12;

  // The picture loaded from exactly this path, or nullptr.
  const QImage* find(const QString& path) const;
  // Keeps a freshly loaded picture in the next slot; false when every slot is taken.
  bool store(const QString& path, const QImage& picture);
  int next() const { return next_; }

  // Back to slot 0 for a newly loaded document; the old pictures are let go.
  void ImgSpPicInit();

 private:
  struct Slot {
    QString path;
    QImage picture;
  };
  std::array<Slot, kSlotCount> slots_;
  int next_ = 0;
};

}  // namespace cantivo::util
